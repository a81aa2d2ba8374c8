#pragma once
#include "common/pupil_level_limits.h"

#include <array>
#include <cstdint>

// What the points and windows of one level come to at the moment the statistics are worked out.
struct LevelRule {
    std::int64_t target = 0;
    // A record counts in a window when its date is later than these.
    double passFrom = 0.0;
    double overuseFrom = 0.0;
    std::array<int, 6> rowPoints{};   // points of each row of the points table
};

// Everything the statistics are worked out from besides the records: the load they came from, the
// day, and each level's rule.
struct StatsBasis {
    bool valid = false;
    std::uint64_t decodedLoad = 0;   // LoadedScores::decodedLoads of the load summed
    double today = 0.0;              // date serial of today
    std::array<LevelRule, kMaxLevels> rules{};
};
