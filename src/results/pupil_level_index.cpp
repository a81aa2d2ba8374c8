#include "results/pupil_level_index.h"

#include <algorithm>

std::int32_t* PupilLevelIndex::AddLevel(int level)
{
    auto& pupilSlots = levels_[static_cast<std::size_t>(level)];
    pupilSlots = std::make_unique<std::int32_t[]>(kPupils);   // zero: no pupil numbered yet
    ++directories_;
    return pupilSlots.get();
}

std::int32_t PupilLevelIndex::AddKey(std::int32_t key)
{
    keys_.push_back(key);
    return static_cast<std::int32_t>(keys_.size());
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
    for (const std::int32_t key : keys_)
        levels_[static_cast<std::size_t>(key / kPupils)][static_cast<std::size_t>(key % kPupils)] = 0;
    // A pass that once numbered far more keys than the present ones does not keep its storage.
    if (keys_.capacity() > 4 * std::max<std::size_t>(keys_.size(), 1024)) {
        keys_.clear();
        keys_.shrink_to_fit();
    }
    keys_.clear();
}
