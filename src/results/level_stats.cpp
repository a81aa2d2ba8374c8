#include "results/level_stats.h"

#include <algorithm>
#include <cassert>

LevelStatsTable::LevelStatsTable() : table_(static_cast<size_t>(kMaxPupils) * kMaxLevels) {}

const PupilLevelStats& LevelStatsTable::At(int pupil, int level) const
{
    assert(pupil >= 0 && pupil < kMaxPupils && level >= 0 && level < kMaxLevels);
    return table_[static_cast<size_t>(level) * kMaxPupils + static_cast<size_t>(pupil)];
}

PupilLevelStats& LevelStatsTable::At(int pupil, int level)
{
    assert(pupil >= 0 && pupil < kMaxPupils && level >= 0 && level < kMaxLevels);
    return table_[static_cast<size_t>(level) * kMaxPupils + static_cast<size_t>(pupil)];
}

void LevelStatsTable::Clear()
{
    std::fill(table_.begin(), table_.end(), PupilLevelStats{});
}
