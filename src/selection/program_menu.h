#pragma once
#include "common/result.h"

#include <QString>

struct DataPaths;

// The installation's program menu lies in the folder "起動" beside the program folder.
QString ProgramMenuPath(const DataPaths& paths);
inline const QString kProgramMenuArgument = QStringLiteral("001");

// Starts the program menu with its argument "001" and returns at once. A missing or unstartable
// program comes back as a Japanese message naming its path; nothing else happens then.
Status StartProgramMenu(const DataPaths& paths);
