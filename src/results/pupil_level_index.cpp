#include "results/pupil_level_index.h"

#include <algorithm>
#include <cstring>

static_assert(PupilLevelIndex::kLevels * PupilLevelIndex::kPupils < (1 << 24), "every key fits an entry");

std::uint32_t* PupilLevelIndex::AddLevel(int level)
{
    auto& pupilSlots = levels_[static_cast<std::size_t>(level)];
    pupilSlots = std::make_unique<std::uint32_t[]>(kPupils);   // zero: generation 0, never current
    ++directories_;
    return pupilSlots.get();
}

PupilLevelIndex& PupilLevelIndex::operator=(const PupilLevelIndex& other)
{
    if (this == &other)
        return *this;
    Clear();
    // The keys are replayed rather than the directories copied: a copy costs the keys it holds.
    keys_.reserve(other.keys_.size());
    for (const std::int32_t key : other.keys_)
        Insert(key);
    return *this;
}

void PupilLevelIndex::Clear()
{
    // Every slot written so far belongs to an older generation now. Once in 255 clears the
    // generations run out and the directories are zeroed for real.
    if (++generation_ > kLastGeneration) {
        for (auto& pupilSlots : levels_) {
            if (pupilSlots)
                std::memset(pupilSlots.get(), 0, kPupils * sizeof(std::uint32_t));
        }
        generation_ = 1;
    }
    // A pass that once numbered far more keys than the present ones does not keep its storage.
    if (keys_.capacity() > 4 * std::max<std::size_t>(keys_.size(), 1024)) {
        keys_.clear();
        keys_.shrink_to_fit();
    }
    keys_.clear();
}
