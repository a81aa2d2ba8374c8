#pragma once
#include "common/result.h"
#include "results/store/score_file_io.h"

#include <QDateTime>
#include <QString>

class LockedFile;
struct AppState;

// The leftover copy "成績累積データtemp.dat". A delete keeps a whole copy of the score file under
// that name until the shortened file is on disk; when it is cut short, the next operation on the
// file puts the copy back. A copy is trusted only when the score file holds what such a delete
// leaves at some moment of its work (see temp_copy_judge.h), or nothing at all. Any other copy (an
// older installation's, a backup copied in by hand) is moved aside under a dated name, never
// deleted and never copied over the file, and the teacher is told.
namespace scoreio {

// Writes the copy of the first `wholeLength` bytes of the file, under a scratch name first and
// under the copy's name only once it is whole and on disk, so that a copy that exists is always
// whole. On a failure nothing is left behind and the message says that nothing was deleted; a copy
// already there is never replaced. Runs under the lock on `mainFd`.
Status MakeSafetyCopy(int mainFd, qint64 wholeLength, const ScorePaths& p);

// Puts the copy back over the file in place, without asking whether it should, and removes it.
// For a delete that fails part-way through its own work. Runs under the lock on `mainFd`.
Status RestoreFromTempCopy(int mainFd, const ScorePaths& p);

// Removes the copy once the file no longer needs it; where it cannot be removed, empties it.
// Returns 0 or the errno of the step that failed.
int DiscardCopy(const ScorePaths& p);

// Deals with whatever copy is there, under the lock on `mainFd`, as described above. A copy that
// cannot be removed or moved aside never makes the operation fail; `notice` then, or after a move,
// receives a message for the teacher. Fails only when putting a trusted copy back fails.
Status SettleLeftoverCopy(int mainFd, const ScorePaths& p, const QDateTime& now, QString& notice);

// Opens the score file with the whole-file lock and settles a leftover copy first.
Status OpenLocked(LockedFile& file, const ScorePaths& p, bool create, const QDateTime& now, QString& notice);

// Readers take no lock; only when a copy is there do they wait for the lock and settle it first.
Status SettleIfCopyLeft(const ScorePaths& p, const QDateTime& now, QString& notice);

// The present moment for the dated name (the app's clock, the system's when there is none).
QDateTime NowOf(const AppState& app);

} // namespace scoreio
