#pragma once
#include "results/store/score_file.h"
#include "results/store/score_types.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

// The decode of the load window: one pass over the bytes in scores.readBuffer (whole records) that
// fills the columns, the best times and the level bests, and hands each record to a sink while its
// fields are still in registers, so that whatever is worked out from the records (the statistics)
// is worked out in the same pass instead of a second one over the columns.
//
// A sink has two members, called in the pass's order:
//   void Added(std::int32_t entry): the pass numbered a new pupil and level; entries come as 0, 1,
//     2, ... in the numbering of scores.best.
//   void Kept(std::int32_t entry, double playDate, int level, std::int32_t seconds): a record that
//     enters the columns (level 1..100, pupil 1..9999, a date from 1899-12-30 on).

namespace scorewindow {

constexpr std::int32_t kNoTime = 99999;
// The last day of the year 9999; a date beyond it only comes from a damaged record.
constexpr double kLastSerial = 2958465.0;
// How many records ahead the look-up of a pupil and level is fetched into the cache: over many
// pupils and levels the directories are spread wider than the cache.
constexpr std::size_t kAhead = 8;

// A sink that works nothing out: the load alone.
struct NoSink {
    void Added(std::int32_t) {}
    void Kept(std::int32_t, double, int, std::int32_t) {}
};

} // namespace scorewindow

template <class Sink>
void DecodeScoreWindow(LoadedScores& s, Sink& sink)
{
    using namespace scorewindow;
    const QByteArray& bytes = s.readBuffer;
    const std::size_t records = static_cast<std::size_t>(bytes.size() / kScoreRecordSize);

    s.best.Clear();
    s.best.Reserve(records);
    // Sized for every record and cut to those kept: a column that keeps its size from one load to
    // the next is not zeroed again before the decode writes it.
    s.recDate.resize(records);
    s.recPupil.resize(records);
    s.recLevel.resize(records);
    s.recSeconds.resize(records);

    std::array<std::int32_t, kMaxLevels> levelBest;
    levelBest.fill(kNoTime);
    std::size_t kept = 0;
    double* dates = s.recDate.data();
    std::int16_t* pupils = s.recPupil.data();
    std::int16_t* levels = s.recLevel.data();
    std::int32_t* times = s.recSeconds.data();
    const char* at = bytes.constData();
    const char* const first = at;
    for (std::size_t i = 0; i < records; ++i, at += kScoreRecordSize) {
        // The last records fetch the last one's slot again rather than test where they are.
        const char* next = first + std::min(i + kAhead, records - 1) * kScoreRecordSize;
        __builtin_prefetch(s.best.Index().SlotAddress(qFromLittleEndian<qint16>(next + 16),
                                                      qFromLittleEndian<qint16>(next + 18)));
        const ScoreRecordFields r = DecodeScoreRecordFields(at);
        // Only a damaged file holds these; they must not reach the tables.
        if (!std::isfinite(r.playDate) || r.playDate > kLastSerial + 1.0)
            continue;
        if (r.level < 0 || r.level >= kMaxLevels || r.pupilNumber < 0 || r.pupilNumber >= kMaxPupils)
            continue;
        // Every record in range reaches the best times, also those the columns leave out.
        const std::int32_t entry = s.best.LoadEntryOf(r.pupilNumber, r.level, [&](std::int32_t added) { sink.Added(added); });
        std::int32_t& b = s.best.SecondsOf(entry);
        b = std::min(b, r.seconds);
        // The best of each level over pupils 1..1000 is the least of their records' times; the
        // others go to slot 0, which is set right afterwards.
        const bool forLevelBest = static_cast<unsigned>(r.pupilNumber - 1) < 1000u && r.level >= 1;
        std::int32_t& lb = levelBest[forLevelBest ? std::size_t(r.level) : 0];
        lb = std::min(lb, r.seconds);
        if (r.playDate < 0.0 || r.pupilNumber == 0 || r.level < 1)
            continue;
        dates[kept] = r.playDate;
        pupils[kept] = r.pupilNumber;
        levels[kept] = r.level;
        times[kept] = r.seconds;
        ++kept;
        sink.Kept(entry, r.playDate, r.level, r.seconds);
    }
    s.recDate.resize(kept);
    s.recPupil.resize(kept);
    s.recLevel.resize(kept);
    s.recSeconds.resize(kept);
    s.recordCount = static_cast<int>(kept);

    levelBest[0] = kNoTime;
    s.levelBestSeconds = levelBest;
    s.matchesReadBuffer = true;
}
