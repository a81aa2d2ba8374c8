#include "results/stats_pass.h"

#include "results/store/score_store.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <limits>

namespace {

// Point sums saturate instead of wrapping when a huge multiplier meets many runs.
void AddPoints(std::int32_t& sum, int points)
{
    const std::int64_t s = static_cast<std::int64_t>(sum) + points;
    if (s > std::numeric_limits<std::int32_t>::max())
        sum = std::numeric_limits<std::int32_t>::max();
    else if (s < std::numeric_limits<std::int32_t>::min())
        sum = std::numeric_limits<std::int32_t>::min();
    else
        sum = static_cast<std::int32_t>(s);
}

// Adds each record the decode keeps to its entry. The window tests decide how much a record adds
// rather than whether it adds, so that randomly dated records do not cost a mispredicted branch each.
template <bool kSaturate>
struct SumSink {
    LevelStatsTable& stats;
    const LevelRule* rules;
    double today;
    double tomorrow;

    void Added(std::int32_t) { stats.AddEntry(); }

    void Kept(std::int32_t entry, double date, int level, std::int32_t seconds)
    {
        assert(level >= 1 && level <= 100);
        const auto add = [](std::int32_t& sum, int points) {
            if constexpr (kSaturate)
                AddPoints(sum, points);
            else
                sum += points;
        };
        const std::int64_t t = seconds;
        const LevelRule& rule = rules[level];
        const std::int32_t finished = t < kFinishedBelow ? 1 : 0;
        const int row = PointsTableRow(t, rule.target, 2 * t <= rule.target);
        const std::int32_t points = rule.rowPoints[static_cast<std::size_t>(row)];
        // Each window test becomes a mask (all ones or zero) that the counts and points are taken
        // through, so that the compiler does not turn it into a branch.
        const std::int32_t inPass = -static_cast<std::int32_t>(date > rule.passFrom);
        const std::int32_t inOveruse = -static_cast<std::int32_t>(date > rule.overuseFrom);
        // Dated today: the date part of the serial is today's (dates below 0 never get here).
        const std::int32_t isToday = -static_cast<std::int32_t>((date >= today) & (date < tomorrow));

        PupilLevelStats& e = stats.Entry(entry);
        e.totalCount = static_cast<std::int16_t>(e.totalCount + finished);
        add(e.totalPoints, points);
        e.passWindowCount = static_cast<std::int16_t>(e.passWindowCount + (finished & inPass));
        add(e.passWindowPoints, points & inPass);
        e.overuseWindowCount = static_cast<std::int16_t>(e.overuseWindowCount + (finished & inOveruse));
        add(e.overuseWindowPoints, points & inOveruse);
        // Adding 0.0f leaves the count as it is: it starts at +0 and only ever grows by whole ones.
        e.todayCount += static_cast<float>(finished & isToday);
        add(e.todayPoints, points & isToday);
    }
};

template <bool kSaturate>
void Run(LoadedScores& scores, const StatsBasis& basis, LevelStatsTable& stats)
{
    SumSink<kSaturate> sink{stats, basis.rules.data(), basis.today, basis.today + 1.0};
    DecodeScoreWindow(scores, sink);
}

} // namespace

void DecodeAndSumScoreWindow(LoadedScores& scores, const StatsBasis& basis, LevelStatsTable& stats)
{
    // The table lets go of the numbering it shares with the best times, which the decode then
    // renumbers in place.
    // Sums of at most this many runs of these points cannot leave int; only absurd multipliers need
    // the saturating sums.
    const std::int64_t records = scores.readBuffer.size() / kScoreRecordSize;
    // Each record numbers at most one pupil and level.
    stats.BeginRefill(static_cast<std::size_t>(records));
    std::int64_t largest = 0;
    for (int level = 1; level <= 100; ++level) {
        for (const int points : basis.rules[static_cast<std::size_t>(level)].rowPoints)
            largest = std::max(largest, std::abs(static_cast<std::int64_t>(points)));
    }
    if (largest * records <= std::numeric_limits<std::int32_t>::max())
        Run<false>(scores, basis, stats);
    else
        Run<true>(scores, basis, stats);
    stats.EndRefill(scores.best.Numbering());
}
