#pragma once
#include "results/score_types.h"

#include <cstdint>
#include <vector>

// Counts and points of one pupil on one level, rebuilt from the score file.
struct PupilLevelStats {
    std::int16_t totalCount = 0;
    std::int32_t totalPoints = 0;
    std::int16_t passWindowCount = 0;
    std::int32_t passWindowPoints = 0;
    std::int16_t overuseWindowCount = 0;
    std::int32_t overuseWindowPoints = 0;
    float todayCount = 0.0f;
    std::int32_t todayPoints = 0;
};

// Statistics for pupils 0..9999 and levels 0..100.
class LevelStatsTable {
public:
    LevelStatsTable();
    const PupilLevelStats& At(int pupil, int level) const;
    PupilLevelStats& At(int pupil, int level);
    void Clear();

private:
    std::vector<PupilLevelStats> table_;
};
