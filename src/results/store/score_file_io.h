#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "startup/fatal.h"

struct AppState;

// The file work shared by the score file, the restore of its leftover copy and the local spool, on
// top of the platform's file door (platform/data_file.h): descriptors, errors as error numbers.
namespace scoreio {

// Declared before the locked file, so that a notice for the teacher comes after the lock is
// released: a message waiting for a click must not hold up the other PCs.
struct TellAfterwards {
    explicit TellAfterwards(const AppState& a) : app(a) {}
    TellAfterwards(const TellAfterwards&) = delete;
    TellAfterwards& operator=(const TellAfterwards&) = delete;
    ~TellAfterwards() { ShowNoticeOnce(app, text); }
    const AppState& app;
    QString text;
};

// Records copied per step while a file is copied or shifted.
constexpr qint64 kChunkBytes = qint64(44) * 1024;

QString ScoreFileName();
QString TempFileName();

struct ScorePaths {
    QString shown;      // as the user's settings spell it, for messages
    QString shownTemp;
    QString main;       // native paths
    QString temp;
    QString scratch;
    QString folder;
};
ScorePaths PathsOf(const AppState& app);

// A test that kills a process at a given step names the step; the process says where it is and
// waits there to be killed.
void PausePoint(const char* step);
// A test that makes a step fail names it the same way; the step then fails with EIO, as a disk that
// gives way part-way through would. Returns 0 otherwise.
int FailPoint(const char* step);

// Copies `length` bytes from the start of `from` to the start of `to`; `pauseStep` is offered after
// each chunk. Returns 0 or an errno.
int CopyBytes(int from, int to, qint64 length, const char* pauseStep = nullptr);

QString OpenError(const ScorePaths& p, int err);
QString ReadError(const ScorePaths& p, int err);
QString WriteError(const ScorePaths& p, int err);

} // namespace scoreio
