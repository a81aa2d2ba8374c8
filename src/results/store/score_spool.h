#pragma once
#include "common/result.h"
#include "results/store/score_file_io.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct AppState;

// Records that the score file could not take (the shared data folder read-only, away or full)
// wait on this PC in a spool, "未送信成績.dat" in the program folder, or in the user's own data
// folder when the program folder cannot be written. Each is written whole and put on disk before
// the pupil is told that the run was kept.
//
// They move into the score file at start-up and before every append, under the score file's lock,
// in the order they were made. The spool is emptied only once the score file holding them is on
// disk, and a record already found in the score file is never added again: a crash at any moment
// of the move leaves each record exactly once in the score file or still in the spool.

// The spool files of this installation, the program folder's first; none when the program folder
// is not known.
QStringList SpoolFilePaths(const AppState& app);

// Keeps one 44-byte record on this PC.
Status SpoolScoreRecord(const AppState& app, const QByteArray& record);

// Runs waiting on this PC (the hub shows a mark while there are any): the records the merge would
// take.
int SpooledRecordCount(const AppState& app);

// Adds the waiting records to `recent` (whole records, the most recent of the score file, oldest
// first) as if they had been appended: after it, in their order, each only when `recent` does not
// already hold it; then keeps the `window` most recent. The statistics then count a run kept on
// this PC at once, and once.
void AddSpooledRecords(const AppState& app, QByteArray& recent, int window);

// Moves the waiting records into the score file, whose lock the caller holds on `mainFd`. Returns
// the number moved. Only records that can be runs move (spool_check.h); the rest of a spool is kept
// under a dated name beside it, and `notice` receives what the teacher is to be told once the lock
// is released.
Result<int> MergeSpoolLocked(const AppState& app, int mainFd, const scoreio::ScorePaths& p, QString& notice);

// Opens the score file with its lock and moves the waiting records into it (at start-up). Nothing
// is opened or created when no record waits.
Result<int> MergeSpooledRecords(const AppState& app);
