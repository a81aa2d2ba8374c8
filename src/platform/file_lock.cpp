/*
 * Implements whole-file write locks with fcntl. It prefers open-file-description locks and falls
 * back to process locks when the file system rejects them with EINVAL. LockedFile::Open consults
 * the innermost LockWaitLimit on the thread: with one, it tries in timed steps and reports
 * progress; without one, it blocks. LockWaitLimit objects chain through outer_ into a per-thread
 * stack, so they must be destroyed in the reverse order of their creation.
 */
#include "platform/file_lock.h"

#include "platform/data_file.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A lock of `type` over the whole file.
struct flock WholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end of the file, however long it grows
    lock.l_pid = 0;  // required for open-file-description locks
    return lock;
}

int SetWholeFileLock(int fd, short type)
{
    struct flock lock = WholeFile(type);
#ifdef F_OFD_SETLKW
    int command = F_OFD_SETLKW;
#else
    int command = F_SETLKW;
#endif
    for (;;) {
        if (::fcntl(fd, command, &lock) == 0)
            return 0;
        if (errno == EINTR)
            continue;
#ifdef F_OFD_SETLKW
        // A file system without open-file-description locks still has process locks; the score
        // file is never open twice at once in one process, so they exclude the same way.
        if (errno == EINVAL && command == F_OFD_SETLKW) {
            command = F_SETLKW;
            continue;
        }
#endif
        return errno;
    }
}

// The limit in force on this thread, innermost first.
thread_local LockWaitLimit* currentLimit = nullptr;

} // namespace

LockWaitLimit::LockWaitLimit(int limitMs, std::function<void(int waitedMs)> waiting)
    : limitMs_(limitMs), waiting_(std::move(waiting)), outer_(currentLimit)
{
    // Pushes this limit as the thread's innermost; the destructor pops back to outer_.
    currentLimit = this;
}

LockWaitLimit::~LockWaitLimit() { currentLimit = outer_; }

int LockWaitLimit::Wait(int fd)
{
    // Short tries, so that the window is painted between them while another PC holds the file.
    constexpr int kStepMs = 200;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const qint64 left = limitMs_ - waited.elapsed();
        // Each step waits at most 200 ms, and less when less remains; with limitMs_ 500, the steps
        // are about 200, 200, 100 and then 0.
        const int err = LockWholeFileWithin(fd, int(std::clamp<qint64>(left, 0, kStepMs)));
        if (err != ETIMEDOUT)
            return err;
        // The limit is checked after each try, so even a zero limit makes one attempt before
        // ETIMEDOUT.
        if (waited.elapsed() >= limitMs_) {
            timedOut_ = true;
            return ETIMEDOUT;
        }
        if (waiting_)
            waiting_(int(waited.elapsed()));
    }
}

int LockWholeFile(int fd) { return SetWholeFileLock(fd, F_WRLCK); }

int LockWholeFileWithin(int fd, int timeoutMs)
{
    struct flock lock = WholeFile(F_WRLCK);
#ifdef F_OFD_SETLK
    int command = F_OFD_SETLK;
#else
    int command = F_SETLK;
#endif
    // Polls every 5 ms with the non-waiting command. EAGAIN or EACCES means another holder has the
    // lock; any other error returns at once. A timeout of 0 tries only once.
    constexpr int kStepMs = 5;
    for (int waited = 0;;) {
        if (::fcntl(fd, command, &lock) == 0)
            return 0;
        const int err = errno;
        if (err == EINTR)
            continue;
#ifdef F_OFD_SETLK
        if (err == EINVAL && command == F_OFD_SETLK) {
            command = F_SETLK;
            continue;
        }
#endif
        if (err != EAGAIN && err != EACCES)
            return err;
        if (waited >= timeoutMs)
            return ETIMEDOUT;
        ::usleep(kStepMs * 1000);
        // Only sleep time is counted, so the real wait runs somewhat past timeoutMs.
        waited += kStepMs;
    }
}
int UnlockWholeFile(int fd) { return SetWholeFileLock(fd, F_UNLCK); }

LockedFile::~LockedFile() { Close(); }

// The moved-from object is left closed with fd_ -1, so its destructor releases nothing.
LockedFile::LockedFile(LockedFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

LockedFile& LockedFile::operator=(LockedFile&& other) noexcept
{
    if (this != &other) {
        // Releases this object's own lock and file first; self-assignment is skipped so the file
        // is not closed under itself.
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int LockedFile::Open(const QString& nativePath, bool create)
{
    Close();
    // OpenDataFile returns a negated error number; Open and OpenWithin return it positive.
    const int fd = OpenDataFile(nativePath, create ? OpenFlag::ReadWrite | OpenFlag::Create : OpenFlags(OpenFlag::ReadWrite));
    if (fd < 0)
        return -fd;
    // The limit is looked up at each call, so an Open made while a LockWaitLimit lives on this
    // thread is bounded by it.
    const int err = currentLimit ? currentLimit->Wait(fd) : LockWholeFile(fd);
    if (err != 0) {
        // On a lock failure the descriptor is closed, and the object stays closed.
        CloseFile(fd);
        return err;
    }
    fd_ = fd;
    return 0;
}

int LockedFile::OpenWithin(const QString& nativePath, bool create, int timeoutMs)
{
    Close();
    const int fd = OpenDataFile(nativePath, create ? OpenFlag::ReadWrite | OpenFlag::Create : OpenFlags(OpenFlag::ReadWrite));
    if (fd < 0)
        return -fd;
    if (const int err = LockWholeFileWithin(fd, timeoutMs); err != 0) {
        CloseFile(fd);
        return err;
    }
    fd_ = fd;
    return 0;
}

void LockedFile::Close()
{
    if (fd_ < 0)
        return;
    // The lock is released before the close, and the result of the unlock is not checked.
    UnlockWholeFile(fd_);
    CloseFile(fd_);
    fd_ = -1;
}
