#include "platform/data_file.h"
#include "platform/system_error_text.h"

#include "platform/file_lock.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenDataFile(const QString& nativePath, int flags, mode_t mode)
{
    const QByteArray name = QFile::encodeName(nativePath);
    int fd;
    // Non-blocking only for the open itself, so that a named pipe cannot hold the program here.
    do {
        fd = ::open(name.constData(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A folder opened for writing, or a pipe with no reader.
        if (errno == EISDIR || errno == ENXIO)
            return -kNotRegularFile;
        return -errno;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return -err;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return -kNotRegularFile;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const int err = errno;
        ::close(fd);
        return -err;
    }
    return fd;
}

QString OpenDataFile(QFile& file, const QString& nativePath, QIODevice::OpenMode mode)
{
    // As QFile does: appending is writing.
    if (mode.testFlag(QIODevice::Append))
        mode |= QIODevice::WriteOnly;
    int flags = 0;
    if (mode.testFlag(QIODevice::ReadWrite) || (mode.testFlag(QIODevice::ReadOnly) && mode.testFlag(QIODevice::WriteOnly)))
        flags = O_RDWR;
    else if (mode.testFlag(QIODevice::WriteOnly))
        flags = O_WRONLY;
    else
        flags = O_RDONLY;
    if (mode.testFlag(QIODevice::WriteOnly)) {
        flags |= O_CREAT;
        if (mode.testFlag(QIODevice::Append))
            flags |= O_APPEND;
        else if (!mode.testFlag(QIODevice::ReadOnly) || mode.testFlag(QIODevice::Truncate))
            flags |= O_TRUNC;
    }
    const int fd = OpenDataFile(nativePath, flags);
    if (fd < 0)
        return OsErrorText(-fd);
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        const QString why = FileErrorText(file);
        ::close(fd);
        return why;
    }
    return {};
}

void IgnoreFileSizeLimitSignal()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

int FolderAccessError(const QString& nativePath)
{
    const QByteArray name = QFile::encodeName(nativePath.isEmpty() ? QStringLiteral(".") : nativePath);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (::access(name.constData(), X_OK) != 0)
        return errno;
    return 0;
}
