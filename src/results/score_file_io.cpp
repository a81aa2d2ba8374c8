#include "results/score_file_io.h"

#include "common/text_file.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"
#include "startup/app_state.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scoreio {

namespace {
const QString kScoreFileName = QStringLiteral("成績累積データ.dat");
const QString kTempFileName = QStringLiteral("成績累積データtemp.dat");
// The copy is written under this name and renamed to the temp name only when it is complete and on
// disk, so a temp file that exists is always a whole copy.
const QString kScratchFileName = QStringLiteral("成績累積データtemp.dat.new");
} // namespace

QString ScoreFileName() { return kScoreFileName; }
QString TempFileName() { return kTempFileName; }

ScorePaths PathsOf(const AppState& app)
{
    ScorePaths p;
    p.shown = app.paths.dataFolder + kScoreFileName;
    p.shownTemp = app.paths.dataFolder + kTempFileName;
    p.main = NativePath(p.shown);
    p.temp = NativePath(app.paths.dataFolder + kTempFileName);
    p.scratch = NativePath(app.paths.dataFolder + kScratchFileName);
    p.folder = NativePath(app.paths.dataFolder);
    if (p.folder.isEmpty())
        p.folder = QStringLiteral(".");
    return p;
}

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

bool Exists(const QString& path)
{
    struct stat st {};
    return ::stat(Native(path).constData(), &st) == 0;
}

// A test that kills a process in the middle of a delete names the step to stop at; the process
// says where it is and waits there to be killed.
void PausePoint(const char* step)
{
    const QByteArray wanted = qgetenv("KETAWAZA_TEST_PAUSE_AT");
    if (wanted.isEmpty() || wanted != step)
        return;
    std::fprintf(stdout, "paused at %s\n", step);
    std::fflush(stdout);
    for (int i = 0; i < 600; ++i)
        ::usleep(100000);
}

int FailPoint(const char* step)
{
    const QByteArray wanted = qgetenv("KETAWAZA_TEST_FAIL_AT");
    return !wanted.isEmpty() && wanted == step ? EIO : 0;
}

// Opens a data file, regular files only; -1 with errno set on failure.
int OpenRetrying(const QString& path, int flags)
{
    const int fd = OpenDataFile(path, flags);
    if (fd < 0) {
        errno = -fd;
        return -1;
    }
    return fd;
}

// Returns 0 or an errno; a write that makes no progress counts as a full disk.
int WriteAll(int fd, const char* data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, static_cast<size_t>(size), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= n;
        offset += n;
    }
    return 0;
}

// Reads up to `size` bytes; stops early only at the end of the file. Returns the count or -errno.
qint64 ReadAll(int fd, char* data, qint64 size, qint64 offset)
{
    qint64 done = 0;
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

int SyncFd(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int TruncateFd(int fd, qint64 length)
{
    while (::ftruncate(fd, length) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

qint64 FileSize(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return -errno;
    return st.st_size;
}

// A rename or removal is only durable once the folder itself is on disk.
int SyncFolder(const QString& folder)
{
    int fd;
    do {
        fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    const int err = SyncFd(fd);
    ::close(fd);
    return err;
}

int RemoveFile(const QString& path)
{
    if (::unlink(Native(path).constData()) != 0 && errno != ENOENT)
        return errno;
    return 0;
}

// Copies `length` bytes from the start of `from` to the start of `to`, and `pauseStep` is offered
// after the first chunk. Returns 0 or an errno.
int CopyBytes(int from, int to, qint64 length, const char* pauseStep)
{
    QByteArray buffer(static_cast<qsizetype>(std::min(length, kChunkBytes)), Qt::Uninitialized);
    for (qint64 offset = 0; offset < length;) {
        const qint64 want = std::min(kChunkBytes, length - offset);
        const qint64 got = ReadAll(from, buffer.data(), want, offset);
        if (got < 0)
            return static_cast<int>(-got);
        if (got < want)
            return EIO;  // the source was shortened under us
        if (const int err = WriteAll(to, buffer.constData(), got, offset); err != 0)
            return err;
        offset += got;
        if (pauseStep)
            PausePoint(pauseStep);
    }
    return 0;
}

QString OpenError(const ScorePaths& p, int err)
{
    return QStringLiteral("成績ファイル\n%1\nを開けません（%2）。").arg(p.shown, OsErrorText(err));
}

QString ReadError(const ScorePaths& p, int err)
{
    return QStringLiteral("成績ファイル\n%1\nを読めません（%2）。").arg(p.shown, OsErrorText(err));
}

QString WriteError(const ScorePaths& p, int err)
{
    return QStringLiteral("成績ファイル\n%1\nに書き込めません（%2）。").arg(p.shown, OsErrorText(err));
}

} // namespace scoreio
