#pragma once
#include "common/result.h"
#include "results/store/score_types.h"

#include <QByteArray>
#include <QString>
#include <functional>

struct AppState;

// Changes of one stored record that a teacher makes from a list of the file. Another PC may have
// appended or deleted records since the list was read, so each change first compares the record on
// disk with the 44 bytes the teacher saw, under the whole-file lock, and writes nothing when they
// differ.
struct RecordChange {
    enum Outcome {
        Done,     // the change is on disk (`message` may still hold a warning)
        Stale,    // the record is no longer the one shown: nothing was written
        Failed,   // a file error: nothing was written
    };
    Outcome outcome = Failed;
    QString message;
    bool done() const { return outcome == Done; }
};

// Runs after the change is on disk, while the lock is still held; a failure becomes the warning of
// a done change.
using WhileLocked = std::function<Status()>;

// Writes `replacement` as record n when record n still holds `seen` (44 bytes).
RecordChange RewriteScoreRecordIfUnchanged(const AppState& app, int n, const QByteArray& seen,
                                           const ScoreRecord& replacement, const WhileLocked& after = {});
// Deletes record n when it still holds `seen`; the records after it move down by one.
RecordChange DeleteScoreRecordIfUnchanged(const AppState& app, int n, const QByteArray& seen,
                                          const WhileLocked& after = {});

// The 44 bytes of record n as they stand now; an error when there is no record n.
Result<QByteArray> ReadScoreRecordBytes(const AppState& app, int n);
