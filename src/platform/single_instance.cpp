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

bool SingleInstanceGuard::TryAcquire()
{
    if (IsHeld())
        return true;
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Never by age: a lock whose owner still runs must hold however long the lessons last. A lock
    // left by a process that no longer exists is still recognised as stale and removed.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return true;
    lock_.reset();
    return false;
}

bool SingleInstanceGuard::IsHeld() const { return lock_ && lock_->isLocked(); }

void SingleInstanceGuard::Release()
{
    if (lock_)
        lock_->unlock();
    lock_.reset();
}
