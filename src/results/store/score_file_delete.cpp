#include "results/store/score_file.h"
#include "results/store/score_file_locked.h"

#include "platform/data_file.h"
#include "results/store/score_file_io.h"
#include "results/store/score_temp_restore.h"
#include "startup/app_state.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>

// The crash-safe delete: a complete copy stays on disk until the shortened file is, and the next
// operation on any PC puts the file back from a copy that a crash left behind.

using namespace scoreio;

Status DeleteScoreRecord(AppState& app, int n)
{
    const ScorePaths p = PathsOf(app);
    if (!PathExists(p.main) && !PathExists(p.temp))
        return {};
    return WithLockedScoreFile(app, [&](int fd) { return DeleteLockedScoreRecord(app, fd, n); });
}

Status DeleteLockedScoreRecord(const AppState& app, int fd, int n)
{
    const ScorePaths p = PathsOf(app);
    const qint64 length = FileLength(fd);
    if (length < 0)
        return Status::Failure(ReadError(p, static_cast<int>(-length)));
    const qint64 count = length / kScoreRecordSize;
    if (n < 1 || n > count)
        return {};
    const qint64 wholeLength = count * kScoreRecordSize;

    // 1. A complete copy on disk.
    if (Status copied = MakeSafetyCopy(fd, wholeLength, p); !copied.ok())
        return copied;
    PausePoint("copied");

    // 2. Shift the later records down by one in place, then cut the file and put it on disk. The
    // file keeps its identity, so a process waiting for its lock appends to the shortened file.
    int err = 0;
    {
        QByteArray buffer(static_cast<qsizetype>(std::min(kChunkBytes, std::max<qint64>(wholeLength, 1))),
                          Qt::Uninitialized);
        for (qint64 from = qint64(n) * kScoreRecordSize; err == 0 && from < wholeLength;) {
            const qint64 want = std::min(kChunkBytes, wholeLength - from);
            const qint64 got = ReadAt(fd, buffer.data(), want, from);
            if (got < 0)
                err = static_cast<int>(-got);
            else if (got < want)
                err = EIO;
            else
                err = WriteAt(fd, buffer.constData(), got, from - kScoreRecordSize);
            from += want;
            PausePoint("shifting");
            if (err == 0)
                err = FailPoint("shifting");
        }
    }
    if (err == 0)
        err = TruncateFile(fd, wholeLength - kScoreRecordSize);
    PausePoint("truncated");
    if (err == 0)
        err = SyncFile(fd);
    if (err != 0) {
        const Status restored = RestoreFromTempCopy(fd, p);
        return Status::Failure(WriteError(p, err) +
                               (restored.ok() ? QStringLiteral("\nレコードは消去していません。") : QStringLiteral("\n") + restored.error()));
    }
    PausePoint("synced");

    // 3. The change is on disk: the copy can go.
    if ((err = DiscardCopy(p)) != 0)
        return Status::Failure(WriteError(p, err));
    return {};
}
