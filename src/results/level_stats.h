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

// Statistics for pupils 0..9999 and levels 0..100. Every entry reads as zero until it is written.
//
// The score file holds at most 20000 records, so at most 20000 of the million entries are ever
// non-zero, and the table is rebuilt on every activation of the hub and the results screen. Only
// entries handed out for writing are stored, in blocks that never move, and found through a small
// open-addressing index; clearing resets only that index, and references returned by At stay valid
// until the next Clear.
class LevelStatsTable {
public:
    LevelStatsTable();
    // A zero entry when nothing has been written there since the last Clear.
    const PupilLevelStats& At(int pupil, int level) const;
    // Creates the entry (zero) on first use after a Clear.
    PupilLevelStats& At(int pupil, int level);
    // Every entry reads as zero again.
    void Clear();
    // Entries created since the last Clear.
    int StoredEntries() const { return count_; }
    // Bytes held by the index and the entry blocks.
    std::size_t HeldBytes() const;

private:
    struct Slot {
        std::int32_t key;     // level * kMaxPupils + pupil + 1, or kEmpty
        std::int32_t entry;   // number of the entry in the blocks
    };
    static constexpr std::int32_t kEmpty = 0;   // so that an index of zero bytes is empty
    static constexpr int kBlockShift = 12;      // 4096 entries a block
    static constexpr int kBlockSize = 1 << kBlockShift;
    static constexpr std::size_t kMinSlots = 1024;

    // The slot holding key, or the empty slot where it would go.
    std::size_t Probe(std::int32_t key) const;
    PupilLevelStats* EntryAt(std::int32_t entry) const
    {
        return blockStarts_[static_cast<std::size_t>(entry >> kBlockShift)] + (entry & (kBlockSize - 1));
    }
    void Grow();

    std::vector<Slot> slots_;   // size a power of two, at most 70 % full
    // Each block is sized once and never resized, so its entries never move; blocks are kept
    // across Clear for reuse.
    std::vector<std::vector<PupilLevelStats>> blocks_;
    std::vector<PupilLevelStats*> blockStarts_;   // data() of each block
    int count_ = 0;
};
