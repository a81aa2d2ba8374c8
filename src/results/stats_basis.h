#pragma once
#include "results/judgement.h"
#include "results/store/score_store.h"
#include "startup/stats_basis_types.h"

#include <array>
#include <cstdint>

// The row of the points table (0 to 5, first match wins) for a time against a target; `firstRow` is
// the outcome of the first row's test, which the statistics and the results screen word differently.
inline int PointsTableRow(std::int64_t t, std::int64_t target, bool firstRow)
{
    // The rows are tested from the last to the first, each later test overriding, so that the
    // statistics over randomly spread times run without a mispredicted branch per record. The first
    // test that holds in the order no result, first row, 1, 2, 3, 4 decides, as in the table.
    int row = 5;
    row = t < 10 * target ? 4 : row;
    row = t < 5 * target ? 3 : row;
    row = t < 2 * target ? 2 : row;
    row = t <= target ? 1 : row;
    row = firstRow ? 0 : row;
    row = t >= kNoResultSeconds ? 5 : row;
    return row;
}

// Whether statistics summed on `made` come out the same on `now`, record for record: the same load,
// day, targets and points, and no loaded record dated where a window start moved past it. The clock
// moves the window starts on every call; the outcome of a record changes only when a start passes
// its date, which records dated in whole days make rare.
bool SumsStillHold(const StatsBasis& made, const StatsBasis& now, const LoadedScores& scores);
