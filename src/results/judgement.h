#pragma once
#include "common/result.h"

struct AppState;

// Points of one run as the statistics count them: base points by the time against the level's
// target time, times the multiplier in 32-bit float, floored.
int RunPoints(const AppState& app, int seconds, int level);
// Base points as the results screen shows them (half the target rounded to even in the first row).
int DisplayBasePoints(const AppState& app, int seconds, int level);

// Rebuilds app.stats from the score file.
Status RecomputeLevelStats(AppState& app);
// Per-run bookkeeping: the run flags, best times and the appended record.
Status RecordRunResult(AppState& app, int level);

bool IsCleared(const AppState& app, int pupil, int level);
bool IsOverdone(const AppState& app, int pupil, int level);
