#pragma once
#include "results/level_stats.h"
#include "results/stats_basis.h"

struct LoadedScores;

// Decodes the load window held in scores.readBuffer (the columns, best times and level bests, as
// LoadScoreRecords does) and sums the statistics of its records under `basis` into `stats`, in one
// pass over the bytes: each record's pupil and level is looked up once, and no table is cleared
// that the pass then writes.
void DecodeAndSumScoreWindow(LoadedScores& scores, const StatsBasis& basis, LevelStatsTable& stats);
