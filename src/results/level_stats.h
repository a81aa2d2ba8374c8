#pragma once
#include "results/pupil_level_index.h"
#include "results/store/score_store.h"

#include <cassert>
#include <cstdint>
#include <memory>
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

// Statistics for pupils 0..9999 and levels 0..100. Every entry reads as zero until it is written.
//
// The score file holds at most 20000 records, so at most 20000 of the million entries are ever
// non-zero, and the table is rebuilt on every activation of the hub and the results screen. Only
// entries handed out for writing are stored, in blocks that never move, and found through a
// PupilLevelIndex; clearing resets only that index, and references returned by At stay valid until
// the next Clear or refill.
class LevelStatsTable {
public:
    LevelStatsTable() = default;
    // A zero entry when nothing has been written there since the last Clear.
    const PupilLevelStats& At(int pupil, int level) const
    {
        assert(pupil >= 0 && pupil < kMaxPupils && level >= 0 && level < kMaxLevels);
        if (numbering_) {
            const std::int32_t entry = numbering_->Find(pupil, level);
            if (entry != PupilLevelIndex::kNone)
                return *EntryAt(entry);
        }
        const std::int32_t extra = extra_.Find(pupil, level);
        return extra == PupilLevelIndex::kNone ? kZero : *EntryAt(base_ + extra);
    }
    // Creates the entry (zero) on first use after a Clear.
    PupilLevelStats& At(int pupil, int level)
    {
        assert(pupil >= 0 && pupil < kMaxPupils && level >= 0 && level < kMaxLevels);
        if (numbering_) {
            const std::int32_t entry = numbering_->Find(pupil, level);
            if (entry != PupilLevelIndex::kNone)
                return *EntryAt(entry);
        }
        const std::int32_t entry = base_ + extra_.Insert(pupil, level);
        return entry < count_ ? *EntryAt(entry) : NewEntry(entry);
    }
    // Every entry reads as zero again.
    void Clear();
    // A refill: a pass that numbers the pupils and levels it meets itself (the score file load)
    // writes the table through its own numbering. BeginRefill empties the table; the pass adds
    // entry n, zero, through AddEntry when its numbering makes entry n, and writes it through Entry;
    // EndRefill adopts the numbering, which holds exactly the entries added, for the look-ups by
    // pupil and level. Nothing is cleared that the pass then writes.
    // `entries` bounds the entries the pass adds.
    void BeginRefill(std::size_t entries);
    PupilLevelStats& AddEntry()
    {
        assert(static_cast<std::size_t>(count_) < numberedRoom_ && !numbering_);
        PupilLevelStats& e = numbered_[static_cast<std::size_t>(count_++)];
        e = PupilLevelStats{};
        return e;
    }
    void EndRefill(std::shared_ptr<const PupilLevelIndex> numbering);
    // Entry `entry` of the refill's numbering.
    PupilLevelStats& Entry(std::int32_t entry)
    {
        assert(entry >= 0 && entry < count_ && (!numbering_ || entry < base_));
        return numbered_[static_cast<std::size_t>(entry)];
    }
    // Calls fn(pupil, level, stats) for every stored entry (some may be zero), in no set order.
    template <class Fn>
    void ForEachStored(Fn&& fn) const
    {
        for (std::int32_t entry = 0; entry < count_; ++entry) {
            const std::int32_t key = entry < base_ ? numbering_->KeyOf(entry) : extra_.KeyOf(entry - base_);
            fn(key % kMaxPupils, key / kMaxPupils, *EntryAt(entry));
        }
    }
    // Entries created since the last Clear.
    int StoredEntries() const { return count_; }
    // Bytes held by the index and the entry blocks.
    std::size_t HeldBytes() const;

private:
    static constexpr int kBlockShift = 12;      // 4096 entries a block
    static constexpr int kBlockSize = 1 << kBlockShift;
    static const PupilLevelStats kZero;

    PupilLevelStats* EntryAt(std::int32_t entry) const
    {
        if (entry < base_)
            return numbered_.get() + entry;
        const std::int32_t extra = entry - base_;
        return blockStarts_[static_cast<std::size_t>(extra >> kBlockShift)] + (extra & (kBlockSize - 1));
    }
    PupilLevelStats& NewEntry(std::int32_t entry);

    void EnsureBlocks(int entries);
    void ReleaseSpareBlocks();

    // The numbering adopted by EndRefill (shared with its maker, never changed), and the look-up of
    // the entries added after it, numbered from base_ on: entry base_ + n is number n of extra_.
    std::shared_ptr<const PupilLevelIndex> numbering_;
    PupilLevelIndex extra_;
    std::int32_t base_ = 0;
    // The entries of the numbering, side by side (written by a refill, which hands out no reference
    // until it is over, and kept across Clear for reuse).
    std::unique_ptr<PupilLevelStats[]> numbered_;
    std::size_t numberedRoom_ = 0;
    // The entries added after it. Each block is sized once and never resized, so its entries never
    // move; blocks are kept across Clear for reuse.
    std::vector<std::vector<PupilLevelStats>> blocks_;
    std::vector<PupilLevelStats*> blockStarts_;   // data() of each block
    int count_ = 0;
};
