#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Numbers the keys (level * 10000 + pupil) met since the last Clear as entries 0, 1, 2, ... in the
// order of their first use.
//
// The score file load numbers every record's pupil and level once; the best times keep one value a
// entry and the statistics adopt the same numbering, so each record is looked up once per load
// instead of once per table. The look-up is a plain array access: each level that holds a key has a
// directory of all 10000 pupils (40 kB), made on the level's first key and kept. A slot holds the
// entry together with the pass (generation) that wrote it, so a clear only starts a new generation
// and the load that follows costs what it reads, not the size of the directories.
class PupilLevelIndex {
public:
    static constexpr std::int32_t kNone = -1;
    static constexpr int kPupils = 10000;   // pupil numbers 0..9999
    static constexpr int kLevels = 101;     // level numbers 0..100

    PupilLevelIndex() = default;
    PupilLevelIndex(const PupilLevelIndex& other) { *this = other; }
    PupilLevelIndex& operator=(const PupilLevelIndex& other);
    PupilLevelIndex(PupilLevelIndex&&) noexcept = default;
    PupilLevelIndex& operator=(PupilLevelIndex&&) noexcept = default;

    // The entry of pupil on level (both in range), or kNone.
    std::int32_t Find(int pupil, int level) const
    {
        const std::uint32_t* pupilSlots = levels_[static_cast<std::size_t>(level)].get();
        return pupilSlots ? EntryIn(pupilSlots[pupil]) : kNone;
    }
    std::int32_t Find(std::int32_t key) const { return Find(key % kPupils, key / kPupils); }
    // The entry of pupil on level (both in range), a new one numbered Size() when it was not there.
    std::int32_t Insert(int pupil, int level)
    {
        std::uint32_t& slot = SlotOf(pupil, level);
        if (!Holds(slot))
            slot = AddKey(level * kPupils + pupil);
        return EntryOf(slot);
    }
    std::int32_t Insert(std::int32_t key) { return Insert(key % kPupils, key / kPupils); }
    // The same in two steps, for a caller with more to do for a new key: the slot of pupil on level
    // (both in range); whether it holds an entry; numbering a new key (AddKey's answer goes into the
    // slot); and the entry a slot holds.
    std::uint32_t& SlotOf(int pupil, int level)
    {
        std::uint32_t* pupilSlots = levels_[static_cast<std::size_t>(level)].get();
        if (!pupilSlots) [[unlikely]]
            pupilSlots = AddLevel(level);
        return pupilSlots[pupil];
    }
    bool Holds(std::uint32_t slot) const { return (slot >> kEntryBits) == generation_; }
    std::uint32_t AddKey(std::int32_t key)
    {
        const auto entry = static_cast<std::uint32_t>(keys_.size());
        keys_.push_back(key);
        return generation_ << kEntryBits | entry;
    }
    static std::int32_t EntryOf(std::uint32_t slot) { return static_cast<std::int32_t>(slot & kEntryMask); }
    // Room for `keys` keys without a reallocation in between.
    void Reserve(std::size_t keys) { keys_.reserve(keys); }
    // Where the look-up of pupil on level reads, for a caller that knows its next keys ahead and
    // fetches their slots into the cache (__builtin_prefetch there: GCC drops a prefetch wrapped in
    // a function that returns nothing). Any pupil and level are taken, also those of a damaged
    // record; without a directory for the level the answer is null, which a prefetch ignores.
    const void* SlotAddress(int pupil, int level) const
    {
        const std::uint32_t* pupilSlots = levels_[static_cast<unsigned>(level) % kDirectories].get();
        const unsigned p = static_cast<unsigned>(pupil) < static_cast<unsigned>(kPupils) ? static_cast<unsigned>(pupil) : 0u;
        return pupilSlots ? pupilSlots + p : nullptr;
    }
    int Size() const { return static_cast<int>(keys_.size()); }
    std::int32_t KeyOf(std::int32_t entry) const { return keys_[static_cast<std::size_t>(entry)]; }
    // No entries; the directories are kept for the next pass.
    void Clear();
    std::size_t HeldBytes() const
    {
        return directories_ * kPupils * sizeof(std::uint32_t) + keys_.capacity() * sizeof(std::int32_t);
    }

private:
    // A slot: the generation in the top 8 bits, the entry below. A new directory is all zero, and
    // generation 0 is never current.
    static constexpr int kEntryBits = 24;
    static constexpr std::uint32_t kEntryMask = (1u << kEntryBits) - 1;
    static constexpr std::uint32_t kLastGeneration = 255;

    std::int32_t EntryIn(std::uint32_t slot) const
    {
        return (slot >> kEntryBits) == generation_ ? static_cast<std::int32_t>(slot & kEntryMask) : kNone;
    }
    std::uint32_t* AddLevel(int level);

    // Levels from kLevels on never get a directory; a power of two, so that SlotAddress needs no
    // branch.
    static constexpr unsigned kDirectories = 128;
    std::array<std::unique_ptr<std::uint32_t[]>, kDirectories> levels_{};
    std::size_t directories_ = 0;
    std::uint32_t generation_ = 1;
    std::vector<std::int32_t> keys_;   // key of each entry
};
