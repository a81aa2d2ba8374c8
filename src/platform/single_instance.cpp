#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

QString SingleInstanceGuard::LockPathFor(const QString& appFolder)
{
    QString folder = QDir::cleanPath(QFileInfo(QString(appFolder).replace(u'\\', u'/')).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QDir::tempPath() + QStringLiteral("/ketawaza-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

SingleInstanceGuard::SingleInstanceGuard(QString lockPath) : lockPath_(std::move(lockPath)) {}

SingleInstanceGuard::~SingleInstanceGuard() = default;

SingleInstanceGuard::Outcome SingleInstanceGuard::Acquire()
{
    errorText_.clear();
    if (IsHeld())
        return Outcome::Acquired;
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Never by age: a lock whose owner still runs must hold however long the lessons last. A lock
    // left by a process that no longer exists is still recognised as stale and removed.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return Outcome::Acquired;
    const QLockFile::LockError error = lock_->error();
    lock_.reset();
    if (error == QLockFile::LockFailedError)
        return Outcome::HeldElsewhere;
    // No temporary folder, no right to write there: nothing says that another copy runs.
    const QString folder = QFileInfo(lockPath_).absolutePath();
    errorText_ = !QFileInfo(folder).isDir()
        ? QStringLiteral("一時フォルダ %1 がありません。").arg(folder)
        : error == QLockFile::PermissionError
            ? QStringLiteral("一時フォルダ %1 に書き込めません。").arg(folder)
            : QStringLiteral("%1 を作れません。").arg(lockPath_);
    return Outcome::Failed;
}

bool SingleInstanceGuard::IsHeld() const { return lock_ && lock_->isLocked(); }

void SingleInstanceGuard::Release()
{
    if (lock_)
        lock_->unlock();
    lock_.reset();
}
