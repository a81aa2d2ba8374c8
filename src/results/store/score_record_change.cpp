/*
 * Changes one record of the score file only when it still holds the exact 44 bytes the caller
 * passes as `seen`. Each change runs under the whole-file lock of WithLockedScoreFile: it rereads
 * record n, compares it, then rewrites or deletes, and runs the optional `after` while still
 * locked. A mismatch yields Stale and a message asking for a reload. ReadScoreRecordBytes reads
 * record bytes under the same lock.
 */
#include "results/store/score_record_change.h"

#include "platform/data_file.h"
#include "platform/system_error_text.h"
#include "results/store/score_file.h"
#include "results/store/score_file_locked.h"

#include <cerrno>

namespace {

QString Shown(const AppState& app) { return ScoreFilePath(app); }

// Reads the 44 bytes of record n from `fd`; an empty array when the file holds no record n.
Result<QByteArray> RecordAt(int fd, int n, const QString& shown)
{
    const qint64 length = FileLength(fd);
    if (length < 0)
        return Result<QByteArray>::Failure(
            QStringLiteral("成績ファイル\n%1\nを読めません（%2）。").arg(shown, OsErrorText(int(-length))));
    // A number past the end gives an empty array rather than a failure: a 100-byte file holds 2
    // records, so n = 3 is empty.
    if (n < 1 || n > length / kScoreRecordSize)
        return QByteArray();
    QByteArray bytes(kScoreRecordSize, Qt::Uninitialized);
    // A short read of zero or more bytes is reported as EIO, since no errno came with it.
    const qint64 got = ReadAt(fd, bytes.data(), kScoreRecordSize, qint64(n - 1) * kScoreRecordSize);
    // Fewer bytes than a record: the file was cut since its length was taken.
    if (got < kScoreRecordSize)
        return Result<QByteArray>::Failure(QStringLiteral("成績ファイル\n%1\nを読めません（%2）。")
                                               .arg(shown, OsErrorText(got < 0 ? int(-got) : EIO)));
    return bytes;
}

QString StaleText(int n)
{
    return QStringLiteral("レコード %1 は、一覧を読んだあとでほかのパソコンから変更されたか、"
                          "前のレコードが消去されて番号が変わりました。\n何も書き込んでいません。"
                          "一覧を読み直しますので、もう一度選んでください。")
        .arg(n);
}

// The common frame of both changes: the lock, the comparison, the change and then `after`.
RecordChange ChangeIfUnchanged(const AppState& app, int n, const QByteArray& seen,
                               const std::function<Status(int fd)>& change, const WhileLocked& after)
{
    RecordChange result;
    const Status locked = WithLockedScoreFile(app, [&](int fd) -> Status {
        const auto onDisk = RecordAt(fd, n, Shown(app));
        if (!onDisk.ok())
            return Status::Failure(onDisk.error());
        // An empty `seen` or a record that is no longer there fails the size check. A delete
        // elsewhere renumbers the records, so record n then holds other bytes and also counts as
        // stale.
        if (seen.size() != kScoreRecordSize || onDisk.value() != seen) {
            result.outcome = RecordChange::Stale;
            return Status::Failure(StaleText(n));
        }
        if (Status s = change(fd); !s.ok())
            return s;
        // Done is set only once the change succeeded, so a failing `after` still leaves Done and
        // its text becomes a warning.
        result.outcome = RecordChange::Done;
        if (after)
            return after();
        return {};
    });
    // After a done change the text is a warning: the change itself is on disk.
    if (!locked.ok())
        result.message = locked.error();
    return result;
}

int WriteRecord(int fd, const QByteArray& bytes, qint64 offset)
{
    // The sync puts the rewrite on disk before the lock is released; the result is 0 or an errno.
    if (const int err = WriteAt(fd, bytes.constData(), bytes.size(), offset); err != 0)
        return err;
    return SyncFile(fd);
}

} // namespace

RecordChange RewriteScoreRecordIfUnchanged(const AppState& app, int n, const QByteArray& seen,
                                           const ScoreRecord& replacement, const WhileLocked& after)
{
    const QByteArray bytes = EncodeScoreRecord(replacement);
    return ChangeIfUnchanged(
        app, n, seen,
        [&](int fd) -> Status {
            // Record n starts at (n - 1) × 44, so n = 3 is written at byte 88.
            if (const int err = WriteRecord(fd, bytes, qint64(n - 1) * kScoreRecordSize); err != 0)
                return Status::Failure(QStringLiteral("成績ファイル\n%1\nに書き込めません（%2）。")
                                           .arg(Shown(app), OsErrorText(err)));
            return {};
        },
        after);
}

RecordChange DeleteScoreRecordIfUnchanged(const AppState& app, int n, const QByteArray& seen,
                                          const WhileLocked& after)
{
    // The delete reuses the descriptor already locked here, so the comparison and the shift happen
    // under one lock.
    return ChangeIfUnchanged(app, n, seen, [&](int fd) { return DeleteLockedScoreRecord(app, fd, n); }, after);
}

Result<QByteArray> ReadScoreRecordBytes(const AppState& app, int n)
{
    QByteArray bytes;
    const Status read = WithLockedScoreFile(app, [&](int fd) -> Status {
        const auto r = RecordAt(fd, n, Shown(app));
        if (!r.ok())
            return Status::Failure(r.error());
        bytes = r.value();
        return {};
    });
    if (!read.ok())
        return Result<QByteArray>::Failure(read.error());
    // RecordAt returns either 44 bytes or an empty array, so empty means n is not a record.
    if (bytes.isEmpty())
        return Result<QByteArray>::Failure(
            QStringLiteral("成績ファイル\n%1\nにレコード %2 はありません。").arg(Shown(app)).arg(n));
    return bytes;
}

Result<int> ScoreRecordCount(const AppState& app)
{
    const auto length = ScoreFileLength(app);
    if (!length.ok())
        return Result<int>::Failure(length.error());
    // A trailing partial record is not counted: 100 bytes give 2 records.
    return static_cast<int>(length.value() / kScoreRecordSize);
}
