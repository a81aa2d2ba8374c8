#pragma once
#include "common/result.h"

#include <QString>

struct AppState;

// Whether the shared data folder, and with it the score file, can be reached. While it cannot
// (a network share gone away, the folder renamed), runs are kept on this PC, and no screen shows
// counts, ranks or tables: built from this PC's waiting runs alone they would read as the pupil's
// whole history. The screens say so in one plain line instead.

// The line every screen that shows results shows while the folder cannot be reached.
QString DataFolderUnreachableLine();

// False when the program's data folder is missing, not a folder or cannot be entered. A folder
// that is there but holds no score file yet is reachable (a new installation).
bool DataFolderReachable(const AppState& app);

enum class StatsReach { Full, Unreachable };

// Brings the statistics up to date for a screen that shows results. With the folder reachable,
// the runs waiting on this PC are moved into the score file first (a failed move leaves them
// waiting; they still count) and the statistics are rebuilt: Full. Without it, the statistics are
// emptied and nothing is read: Unreachable. Fails only when the reachable score file cannot be read.
Result<StatsReach> RefreshStatsFromDataFolder(AppState& app);

// The teacher's wording of why the folder cannot be reached: the plain line, the folder and the
// system's reason.
QString DataFolderUnreachableDetail(const AppState& app);
