#pragma once
#include "common/result.h"

struct AppState;

// Points of one run as the statistics count them: base points by the time against the level's
// target time, times the multiplier in 32-bit float, floored.
int RunPoints(const AppState& app, int seconds, int level);
// Base points as the statistics count them (exact half of the target in the first row).
int BasePoints(const AppState& app, int seconds, int level);
// Base points as the results screen shows them (half the target rounded to even in the first row).
int DisplayBasePoints(const AppState& app, int seconds, int level);
// floor(base x the level's multiplier), the product in 32-bit float.
int ApplyMultiplier(const AppState& app, int basePoints, int level);

// A result time below this is a finished run; from kNoResultSeconds on the run has no result.
constexpr int kFinishedBelow = 5000;
constexpr int kNoResultSeconds = 99998;

// Whether a record dated playDate (a date serial) lies in the pass or overuse window of the level,
// counted back from app.clock->Now().
bool InPassWindow(const AppState& app, double playDate, int level);
bool InOveruseWindow(const AppState& app, double playDate, int level);
// Whether a record dated playDate is dated app.clock->Today().
bool IsDatedToday(const AppState& app, double playDate);

// Rebuilds app.stats from the score file.
Status RecomputeLevelStats(AppState& app);
// Per-run bookkeeping: the run flags, best times and the appended record. When the score file cannot
// take the record it is kept on this PC and the pupil is told so; only when that fails too does an
// error come back for the caller to report. The flags set before it stay set.
Status RecordRunResult(AppState& app, int level);

bool IsCleared(const AppState& app, int pupil, int level);
bool IsOverdone(const AppState& app, int pupil, int level);

// Whether some level 1..100 of the criteria table has clearCount 9999 (which suppresses the final-level
// banner).
bool AnyLevelHasClearCount9999(const AppState& app);
// The final-level banner: the final level is cleared and no level has clearCount 9999.
bool ShowsFinalLevelBanner(const AppState& app, int pupil, int level);
// The level-clear sound: the final level is cleared now and was not cleared before this run.
bool PlaysFinalLevelPassSound(const AppState& app, int pupil, int level);
