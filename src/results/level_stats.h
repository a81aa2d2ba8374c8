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
// entries that have been handed out for writing are stored (an open-addressing index over blocks
// that never move), so clearing costs as much as the last recomputation touched, and references
// returned by At stay valid until the next Clear.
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

private:
    struct Slot {
        std::int32_t key;    // level * kMaxPupils + pupil, or kEmpty
        std::int32_t entry;  // index into the entry blocks
    };
    static constexpr std::int32_t kEmpty = -1;
    static constexpr int kBlockShift = 12;  // 4096 entries per block
    static constexpr int kBlockSize = 1 << kBlockShift;
    static constexpr std::size_t kMinSlots = 1024;

    static std::int32_t KeyOf(int pupil, int level);
    std::size_t SlotFor(std::int32_t key) const;  // the slot holding key, or the empty slot ending its run
    const PupilLevelStats& Entry(std::int32_t index) const;
    PupilLevelStats& Entry(std::int32_t index);
    void Grow();

    std::vector<Slot> slots_;                               // size a power of two
    std::vector<std::int32_t> entryKeys_;                   // key of each created entry
    // Each block is sized once and never resized, so its entries never move; blocks are kept
    // across Clear for reuse.
    std::vector<std::vector<PupilLevelStats>> blocks_;
    int count_ = 0;
};
