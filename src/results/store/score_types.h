#pragma once
#include "common/pupil_level_limits.h"
#include "results/pupil_level_index.h"

#include <QByteArray>
#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int kLoadWindow = 20000;   // most recent records loaded for statistics
constexpr int kScoreRecordSize = 44;
static_assert(PupilLevelIndex::kPupils == kMaxPupils && PupilLevelIndex::kLevels == kMaxLevels);

// One 44-byte record of the accumulated score file, as held in memory.
struct ScoreRecord {
    double playDate = 0.0;    // days since 1899-12-30, whole number
    double playClock = 0.0;   // time of day as a fraction of a day
    std::int16_t pupilNumber = 0;
    std::int16_t level = 0;
    std::int32_t seconds = 0;
    QByteArray schoolCode = QByteArray(5, ' ');   // 5 CP932 bytes
    QByteArray spareText = QByteArray(5, ' ');
    QByteArray pointsText = QByteArray("0    ");
    QByteArray reservedText = QByteArray(5, '\0');
};

// The best time of each pupil on each level, 99999 when none: one value for each pupil and level
// met by the last load (or recorded since), numbered by a PupilLevelIndex.
class BestTimes {
public:
    static constexpr std::int32_t kNone = 99999;

    std::int32_t Seconds(int pupil, int level) const
    {
        if (pupil < 0 || pupil >= kMaxPupils || level < 0 || level >= kMaxLevels)
            return kNone;
        const std::int32_t entry = index_->Find(pupil, level);
        return entry == PupilLevelIndex::kNone ? kNone : seconds_[static_cast<std::size_t>(entry)];
    }
    // Takes `seconds` as the best time when it is below the present one; says whether it was.
    bool Lower(int pupil, int level, std::int32_t seconds)
    {
        if (pupil < 0 || pupil >= kMaxPupils || level < 0 || level >= kMaxLevels)
            return false;
        // A pupil and level already held keeps its entry: the numbering, which the statistics may
        // share, is copied only for a new one.
        const std::int32_t held = index_->Find(pupil, level);
        std::int32_t& best = SecondsOf(held != PupilLevelIndex::kNone ? held : EntryOf(pupil, level));
        if (seconds >= best)
            return false;
        best = seconds;
        lowered_ = true;
        return true;
    }
    // The entry of pupil on level (both in range), created as "none"; a new one is numbered
    // Entries().
    std::int32_t EntryOf(int pupil, int level)
    {
        if (index_.use_count() != 1)
            Unshare(true);
        const std::int32_t entry = index_->Insert(pupil, level);
        if (static_cast<std::size_t>(entry) == seconds_.size())
            seconds_.push_back(kNone);
        return entry;
    }
    // For the decode of a load, right after Clear (so that the numbering is this table's own): the
    // entry of pupil on level (both in range), created as "none" and handed to added(entry) when
    // new; a new one is numbered Entries().
    template <class Added>
    std::int32_t LoadEntryOf(int pupil, int level, Added&& added)
    {
        assert(index_.use_count() == 1);
        std::uint32_t& slot = index_->SlotOf(pupil, level);
        // A new pupil and level is numbered out of line, which keeps the look-up of a known one short.
        if (!index_->Holds(slot)) [[unlikely]] {
            slot = AddForLoad(level * kMaxPupils + pupil);
            added(PupilLevelIndex::EntryOf(slot));
        }
        return PupilLevelIndex::EntryOf(slot);
    }
    // Room for `entries` pupils and levels, so that a load numbering them does not reallocate.
    void Reserve(std::size_t entries)
    {
        assert(index_.use_count() == 1);
        index_->Reserve(entries);
        seconds_.reserve(entries);
    }
    std::int32_t& SecondsOf(std::int32_t entry) { return seconds_[static_cast<std::size_t>(entry)]; }
    std::int32_t SecondsOf(std::int32_t entry) const { return seconds_[static_cast<std::size_t>(entry)]; }
    // Pupils and levels held, each numbered 0 .. Entries() - 1 by Index().
    int Entries() const { return index_->Size(); }
    const PupilLevelIndex& Index() const { return *index_; }
    // The numbering as it stands now, for a table that numbers its entries the same way. It never
    // changes: a later change here goes to a copy.
    std::shared_ptr<const PupilLevelIndex> Numbering() const { return index_; }
    // Whether Lower changed a time since the last Clear.
    bool LoweredSinceClear() const { return lowered_; }
    // Every best time back to "none".
    void Clear()
    {
        lowered_ = false;
        if (index_.use_count() != 1)
            Unshare(false);
        else
            index_->Clear();
        seconds_.clear();
    }
    std::size_t HeldBytes() const { return index_->HeldBytes() + seconds_.capacity() * sizeof(std::int32_t); }

private:
    [[gnu::noinline]] std::uint32_t AddForLoad(std::int32_t key)
    {
        seconds_.push_back(kNone);
        return index_->AddKey(key);
    }
    // Gives this table an index of its own (the present one is held elsewhere too), with the present
    // content or empty. The index given up is kept and reused once its other holder lets it go, so
    // that a table rebuilt again and again does not allocate each time.
    void Unshare(bool keepContent)
    {
        std::shared_ptr<PupilLevelIndex> own;
        if (spare_ && spare_.use_count() == 1)
            own = std::move(spare_);
        else
            own = std::make_shared<PupilLevelIndex>();
        if (keepContent)
            *own = *index_;
        else
            own->Clear();
        spare_ = std::move(index_);
        index_ = std::move(own);
    }

    std::shared_ptr<PupilLevelIndex> index_ = std::make_shared<PupilLevelIndex>();
    std::shared_ptr<PupilLevelIndex> spare_;
    std::vector<std::int32_t> seconds_;   // by entry
    bool lowered_ = false;
};

// Columns of the records loaded by the last load, and the best times.
struct LoadedScores {
    int recordCount = 0;
    // Index 0 holds record 1 of the load.
    std::vector<double> recDate;
    std::vector<std::int16_t> recPupil;
    std::vector<std::int16_t> recLevel;
    std::vector<std::int32_t> recSeconds;
    // Best times of the records loaded (every record in range, also those the columns leave out).
    BestTimes best;
    std::array<std::int32_t, kMaxLevels> levelBestSeconds{};
    ScoreRecord workBuffer; // shared by the writer, the loader and the records manager
    // The bytes of the last load. While the columns and best times match them, the next load reads
    // into spareBuffer and compares: the same bytes decode to what is held already. The two swap
    // when the bytes differ, so both keep their storage; otherwise the load reads into readBuffer.
    QByteArray readBuffer;
    QByteArray spareBuffer;
    // Whether the columns, best times and level bests hold exactly what readBuffer decodes to.
    // Whatever changes them outside a load clears it (a lowered best time is seen by itself).
    bool matchesReadBuffer = false;
    // Loads that decoded their bytes afresh; what was worked out from one load holds while it stands.
    std::uint64_t decodedLoads = 0;
};

// The best time of pupil on level, 99999 when none.
inline std::int32_t BestSeconds(const LoadedScores& scores, int pupil, int level)
{
    return scores.best.Seconds(pupil, level);
}
