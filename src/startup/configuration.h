#pragma once
#include "common/result.h"

#include <QString>

struct AppState;

// Resolves the data folders from the program folder and the path file beside it, reads the common
// configuration, then the criteria table and the sound roles. The error text names the file's full
// path and what is wrong. (Built with the start-up.)
Status LoadConfiguration(AppState& app, const QString& programFolder);
void SetProgramIdentity(AppState& app);
