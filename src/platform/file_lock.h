#pragma once
#include <QString>

#include <functional>

// A file opened on a descriptor of its own, with a lock on the whole file that other processes,
// other PCs sharing the folder and other opens in this process all respect.
//
// The lock is an open-file-description lock (F_OFD_SETLKW): it belongs to this open, not to the
// process, so two opens in one process exclude each other too, and closing an unrelated descriptor
// of the same file does not drop it. It is released when the file is closed, also when the process
// dies, so a crash never leaves the file locked.
class LockedFile {
public:
    LockedFile() = default;
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    LockedFile(LockedFile&& other) noexcept;
    LockedFile& operator=(LockedFile&& other) noexcept;

    // Opens the file for reading and writing (creating it when `create` is set) and waits for the
    // whole-file lock. Returns 0 or the errno of the failed step.
    int Open(const QString& nativePath, bool create);
    // The same, but gives up with ETIMEDOUT when the lock is not had within about `timeoutMs`
    // milliseconds: for a file opened while another lock is held, which must not wait for ever.
    int OpenWithin(const QString& nativePath, bool create, int timeoutMs);
    // Releases the lock and closes the file.
    void Close();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// While one of these lives, every LockedFile::Open on this thread waits at most `limitMs` for the
// lock instead of for ever, and calls `waiting` with the time waited so far every few tenths of a
// second, so that a window can say why it waits and stay painted. Past the limit the open fails
// with ETIMEDOUT and `TimedOut()` says so. For the teacher's tools: another PC holding the score
// file must not freeze them, and their own operations are never urgent enough to wait long.
class LockWaitLimit {
public:
    LockWaitLimit(int limitMs, std::function<void(int waitedMs)> waiting = {});
    ~LockWaitLimit();
    LockWaitLimit(const LockWaitLimit&) = delete;
    LockWaitLimit& operator=(const LockWaitLimit&) = delete;

    bool TimedOut() const { return timedOut_; }
    int LimitMs() const { return limitMs_; }

private:
    friend class LockedFile;
    int Wait(int fd);

    int limitMs_;
    std::function<void(int)> waiting_;
    LockWaitLimit* outer_;
    bool timedOut_ = false;
};

// Waits for, and releases, a lock on the whole of an open file (the lock reaches past the end, so
// an append is covered). Both return 0 or an errno.
int LockWholeFile(int fd);
int UnlockWholeFile(int fd);
// Like LockWholeFile, but gives up after about `timeoutMs` milliseconds with ETIMEDOUT, for writers
// that must never keep the pupil waiting.
int LockWholeFileWithin(int fd, int timeoutMs);
