#include "results/level_stats.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace {
const PupilLevelStats kZeroStats{};
}

LevelStatsTable::LevelStatsTable() : slots_(kMinSlots, Slot{kEmpty, kEmpty}) {}

std::int32_t LevelStatsTable::KeyOf(int pupil, int level)
{
    assert(pupil >= 0 && pupil < kMaxPupils && level >= 0 && level < kMaxLevels);
    return static_cast<std::int32_t>(level * kMaxPupils + pupil);
}

std::size_t LevelStatsTable::SlotFor(std::int32_t key) const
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

const PupilLevelStats& LevelStatsTable::Entry(std::int32_t index) const
{
    return blocks_[static_cast<std::size_t>(index >> kBlockShift)][static_cast<std::size_t>(index & (kBlockSize - 1))];
}

PupilLevelStats& LevelStatsTable::Entry(std::int32_t index)
{
    return blocks_[static_cast<std::size_t>(index >> kBlockShift)][static_cast<std::size_t>(index & (kBlockSize - 1))];
}

const PupilLevelStats& LevelStatsTable::At(int pupil, int level) const
{
    const std::int32_t key = KeyOf(pupil, level);
    const Slot& s = slots_[SlotFor(key)];
    return s.key == key ? Entry(s.entry) : kZeroStats;
}

PupilLevelStats& LevelStatsTable::At(int pupil, int level)
{
    const std::int32_t key = KeyOf(pupil, level);
    std::size_t i = SlotFor(key);
    if (slots_[i].key == key)
        return Entry(slots_[i].entry);

    // Keep the index at most half full so that probe runs stay short.
    if (static_cast<std::size_t>(count_ + 1) * 2 > slots_.size()) {
        Grow();
        i = SlotFor(key);
    }
    const std::int32_t index = count_++;
    if (static_cast<std::size_t>(index >> kBlockShift) == blocks_.size())
        blocks_.emplace_back(static_cast<std::size_t>(kBlockSize));
    entryKeys_.push_back(key);
    slots_[i] = Slot{key, index};
    PupilLevelStats& e = Entry(index);
    e = PupilLevelStats{};
    return e;
}

void LevelStatsTable::Grow()
{
    std::vector<Slot> bigger(slots_.size() * 2, Slot{kEmpty, kEmpty});
    slots_.swap(bigger);
    for (std::int32_t index = 0; index < count_; ++index)
        slots_[SlotFor(entryKeys_[static_cast<std::size_t>(index)])] = Slot{entryKeys_[static_cast<std::size_t>(index)], index};
}

void LevelStatsTable::Clear()
{
    // An index grown once by a reader that touched every entry shrinks back, so one such pass does
    // not make every later clear expensive.
    const std::size_t wanted = std::max(kMinSlots, std::bit_ceil(static_cast<std::size_t>(count_) * 2));
    if (slots_.size() > 4 * wanted)
        slots_.resize(wanted);
    // All bits set is kEmpty in both fields.
    std::memset(static_cast<void*>(slots_.data()), 0xFF, slots_.size() * sizeof(Slot));
    // Blocks beyond what the last pass used (plus one spare) are given back.
    const std::size_t usedBlocks = (static_cast<std::size_t>(count_) + kBlockSize - 1) / kBlockSize;
    if (blocks_.size() > usedBlocks + 1)
        blocks_.resize(usedBlocks + 1);
    entryKeys_.clear();
    count_ = 0;
}
