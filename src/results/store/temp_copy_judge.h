#pragma once
#include <QByteArray>
#include <QtGlobal>

#include <functional>

// Whether a leftover "成績累積データtemp.dat" is the copy that one of our own deletes was working
// from when it stopped. A delete copies the whole records of the score file, then moves the records
// after the deleted one down by one, in place and in order, and at last cuts the file by one record.
// So while it runs, and whenever it is cut short, the score file (its whole records) is:
//   - the records before the deleted one, as in the copy;
//   - from the deleted one on, each record either still as in the copy at the same place or already
//     the copy's next record; a write cut part way (a killed process stops a large write at a page
//     edge, not at a record's) leaves a record made of the start of one and the rest of the other;
//   - as many records as the copy, or one fewer once the file has been cut.
// A missing or empty score file has nothing that a restore could lose. Anything else is not ours
// (an older copy, a backup put there by hand) and must never be written over the score file.
enum class CopyVerdict {
    Empty,      // the copy holds nothing
    OwnDelete,  // left by our delete: put it back
    Foreign,    // set it aside
};

struct CopyJudgement {
    CopyVerdict verdict = CopyVerdict::Foreign;
    // A failed read: the errno, and whether it was the score file (else the copy). The verdict is
    // then meaningless.
    int readError = 0;
    bool errorInScoreFile = false;
};

// Reads up to `size` bytes at `offset`; fewer only at the end. Returns the count or -errno.
using ReadAtFn = std::function<qint64(char* data, qint64 size, qint64 offset)>;

// Judges in steps of bounded size, so that a large file is never read whole.
CopyJudgement JudgeLeftoverCopy(qint64 scoreLength, const ReadAtFn& readScore, qint64 copyLength,
                                const ReadAtFn& readCopy);
// The same over two files held in memory.
CopyVerdict JudgeLeftoverCopy(const QByteArray& scoreFile, const QByteArray& copy);
