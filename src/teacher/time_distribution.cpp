/*
 * Counts score records into per-level histograms of seconds. Build clears every level and tallies
 * each record whose level is 1..100 into that level's run count and ten-second "all" bucket. It
 * also keeps each pupil's lowest time per level in a map, then adds those bests to the "best"
 * buckets. BuildFromFile reads the whole score file and empties the tallies when reading fails.
 * The getters and line makers treat a level outside 1..100, or a bucket out of range, as empty.
 */
#include "teacher/time_distribution.h"

#include "results/store/score_store.h"
#include "startup/app_state.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace {

// Negative times count as 0. Otherwise a time falls in bucket seconds / 10, capped at last: 125 s
// goes to 12, and 5000 s with last 100 goes to 100.
int Bucket(std::int32_t seconds, int last)
{
    if (seconds < 0)
        return 0;
    return std::min(seconds / 10, last);
}

// The heading (`prefix`, the scale and "）") and one line of stars per bucket.
QStringList Lines(const QString& prefix, const std::array<int, TimeDistribution::kAllBuckets>& buckets)
{
    const int fullest = *std::max_element(buckets.begin(), buckets.end());
    // One star stands for scale runs, so the fullest bucket gets about ten stars: fullest 25 gives
    // 2, and anything under 20 gives 1.
    const int scale = std::max(1, fullest / 10);
    QStringList lines{prefix + QString::number(scale) + u'）'};
    for (int b = 0; b < TimeDistribution::kAllBuckets; ++b) {
        // floor(n / s + 0.5) in whole numbers.
        const int stars = (2 * buckets[size_t(b)] + scale) / (2 * scale);
        // With scale 2, a bucket of 5 gets (10 + 2) / 4 = 3 stars. Each line starts with the
        // bucket's lowest second padded to four characters, so bucket 1 reads "  10～".
        lines.append(QString::number(b * 10).rightJustified(4) + u'～' + QString(stars, u'★'));
    }
    return lines;
}

} // namespace

void TimeDistribution::Build(const std::vector<ScoreRecordFields>& records)
{
    // Cleared so that a second Build does not add to the first one's counts.
    levels_ = {};
    std::unordered_map<std::int32_t, std::int32_t> bestOf;   // level * 65536 + pupil -> best time
    for (const ScoreRecordFields& r : records) {
        if (r.level < 1 || r.level > 100)
            continue;
        Level& l = levels_[size_t(r.level)];
        ++l.runs;
        ++l.all[size_t(Bucket(r.seconds, kAllBuckets - 1))];
        // The pupil number is cast to 16 unsigned bits so any int16 value fits below 65536 and
        // keys stay distinct per level; level 3, pupil 12 gives 196620.
        const std::int32_t key = std::int32_t(r.level) * 65536 + std::uint16_t(r.pupilNumber);
        // The first record of a pupil stores its time, and later ones keep the minimum.
        auto [it, fresh] = bestOf.try_emplace(key, r.seconds);
        if (!fresh)
            it->second = std::min(it->second, r.seconds);
    }
    // Because level is at least 1 and the pupil part is under 65536, key / 65536 gives back the
    // level. Bests use bucket cap 30, so only best[0..30] are filled.
    for (const auto& [key, best] : bestOf)
        ++levels_[size_t(key / 65536)].best[size_t(Bucket(best, kBestBuckets - 1))];
}

Status TimeDistribution::BuildFromFile(const AppState& app)
{
    // The int maximum as the count limit reads every record.
    const auto records = ReadRecentScoreRecords(ScoreFilePath(app), std::numeric_limits<int>::max());
    if (!records.ok()) {
        // Emptied so a failed read leaves no counts from an earlier build.
        levels_ = {};
        return Status::Failure(records.error());
    }
    Build(records.value());
    return {};
}

int TimeDistribution::Runs(int level) const
{
    return level >= 1 && level <= 100 ? levels_[size_t(level)].runs : 0;
}

int TimeDistribution::AllBucket(int level, int bucket) const
{
    if (level < 1 || level > 100 || bucket < 0 || bucket >= kAllBuckets)
        return 0;
    return levels_[size_t(level)].all[size_t(bucket)];
}

int TimeDistribution::BestBucket(int level, int bucket) const
{
    if (level < 1 || level > 100 || bucket < 0 || bucket >= kBestBuckets)
        return 0;
    return levels_[size_t(level)].best[size_t(bucket)];
}

QStringList TimeDistribution::AllLines(int level) const
{
    // For a level outside 1..100 the heading still shows that number, with 0 runs and lines
    // without stars.
    static const Level empty{};
    const Level& l = level >= 1 && level <= 100 ? levels_[size_t(level)] : empty;
    return Lines(QStringLiteral("レベル%1 今まで%2回  （★=").arg(level).arg(l.runs), l.all);
}

QStringList TimeDistribution::BestLines(int level) const
{
    static const Level empty{};
    const Level& l = level >= 1 && level <= 100 ? levels_[size_t(level)] : empty;
    return Lines(QStringLiteral("レベル%1 （★=").arg(level), l.best);
}
