#include "results/store/temp_copy_judge.h"

#include <algorithm>

namespace {

constexpr qint64 kRecord = 44;
// Records compared per step.
constexpr qint64 kStepRecords = 1024;

// Each byte as at the same place in `here` or in `next`: the record is `here`, `next`, or a write of
// `next` over `here` that stopped part way.
bool MixOf(const char* record, const char* here, const char* next)
{
    for (qint64 b = 0; b < kRecord; ++b) {
        if (record[b] != here[b] && (next == nullptr || record[b] != next[b]))
            return false;
    }
    return true;
}

} // namespace

CopyJudgement JudgeLeftoverCopy(qint64 scoreLength, const ReadAtFn& readScore, qint64 copyLength,
                                const ReadAtFn& readCopy)
{
    CopyJudgement j;
    if (copyLength == 0) {
        j.verdict = CopyVerdict::Empty;
        return j;
    }
    // A delete copies whole records only.
    if (copyLength < 0 || copyLength % kRecord != 0)
        return j;
    const qint64 copyRecords = copyLength / kRecord;
    // A trailing part of a record in the score file is not a record: the delete drops it.
    const qint64 scoreRecords = std::max<qint64>(scoreLength, 0) / kRecord;
    if (scoreRecords == 0) {
        j.verdict = CopyVerdict::OwnDelete;
        return j;
    }
    if (scoreRecords != copyRecords && scoreRecords != copyRecords - 1)
        return j;

    QByteArray score(static_cast<qsizetype>(kStepRecords * kRecord), Qt::Uninitialized);
    QByteArray copy(static_cast<qsizetype>((kStepRecords + 1) * kRecord), Qt::Uninitialized);
    for (qint64 first = 0; first < scoreRecords; first += kStepRecords) {
        const qint64 n = std::min(kStepRecords, scoreRecords - first);
        // One more record of the copy, for the last record of the step.
        const qint64 c = std::min(n + 1, copyRecords - first);
        const qint64 gotScore = readScore(score.data(), n * kRecord, first * kRecord);
        if (gotScore != n * kRecord) {
            j.readError = gotScore < 0 ? static_cast<int>(-gotScore) : 0;
            j.errorInScoreFile = true;
            // Shortened while it was read: not a state a delete leaves.
            if (j.readError == 0)
                j.verdict = CopyVerdict::Foreign;
            return j;
        }
        const qint64 gotCopy = readCopy(copy.data(), c * kRecord, first * kRecord);
        if (gotCopy != c * kRecord) {
            j.readError = gotCopy < 0 ? static_cast<int>(-gotCopy) : 0;
            return j;
        }
        for (qint64 i = 0; i < n; ++i) {
            const char* here = copy.constData() + i * kRecord;
            const char* next = i + 1 < c ? here + kRecord : nullptr;
            if (!MixOf(score.constData() + i * kRecord, here, next))
                return j;
        }
    }
    j.verdict = CopyVerdict::OwnDelete;
    return j;
}

CopyVerdict JudgeLeftoverCopy(const QByteArray& scoreFile, const QByteArray& copy)
{
    const auto reader = [](const QByteArray& bytes) {
        return [&bytes](char* data, qint64 size, qint64 offset) -> qint64 {
            const qint64 n = std::clamp<qint64>(bytes.size() - offset, 0, size);
            std::copy_n(bytes.constData() + offset, n, data);
            return n;
        };
    };
    return JudgeLeftoverCopy(scoreFile.size(), reader(scoreFile), copy.size(), reader(copy)).verdict;
}
