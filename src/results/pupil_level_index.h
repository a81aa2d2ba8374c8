#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Numbers the keys (level * 10000 + pupil) met since the last Clear as entries 0, 1, 2, ... in the
// order of their first use, through a small open-addressing index.
//
// The score file load numbers every record's pupil and level once; the best times keep one value a
// entry and the statistics adopt the same numbering, so each record is looked up once per load
// instead of once per table.
class PupilLevelIndex {
public:
    static constexpr std::int32_t kNone = -1;

    PupilLevelIndex();

    // The entry of key, or kNone.
    std::int32_t Find(std::int32_t key) const
    {
        const Slot s = slots_[Probe(key + 1)];
        return s.key == key + 1 ? s.entry : kNone;
    }
    // The entry of key, a new one numbered Size() when it was not there.
    std::int32_t Insert(std::int32_t key)
    {
        const std::size_t i = Probe(key + 1);
        const Slot s = slots_[i];
        if (s.key == key + 1)
            return s.entry;
        return Add(i, key);
    }
    // Where the search for key starts, for a caller that knows its next keys ahead and fetches
    // their slots into the cache (__builtin_prefetch there: GCC drops a prefetch wrapped in a
    // function that returns nothing).
    const void* SlotAddress(std::int32_t key) const { return slots_.data() + Home(key + 1); }
    int Size() const { return static_cast<int>(keys_.size()); }
    std::int32_t KeyOf(std::int32_t entry) const { return keys_[static_cast<std::size_t>(entry)]; }
    // No entries; the storage is kept (an index that grew far beyond its last use shrinks back).
    void Clear();
    std::size_t HeldBytes() const
    {
        return slots_.capacity() * sizeof(Slot) + keys_.capacity() * sizeof(std::int32_t);
    }

private:
    struct Slot {
        std::int32_t key;     // key + 1, or kEmpty
        std::int32_t entry;
    };
    static constexpr std::int32_t kEmpty = 0;   // so that an index of zero bytes is empty
    static constexpr std::size_t kMinSlots = 1024;

    // The first slot tried for stored key.
    std::size_t Home(std::int32_t stored) const
    {
        // Fibonacci hashing: the top bits of the product spread runs of neighbouring keys (a level's
        // pupils) evenly over the slots, so that probes rarely go past the first.
        return (static_cast<std::uint32_t>(stored) * 2654435769u) >> shift_;
    }
    // The slot holding stored key, or the empty slot where it would go.
    std::size_t Probe(std::int32_t stored) const
    {
        const Slot* index = slots_.data();
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Home(stored);
        while (index[i].key != kEmpty && index[i].key != stored)
            i = (i + 1) & mask;
        return i;
    }
    std::int32_t Add(std::size_t slot, std::int32_t key)
    {
        // Linear probing stays short while the index is at most half full; the load inserts far
        // more often than it finds, and an insert walks the whole run of full slots.
        if ((keys_.size() + 1) * 2 > slots_.size())
            slot = Grow(key);
        const auto entry = static_cast<std::int32_t>(keys_.size());
        keys_.push_back(key);
        slots_[slot] = Slot{key + 1, entry};
        return entry;
    }
    // Doubles the slots; returns the slot where key now goes.
    std::size_t Grow(std::int32_t key);

    std::vector<Slot> slots_;   // size a power of two, at most half full
    int shift_ = 32 - 10;       // 32 - log2 of the number of slots
    std::vector<std::int32_t> keys_;   // key of each entry
};
