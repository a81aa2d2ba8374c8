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

    // Takes the lock; false when another live holder has it.
    bool TryAcquire();
    bool IsHeld() const;
    void Release();
    const QString& LockPath() const { return lockPath_; }

private:
    QString lockPath_;
    std::unique_ptr<QLockFile> lock_;
};
