#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString SingleInstanceGuard::LockPathFor(const QString& appFolder)
{
    QString folder = QDir::cleanPath(QFileInfo(QString(appFolder).replace(u'\\', u'/')).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir::tempPath() + QStringLiteral("/ketawaza-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

SingleInstanceGuard::SingleInstanceGuard(QString lockPath) : lockPath_(std::move(lockPath)) {}

SingleInstanceGuard::~SingleInstanceGuard() { Release(); }

SingleInstanceGuard::Outcome SingleInstanceGuard::Acquire()
{
    errorText_.clear();
    if (IsHeld())
        return Outcome::Acquired;
    const QByteArray path = QFile::encodeName(lockPath_);
    // Non-blocking: a lock file on a folder that does not answer must not hold up the start.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0666);
    if (fd < 0) {
        const int openError = errno;
        // No temporary folder, no right to write there: nothing says that another copy runs.
        const QString folder = QFileInfo(lockPath_).absolutePath();
        errorText_ = !QFileInfo(folder).isDir()
            ? QStringLiteral("一時フォルダ %1 がありません。").arg(folder)
            : (openError == EACCES || openError == EPERM || openError == EROFS)
                ? QStringLiteral("一時フォルダ %1 に書き込めません。").arg(folder)
                : QStringLiteral("%1 を作れません。").arg(lockPath_);
        return Outcome::Failed;
    }
    // A lock on the open file, not on the process: a second open of the same file, in this process
    // or another, is refused while this one holds it.
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int lockError = errno;
        ::close(fd);
        if (lockError == EWOULDBLOCK)
            return Outcome::HeldElsewhere;
        errorText_ = QStringLiteral("%1 を作れません。").arg(lockPath_);
        return Outcome::Failed;
    }
    // The owner's process id, for a teacher who looks at the file; the lock does not depend on it.
    const QByteArray owner = QByteArray::number(QCoreApplication::applicationPid()) + "\nketawaza\n";
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t written = ::pwrite(fd, owner.constData(), static_cast<size_t>(owner.size()), 0);
        (void)written;
    }
    fd_ = fd;
    return Outcome::Acquired;
}

bool SingleInstanceGuard::IsHeld() const { return fd_ >= 0; }

void SingleInstanceGuard::Release()
{
    if (fd_ < 0)
        return;
    // Closing lets go of the lock. The file stays: removing it could race a copy that has just
    // opened it and would then lock a file no longer in the folder.
    ::close(fd_);
    fd_ = -1;
}
