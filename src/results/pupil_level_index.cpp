#include "results/pupil_level_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

PupilLevelIndex::PupilLevelIndex() : slots_(kMinSlots, Slot{kEmpty, 0}), shift_(32 - std::countr_zero(kMinSlots)) {}

std::size_t PupilLevelIndex::Grow(std::int32_t key)
{
    std::vector<Slot> old(slots_.size() * 2, Slot{kEmpty, 0});
    slots_.swap(old);
    shift_ = 32 - std::countr_zero(slots_.size());
    for (const Slot& s : old) {
        if (s.key != kEmpty)
            slots_[Probe(s.key)] = s;
    }
    return Probe(key + 1);
}

void PupilLevelIndex::Clear()
{
    // An index grown once by a pass that touched every entry shrinks back, so that one such pass
    // does not make every later clear expensive.
    const std::size_t wanted = std::max(kMinSlots, std::bit_ceil(keys_.size() * 2));
    if (slots_.size() > 4 * wanted) {
        slots_.resize(wanted);
        slots_.shrink_to_fit();
        shift_ = 32 - std::countr_zero(slots_.size());
    }
    std::memset(static_cast<void*>(slots_.data()), 0, slots_.size() * sizeof(Slot));
    if (keys_.capacity() > 4 * std::max<std::size_t>(keys_.size(), 1024)) {
        keys_.clear();
        keys_.shrink_to_fit();
    }
    keys_.clear();
}
