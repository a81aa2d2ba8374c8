#pragma once
#include "results/score_types.h"
#include "startup/stats_basis_types.h"

#include <array>
#include <cstdint>

// Whether statistics summed on `made` come out the same on `now`, record for record: the same load,
// day, targets and points, and no loaded record dated where a window start moved past it. The clock
// moves the window starts on every call; the outcome of a record changes only when a start passes
// its date, which records dated in whole days make rare.
bool SumsStillHold(const StatsBasis& made, const StatsBasis& now, const LoadedScores& scores);
