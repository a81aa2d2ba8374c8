#pragma once
#include <QString>
#include <memory>

class QLockFile;

// Refuses a second copy of the same program while the first still runs. The lock is a QLockFile in
// the temporary folder holding the owner's process id: a copy that crashed leaves a lock that the
// next start recognises as stale and takes over, and a copy that runs for hours keeps its lock.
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
    std::unique_ptr<QLockFile> lock_;
};
