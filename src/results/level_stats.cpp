#include "results/level_stats.h"

#include <algorithm>

const PupilLevelStats LevelStatsTable::kZero{};

void LevelStatsTable::EnsureBlocks(int entries)
{
    const std::size_t wanted = (static_cast<std::size_t>(entries) + kBlockSize - 1) / kBlockSize;
    while (blocks_.size() < wanted) {
        blocks_.emplace_back(static_cast<std::size_t>(kBlockSize));
        blockStarts_.push_back(blocks_.back().data());
    }
}

PupilLevelStats& LevelStatsTable::NewEntry(std::int32_t entry)
{
    // The index numbers entries densely, so a new one is always the next.
    assert(entry == count_);
    count_ = entry + 1;
    EnsureBlocks(count_ - base_);
    PupilLevelStats* e = EntryAt(entry);
    *e = PupilLevelStats{};
    return *e;
}

std::size_t LevelStatsTable::HeldBytes() const
{
    return (numbering_ ? numbering_->HeldBytes() : 0) + extra_.HeldBytes()
        + (numberedRoom_ + blocks_.size() * static_cast<std::size_t>(kBlockSize)) * sizeof(PupilLevelStats);
}

void LevelStatsTable::ReleaseSpareBlocks()
{
    // Blocks beyond what the last pass used (plus one spare) are given back.
    const std::size_t usedBlocks = (static_cast<std::size_t>(count_ - base_) + kBlockSize - 1) / kBlockSize;
    if (blocks_.size() > usedBlocks + 1) {
        blocks_.resize(usedBlocks + 1);
        blockStarts_.resize(usedBlocks + 1);
    }
}

void LevelStatsTable::Clear()
{
    numbering_.reset();
    extra_.Clear();
    base_ = 0;
    ReleaseSpareBlocks();
    count_ = 0;
}

void LevelStatsTable::BeginRefill(std::size_t entries)
{
    Clear();
    // Room for the pass, made without writing it (the pass writes each entry as it adds it); far
    // more room than asked for is given back.
    if (numberedRoom_ < entries || numberedRoom_ > 4 * std::max<std::size_t>(entries, 4096)) {
        numbered_ = std::make_unique_for_overwrite<PupilLevelStats[]>(entries);
        numberedRoom_ = entries;
    }
}

void LevelStatsTable::EndRefill(std::shared_ptr<const PupilLevelIndex> numbering)
{
    assert(numbering && numbering->Size() == count_);
    numbering_ = std::move(numbering);
    base_ = count_;
}
