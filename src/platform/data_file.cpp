/*
 * Wraps the POSIX file calls behind the functions of data_file.h. Paths are encoded to native
 * bytes, and descriptors are opened non-blocking and then checked to be regular files. Each read,
 * write, sync and truncate loops while EINTR interrupts it. Errors come back as error numbers,
 * negated where the same return also carries a count, a length or a descriptor. The QFile overload
 * maps QIODevice modes onto OpenFlags and hands the checked descriptor to the QFile.
 */
#include "platform/data_file.h"

#include "platform/system_error_text.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// QFile::encodeName gives the bytes the system calls expect for a path in the local file name
// encoding.
QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Read alone, or no access flag at all, gives O_RDONLY; Write alone gives O_WRONLY; Read and Write
// together give O_RDWR.
int SystemFlags(OpenFlags flags)
{
    int out = 0;
    if (flags.testFlag(OpenFlag::Read) && flags.testFlag(OpenFlag::Write))
        out = O_RDWR;
    else if (flags.testFlag(OpenFlag::Write))
        out = O_WRONLY;
    else
        out = O_RDONLY;
    if (flags.testFlag(OpenFlag::Create))
        out |= O_CREAT;
    if (flags.testFlag(OpenFlag::Exclusive))
        out |= O_EXCL;
    if (flags.testFlag(OpenFlag::Truncate))
        out |= O_TRUNC;
    if (flags.testFlag(OpenFlag::Append))
        out |= O_APPEND;
    return out;
}

} // namespace

int OpenDataFile(const QString& nativePath, OpenFlags flags, int permissions)
{
    const QByteArray name = Native(nativePath);
    int fd;
    // Non-blocking only for the open itself, so that a named pipe cannot hold the program here.
    do {
        // O_CLOEXEC keeps the descriptor from programs started later, and `permissions` matters
        // only when O_CREAT creates the file.
        fd = ::open(name.constData(), SystemFlags(flags) | O_CLOEXEC | O_NONBLOCK, mode_t(permissions));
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
    // Only after the open can fstat say what was opened, so a device or FIFO that did open is
    // closed and refused the same way as a folder.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return -kNotRegularFile;
    }
    // The non-blocking flag is cleared again so that later reads and writes wait normally; if
    // clearing it fails, the descriptor is closed rather than returned.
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
    // Mapping examples: ReadOnly gives Read; WriteOnly gives Write|Create|Truncate; ReadWrite
    // keeps the contents unless Truncate is asked for; WriteOnly|Append gives Write|Create|Append.
    OpenFlags flags;
    if (mode.testFlag(QIODevice::ReadOnly))
        flags |= OpenFlag::Read;
    if (mode.testFlag(QIODevice::WriteOnly)) {
        flags |= OpenFlag::Write | OpenFlag::Create;
        if (mode.testFlag(QIODevice::Append))
            flags |= OpenFlag::Append;
        else if (!mode.testFlag(QIODevice::ReadOnly) || mode.testFlag(QIODevice::Truncate))
            flags |= OpenFlag::Truncate;
    }
    // A mode with neither ReadOnly nor WriteOnly still opens for reading.
    if (!flags.testFlag(OpenFlag::Write))
        flags |= OpenFlag::Read;
    const int fd = OpenDataFile(nativePath, flags);
    if (fd < 0)
        return OsErrorText(-fd);
    // With AutoCloseHandle the QFile closes the descriptor once it has taken it; when the open
    // fails, the descriptor is closed here instead.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        const QString why = FileErrorText(file);
        ::close(fd);
        return why;
    }
    return {};
}

void CloseFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

qint64 ReadAt(int fd, char* data, qint64 size, qint64 offset)
{
    qint64 done = 0;
    // Stops early only when pread returns 0 at the end of the file; for example, 100 bytes asked
    // at offset 90 of a 150-byte file returns 60.
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, static_cast<size_t>(size - done), offset + done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -errno;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

namespace {

// Writes all `size` bytes through `writeSome(data, size, done)`, which writes part of them and
// returns how many or -1; an interrupted write goes on, and a write that makes no progress is a
// full disk.
template <typename WriteSome>
int WriteWhole(const char* data, qint64 size, WriteSome&& writeSome)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = writeSome(data + done, static_cast<size_t>(size - done), done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write of zero bytes would repeat for ever, so it ends the loop and is reported as
        // ENOSPC.
        if (n == 0)
            return ENOSPC;
        done += n;
    }
    return 0;
}

} // namespace

int WriteAt(int fd, const char* data, qint64 size, qint64 offset)
{
    return WriteWhole(data, size, [&](const char* from, size_t count, qint64 done) {
        // Each partial pwrite goes on at `offset` plus what is already written, and the file
        // position is left where it was.
        return ::pwrite(fd, from, count, offset + done);
    });
}

int WriteAppending(int fd, const char* data, qint64 size)
{
    // The offset is ignored because O_APPEND places each write at the current end of the file.
    return WriteWhole(data, size, [&](const char* from, size_t count, qint64) { return ::write(fd, from, count); });
}

int SyncFile(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int TruncateFile(int fd, qint64 length)
{
    while (::ftruncate(fd, length) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

qint64 FileLength(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return -errno;
    return st.st_size;
}

int FileLengthAndIdentity(int fd, qint64& length, quint64& identity)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    length = st.st_size;
    // The device number shifted up 40 bits is xor-ed with the inode number, so two opens of one
    // file give equal values.
    identity = (quint64(st.st_dev) << 40) ^ quint64(st.st_ino);
    return 0;
}

qint64 RegularFileLength(const QString& nativePath)
{
    struct stat st {};
    // stat follows a symbolic link, so a link to a regular file reports that file's length.
    if (::stat(Native(nativePath).constData(), &st) != 0)
        return -errno;
    if (!S_ISREG(st.st_mode))
        return -kNotRegularFile;
    return st.st_size;
}

bool PathExists(const QString& nativePath)
{
    struct stat st {};
    return ::stat(Native(nativePath).constData(), &st) == 0;
}

int RenameFile(const QString& fromNative, const QString& toNative)
{
    return ::rename(Native(fromNative).constData(), Native(toNative).constData()) == 0 ? 0 : errno;
}

int RemoveFile(const QString& nativePath)
{
    // ENOENT counts as success, so removing a file twice, or removing one that was never made, is
    // not an error.
    if (::unlink(Native(nativePath).constData()) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

int SyncFolder(const QString& nativeFolder)
{
    int fd;
    do {
        // O_DIRECTORY makes the open fail unless the path is a folder; fsync on it puts the
        // renames and removals made in it on disk.
        fd = ::open(Native(nativeFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    const int err = SyncFile(fd);
    ::close(fd);
    return err;
}

namespace {

int FolderError(const QString& nativePath, int access)
{
    // An empty path stands for the current folder.
    const QByteArray name = Native(nativePath.isEmpty() ? QStringLiteral(".") : nativePath);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    // access checks the process's real user against the folder's permissions.
    if (::access(name.constData(), access) != 0)
        return errno;
    return 0;
}

} // namespace

// X_OK alone is search permission: files in the folder can be reached by name, though the folder
// may not be listable.
int FolderAccessError(const QString& nativePath) { return FolderError(nativePath, X_OK); }

int FolderWriteError(const QString& nativePath) { return FolderError(nativePath, W_OK | X_OK); }

int FileWriteError(const QString& nativePath)
{
    const QByteArray name = Native(nativePath);
    // F_OK comes first, so a missing file gives 0 rather than ENOENT, and only an existing
    // unwritable file reports an error.
    if (::access(name.constData(), F_OK) == 0 && ::access(name.constData(), W_OK) != 0)
        return errno;
    return 0;
}

void IgnoreFileSizeLimitSignal()
{
    struct sigaction action {};
    // The signal is set to be ignored with an empty mask, and the previous action is not kept.
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}
