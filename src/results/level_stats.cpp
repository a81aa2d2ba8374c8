#include "results/level_stats.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace {
const PupilLevelStats kZeroStats{};
} // namespace

LevelStatsTable::LevelStatsTable() : slots_(kMinSlots, Slot{kEmpty, 0}) {}

std::size_t LevelStatsTable::Probe(std::int32_t key) const
{
    const Slot* index = slots_.data();
    const std::size_t mask = slots_.size() - 1;
    // Multiply and fold the high half down, so that keys a power of two apart do not collide.
    std::uint32_t h = static_cast<std::uint32_t>(key) * 2654435769u;
    h ^= h >> 16;
    std::size_t i = h & mask;
    while (index[i].key != kEmpty && index[i].key != key)
        i = (i + 1) & mask;
    return i;
}

const PupilLevelStats& LevelStatsTable::At(int pupil, int level) const
{
    assert(pupil >= 0 && pupil < kMaxPupils && level >= 0 && level < kMaxLevels);
    const std::int32_t key = level * kMaxPupils + pupil + 1;
    const Slot s = slots_.data()[Probe(key)];
    return s.key == key ? *EntryAt(s.entry) : kZeroStats;
}

PupilLevelStats& LevelStatsTable::At(int pupil, int level)
{
    assert(pupil >= 0 && pupil < kMaxPupils && level >= 0 && level < kMaxLevels);
    const std::int32_t key = level * kMaxPupils + pupil + 1;
    std::size_t i = Probe(key);
    Slot* index = slots_.data();
    if (index[i].key == key)
        return *EntryAt(index[i].entry);

    // Linear probing stays short while the index is at most 70 % full.
    if (static_cast<std::size_t>(count_ + 1) * 10 > slots_.size() * 7) {
        Grow();
        i = Probe(key);
        index = slots_.data();
    }
    const std::int32_t entry = count_++;
    if (static_cast<std::size_t>(entry >> kBlockShift) == blocks_.size()) {
        blocks_.emplace_back(static_cast<std::size_t>(kBlockSize));
        blockStarts_.push_back(blocks_.back().data());
    }
    index[i] = Slot{key, entry};
    PupilLevelStats* e = EntryAt(entry);
    *e = PupilLevelStats{};
    return *e;
}

void LevelStatsTable::Grow()
{
    std::vector<Slot> old(slots_.size() * 2, Slot{kEmpty, 0});
    slots_.swap(old);
    for (const Slot& s : old) {
        if (s.key != kEmpty)
            slots_[Probe(s.key)] = s;
    }
}

std::size_t LevelStatsTable::HeldBytes() const
{
    return slots_.size() * sizeof(Slot) + blocks_.size() * static_cast<std::size_t>(kBlockSize) * sizeof(PupilLevelStats);
}

void LevelStatsTable::Clear()
{
    // An index grown once by a reader that touched every entry shrinks back, so that one such pass
    // does not make every later clear expensive.
    const std::size_t wanted = std::max(kMinSlots, std::bit_ceil(static_cast<std::size_t>(count_) * 2));
    if (slots_.size() > 4 * wanted)
        slots_.resize(wanted);
    std::memset(static_cast<void*>(slots_.data()), 0, slots_.size() * sizeof(Slot));
    // Blocks beyond what the last pass used (plus one spare) are given back.
    const std::size_t usedBlocks = (static_cast<std::size_t>(count_) + kBlockSize - 1) / kBlockSize;
    if (blocks_.size() > usedBlocks + 1) {
        blocks_.resize(usedBlocks + 1);
        blockStarts_.resize(usedBlocks + 1);
    }
    count_ = 0;
}
