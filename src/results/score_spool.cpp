/*
 * Keeps score records that could not be appended to the shared score file in spool files on this
 * PC, and later moves them into the score file. A spool lives in the app folder first, or else
 * under the user's data location in a folder keyed to that app folder. AppendOrSpoolScoreRecord
 * writes to a spool only when the append fails. MergeSpooledRecords takes the score file lock,
 * then MergeSpoolLocked locks every spool, writes the records the score file lacks in the order
 * the runs were made, and empties the spools only after the score file is on disk.
 */
#include "results/score_spool.h"

#include "common/text_file.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"
#include "results/score_file.h"
#include "results/score_temp_restore.h"
#include "results/score_types.h"
#include "startup/app_state.h"
#include "startup/fatal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace scoreio;

namespace {

const QString kSpoolFileName = QStringLiteral("未送信成績.dat");

// One open, locked spool file and the whole records it holds.
struct OpenSpool {
    // `file` holds the spool's lock for as long as this struct lives.
    QString path;
    LockedFile file;
    // Always a multiple of kScoreRecordSize bytes.
    QByteArray records;
};

// Reads the record's first two little-endian doubles, the date and the time of day, as one serial;
// for example 45000 + 0.5 gives 45000.5. It is used only to order runs.
double WhenMade(const char* record)
{
    const double date = std::bit_cast<double>(qFromLittleEndian<quint64>(record));
    const double clock = std::bit_cast<double>(qFromLittleEndian<quint64>(record + 8));
    return date + clock;
}

// Opens each spool that exists, locked, with its whole records; a trailing part of a record (a
// write cut short) is not a record.
std::vector<OpenSpool> OpenSpools(const AppState& app, QString& error)
{
    std::vector<OpenSpool> spools;
    for (const QString& path : SpoolFilePaths(app)) {
        if (!Exists(path))
            continue;
        OpenSpool spool;
        spool.path = path;
        // A spool that cannot be opened or read is noted in `error` and skipped, so the readable
        // spools still merge.
        if (const int err = spool.file.Open(path, false); err != 0) {
            error += QStringLiteral("\n%1 を開けません（エラー %2）。").arg(path, OsErrorText(err));
            continue;
        }
        const qint64 length = FileSize(spool.file.fd());
        // For example, 100 bytes give 88, or two records; the 12 trailing bytes are ignored. A
        // failed size read gives 0, so nothing is read.
        const qint64 whole = length < 0 ? 0 : length / kScoreRecordSize * kScoreRecordSize;
        spool.records.resize(whole);
        const qint64 got = ReadAll(spool.file.fd(), spool.records.data(), whole, 0);
        if (got != whole) {
            error += QStringLiteral("\n%1 を読めません。").arg(path);
            continue;
        }
        // Moved into the vector so its lock stays held until the merge has emptied the spool.
        spools.push_back(std::move(spool));
    }
    return spools;
}

// The records of `wanted` that the score file already holds (an earlier move that stopped after
// writing them). A record carries its pupil, level, time and the second it was made, so two runs
// never share all 44 bytes.
Result<QSet<QByteArray>> AlreadyStored(int mainFd, const QSet<QByteArray>& wanted, const ScorePaths& p)
{
    QSet<QByteArray> found;
    const qint64 length = FileSize(mainFd);
    if (length < 0)
        return Result<QSet<QByteArray>>::Failure(ReadError(p, static_cast<int>(-length)));
    const qint64 whole = length / kScoreRecordSize * kScoreRecordSize;
    // At least one byte, so an empty score file still gets a valid buffer.
    QByteArray chunk(static_cast<qsizetype>(std::min(kChunkBytes, std::max<qint64>(whole, 1))), Qt::Uninitialized);
    // The scan stops early once every wanted record has been found.
    for (qint64 at = 0; at < whole && found.size() < wanted.size();) {
        const qint64 want = std::min(kChunkBytes, whole - at);
        const qint64 got = ReadAll(mainFd, chunk.data(), want, at);
        if (got < 0)
            return Result<QSet<QByteArray>>::Failure(ReadError(p, static_cast<int>(-got)));
        for (qint64 i = 0; i + kScoreRecordSize <= got; i += kScoreRecordSize) {
            const QByteArray record(chunk.constData() + i, kScoreRecordSize);
            if (wanted.contains(record))
                found.insert(record);
        }
        // A short read means the file ended sooner than its size said, so scanning stops there.
        if (got < want)
            break;
        at += want;
    }
    return found;
}

QString FolderKey(const QString& appFolder)
{
    // The absolute, cleaned path is hashed, so each app folder gets its own local spool folder,
    // named by the first 16 hex digits of its SHA-1.
    const QString folder = QDir::cleanPath(QFileInfo(NativePath(appFolder)).absoluteFilePath());
    return QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// Appends one record to a spool file and puts it on disk. Returns 0 or an errno.
int WriteToSpool(const QString& path, const QByteArray& record)
{
    // Checked before opening, because a file created here also needs its folder synced before its
    // name is on disk.
    const bool existed = Exists(path);
    LockedFile file;
    if (const int err = file.Open(path, true); err != 0)
        return err;
    const qint64 length = FileSize(file.fd());
    if (length < 0)
        return static_cast<int>(-length);
    // The record goes after the last whole record, writing over any cut-short tail; a length of
    // 100 puts it at 88.
    const qint64 position = length / kScoreRecordSize * kScoreRecordSize;
    int err = WriteAll(file.fd(), record.constData(), record.size(), position);
    if (err == 0)
        err = SyncFd(file.fd());
    if (err == 0 && !existed)
        err = SyncFolder(QFileInfo(path).absolutePath());
    // On any failure the file is cut back to `position`, so no part of this record stays behind.
    if (err != 0 && TruncateFd(file.fd(), position) == 0)
        SyncFd(file.fd());
    return err;
}

} // namespace

QStringList SpoolFilePaths(const AppState& app)
{
    // Without an app folder there is nowhere to spool, and SpoolScoreRecord fails.
    if (app.paths.appFolder.isEmpty())
        return {};
    QStringList paths{NativePath(app.paths.appFolder + kSpoolFileName)};
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!local.isEmpty())
        paths.append(local + QStringLiteral("/ketawaza/") + FolderKey(app.paths.appFolder) + QLatin1Char('/') + kSpoolFileName);
    return paths;
}

Status SpoolScoreRecord(const AppState& app, const QByteArray& record)
{
    const QStringList paths = SpoolFilePaths(app);
    if (paths.isEmpty())
        return Status::Failure(QStringLiteral("このパソコンに記録を残す場所がありません。"));
    QString errors;
    // The first spool that takes the record ends the loop, so each record is kept in one spool
    // only.
    for (const QString& path : paths) {
        // A failure here is not checked; it shows up as the error from WriteToSpool.
        QDir().mkpath(QFileInfo(path).absolutePath());
        const int err = WriteToSpool(path, record);
        if (err == 0)
            return {};
        errors += QStringLiteral("\n%1 に書き込めません（エラー %2）。").arg(path, OsErrorText(err));
    }
    return Status::Failure(QStringLiteral("このパソコンにも記録を残せませんでした。") + errors);
}

int SpooledRecordCount(const AppState& app)
{
    qint64 count = 0;
    for (const QString& path : SpoolFilePaths(app)) {
        // Only whole records count, and a spool that cannot be opened counts none.
        const int fd = OpenDataFile(path, O_RDONLY);
        if (fd < 0)
            continue;
        const qint64 length = FileSize(fd);
        ::close(fd);
        if (length > 0)
            count += length / kScoreRecordSize;
    }
    return static_cast<int>(count);
}

Result<int> MergeSpoolLocked(const AppState& app, int mainFd, const ScorePaths& p)
{
    using R = Result<int>;
    QString errors;
    std::vector<OpenSpool> spools = OpenSpools(app, errors);
    std::vector<QByteArray> records;
    for (const OpenSpool& spool : spools)
        for (qsizetype at = 0; at < spool.records.size(); at += kScoreRecordSize)
            records.push_back(spool.records.mid(at, kScoreRecordSize));
    // With no records, the result is 0 unless some spool could not be read.
    if (records.empty())
        return errors.isEmpty() ? R(0) : R::Failure(QStringLiteral("このパソコンに残した記録を読めません。") + errors);

    // In the order the runs were made, whichever spool holds them; each run once.
    std::stable_sort(records.begin(), records.end(),
                     [](const QByteArray& a, const QByteArray& b) { return WhenMade(a.constData()) < WhenMade(b.constData()); });
    QSet<QByteArray> wanted(records.begin(), records.end());
    // These records were already written by an earlier merge that stopped before it emptied the
    // spools.
    const auto stored = AlreadyStored(mainFd, wanted, p);
    if (!stored.ok())
        return R::Failure(stored.error());
    QByteArray missing;
    // Starting from the stored set and adding each record as it is taken means a record held by
    // both spools is written once.
    QSet<QByteArray> taken = stored.value();
    for (const QByteArray& r : records) {
        if (taken.contains(r))
            continue;
        taken.insert(r);
        missing += r;
    }

    const qint64 length = FileSize(mainFd);
    if (length < 0)
        return R::Failure(ReadError(p, static_cast<int>(-length)));
    // Writing from the last whole-record boundary overwrites a cut-short tail instead of shifting
    // every later record.
    const qint64 position = length / kScoreRecordSize * kScoreRecordSize;
    // These pause points let a test kill the process at each step of the merge.
    PausePoint("merge locked");
    int err = WriteAll(mainFd, missing.constData(), missing.size(), position);
    PausePoint("merge written");
    if (err == 0)
        err = SyncFd(mainFd);
    if (err != 0) {
        // The spool still holds them all; nothing of them may stay half in the score file.
        if (TruncateFd(mainFd, position) == 0)
            SyncFd(mainFd);
        return R::Failure(WriteError(p, err));
    }
    PausePoint("merge synced");

    // Only now, with the score file on disk, may the spool let go of them. It is emptied, not
    // removed: a writer waiting for its lock must find the file it will write to.
    bool first = true;
    // A failed truncate is not reported. The next merge finds those records already in the score
    // file and skips them.
    for (OpenSpool& spool : spools) {
        if (TruncateFd(spool.file.fd(), 0) == 0)
            SyncFd(spool.file.fd());
        if (first)
            PausePoint("spool emptied");
        first = false;
    }
    // Counts only the records written now, not those already stored.
    return static_cast<int>(missing.size() / kScoreRecordSize);
}

Result<int> MergeSpooledRecords(const AppState& app)
{
    // When nothing is spooled, the score file is never opened or locked.
    if (SpooledRecordCount(app) == 0)
        return 0;
    const ScorePaths p = PathsOf(app);
    QString notice;
    int merged = 0;
    Status status;
    {
        LockedFile file;
        status = OpenLocked(file, p, true, NowOf(app), notice);
        if (status.ok()) {
            const auto moved = MergeSpoolLocked(app, file.fd(), p);
            if (moved.ok())
                merged = moved.value();
            else
                status = Status::Failure(moved.error());
        }
    }
    ShowNoticeOnce(app, notice);
    if (!status.ok())
        return Result<int>::Failure(status.error());
    return merged;
}

Status AppendOrSpoolScoreRecord(AppState& app, bool& spooled)
{
    spooled = false;
    // AppendScoreRecord must leave this run's record in workBuffer even when it fails, because
    // that buffer is what gets spooled.
    const Status appended = AppendScoreRecord(app);
    if (appended.ok())
        return appended;
    const Status kept = SpoolScoreRecord(app, EncodeScoreRecord(app.scores.workBuffer));
    // Both messages are joined, so the user sees why the append failed and why spooling failed.
    if (!kept.ok())
        return Status::Failure(appended.error() + QLatin1Char('\n') + kept.error());
    // Tells the caller the run is kept only on this PC until a merge moves it.
    spooled = true;
    return {};
}
