#pragma once
#include <QString>

// Refuses a second copy of the same program while the first still runs. The lock is the system's
// own lock on a file in the temporary folder, held for as long as the process lives: the system
// lets go of it when the process ends in any way, so a copy that crashed never blocks the next
// start, and a copy that runs for hours keeps its lock. Nothing is synced to the disk on the way:
// the lock is about a running process, and the start of the name screen waits for it.
class SingleInstanceGuard {
public:
    // One lock per program folder: programs installed side by side do not refuse each other.
    static QString LockPathFor(const QString& appFolder);

    explicit SingleInstanceGuard(QString lockPath);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    enum class Outcome {
        Acquired,        // this process holds it (also when it already did)
        HeldElsewhere,   // another live process holds it: that copy is still running
        Failed,          // the lock could not be taken at all; ErrorText says why
    };
    Outcome Acquire();
    // Takes the lock; false when it is not held afterwards.
    bool TryAcquire() { return Acquire() == Outcome::Acquired; }
    // What went wrong in the last Acquire that Failed, in words.
    const QString& ErrorText() const { return errorText_; }
    bool IsHeld() const;
    void Release();
    const QString& LockPath() const { return lockPath_; }

private:
    QString lockPath_;
    QString errorText_;
    int fd_ = -1;
};
