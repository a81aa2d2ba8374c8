#pragma once
#include "startup/configuration.h"

// The program's own readers of the criteria table and the sound roles, each followed by its check
// (a level in use without a usable time, a played role without a file).
ConfigurationReaders ProgramConfigurationReaders();

// The whole configuration with those readers: what the program and its commands read at start.
Status LoadConfiguration(AppState& app, const QString& programFolder);
