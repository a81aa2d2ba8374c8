#include "results/store/score_spool.h"

#include "common/text_file.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"
#include "platform/system_error_text.h"
#include "results/store/score_codec.h"
#include "results/store/score_temp_restore.h"
#include "results/store/score_types.h"
#include "results/store/spool_check.h"
#include "platform/clock.h"
#include "startup/app_state.h"
#include "startup/fatal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cerrno>

using namespace scoreio;

namespace {

const QString kSpoolFileName = QStringLiteral("未送信成績.dat");

// One open, locked spool file and the whole records it holds.
struct OpenSpool {
    QString path;
    LockedFile file;
    QByteArray records;    // the records that can be runs
    QByteArray rejected;   // the rest, and a trailing part of a record
    int rejectedRecords = 0;
    int tornBytes = 0;
};

QDate TodayOf(const AppState& app) { return app.clock ? app.clock->Today() : QDate::currentDate(); }

double WhenMade(const char* record)
{
    const double date = std::bit_cast<double>(qFromLittleEndian<quint64>(record));
    const double clock = std::bit_cast<double>(qFromLittleEndian<quint64>(record + 8));
    return date + clock;
}

// How long a spool's lock is waited for while the score file's lock is held. A spool is locked only
// for the few writes of one record; one held longer is left for the next time.
constexpr int kSpoolLockWaitMs = 2000;

// Opens each spool that exists, locked, and sorts what it holds: the records that can be runs, and
// the rest with a trailing part of a record (a write cut short).
std::vector<OpenSpool> OpenSpools(const AppState& app, QString& error)
{
    const QDate today = TodayOf(app);
    std::vector<OpenSpool> spools;
    for (const QString& path : SpoolFilePaths(app)) {
        if (!PathExists(path))
            continue;
        OpenSpool spool;
        spool.path = path;
        if (const int err = spool.file.OpenWithin(path, false, kSpoolLockWaitMs); err != 0) {
            error += QStringLiteral("\n%1 を開けません（%2）。").arg(path, OsErrorText(err));
            continue;
        }
        const qint64 length = FileLength(spool.file.fd());
        if (length < 0) {
            error += QStringLiteral("\n%1 を読めません（%2）。").arg(path, OsErrorText(static_cast<int>(-length)));
            continue;
        }
        QByteArray bytes(static_cast<qsizetype>(length), Qt::Uninitialized);
        const qint64 got = ReadAt(spool.file.fd(), bytes.data(), length, 0);
        if (got != length) {
            error += QStringLiteral("\n%1 を読めません（%2）。").arg(path, OsErrorText(got < 0 ? static_cast<int>(-got) : EIO));
            continue;
        }
        SortedSpool sorted = SortSpooledBytes(bytes, today);
        spool.records = std::move(sorted.runs);
        spool.rejected = std::move(sorted.rejected);
        spool.rejectedRecords = sorted.rejectedRecords;
        spool.tornBytes = sorted.tornBytes;
        spools.push_back(std::move(spool));
    }
    return spools;
}

// The first free name "未送信成績_yyyyMMdd_HHmmss[_n].dat" beside the spool.
QString AsideName(const QString& spoolPath, const QDateTime& now)
{
    const QString stem = spoolPath.left(spoolPath.size() - 4) + now.toString(QStringLiteral("_yyyyMMdd_HHmmss"));
    QString name = stem + QStringLiteral(".dat");
    for (int n = 2; PathExists(name) && n < 1000; ++n)
        name = stem + QStringLiteral("_%1.dat").arg(n);
    return name;
}

// Keeps what a spool held that cannot be a run in a file of its own, on disk; returns its name, or
// an empty text with `err` set.
QString SetAside(const OpenSpool& spool, const QDateTime& now, int& err)
{
    const QString name = AsideName(spool.path, now);
    const int fd = OpenDataFile(name, OpenFlag::Write | OpenFlag::Create | OpenFlag::Exclusive);
    if (fd < 0) {
        err = -fd;
        return {};
    }
    err = WriteAt(fd, spool.rejected.constData(), spool.rejected.size(), 0);
    if (err == 0)
        err = SyncFile(fd);
    CloseFile(fd);
    if (err == 0)
        err = SyncFolder(QFileInfo(spool.path).absolutePath());
    if (err != 0) {
        RemoveFile(name);
        return {};
    }
    return name;
}

// The records of `wanted` that the score file already holds (an earlier move that stopped after
// writing them). A record carries its pupil, level, time and the second it was made, so two runs
// never share all 44 bytes.
Result<QSet<QByteArray>> AlreadyStored(int mainFd, const QSet<QByteArray>& wanted, const ScorePaths& p)
{
    QSet<QByteArray> found;
    const qint64 length = FileLength(mainFd);
    if (length < 0)
        return Result<QSet<QByteArray>>::Failure(ReadError(p, static_cast<int>(-length)));
    const qint64 whole = length / kScoreRecordSize * kScoreRecordSize;
    QByteArray chunk(static_cast<qsizetype>(std::min(kChunkBytes, std::max<qint64>(whole, 1))), Qt::Uninitialized);
    for (qint64 at = 0; at < whole && found.size() < wanted.size();) {
        const qint64 want = std::min(kChunkBytes, whole - at);
        const qint64 got = ReadAt(mainFd, chunk.data(), want, at);
        if (got < 0)
            return Result<QSet<QByteArray>>::Failure(ReadError(p, static_cast<int>(-got)));
        for (qint64 i = 0; i + kScoreRecordSize <= got; i += kScoreRecordSize) {
            const QByteArray record(chunk.constData() + i, kScoreRecordSize);
            if (wanted.contains(record))
                found.insert(record);
        }
        if (got < want)
            break;
        at += want;
    }
    return found;
}

QString FolderKey(const QString& appFolder)
{
    const QString folder = QDir::cleanPath(QFileInfo(NativePath(appFolder)).absoluteFilePath());
    return QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// Appends one record to a spool file and puts it on disk. Returns 0 or an errno.
int WriteToSpool(const QString& path, const QByteArray& record)
{
    const bool existed = PathExists(path);
    LockedFile file;
    if (const int err = file.Open(path, true); err != 0)
        return err;
    const qint64 length = FileLength(file.fd());
    if (length < 0)
        return static_cast<int>(-length);
    const qint64 position = length / kScoreRecordSize * kScoreRecordSize;
    int err = WriteAt(file.fd(), record.constData(), record.size(), position);
    if (err == 0)
        err = SyncFile(file.fd());
    if (err == 0 && !existed)
        err = SyncFolder(QFileInfo(path).absolutePath());
    if (err != 0 && TruncateFile(file.fd(), position) == 0)
        SyncFile(file.fd());
    return err;
}

// Said to the teacher once: what was not added, and where it is.
QString RejectedNotice(const OpenSpool& spool, const QString& aside, int err)
{
    QString what;
    if (spool.rejectedRecords > 0)
        what = QStringLiteral("成績の記録としてありえない %1 件").arg(spool.rejectedRecords);
    if (spool.tornBytes > 0)
        what += (what.isEmpty() ? QString() : QStringLiteral("と")) + QStringLiteral("途中で切れた記録（%1 バイト）").arg(spool.tornBytes);
    const QString head = QStringLiteral("先生へ：このパソコンに残した記録\n%1\nのうち、%2 は成績ファイルに入れていません。").arg(spool.path, what);
    if (aside.isEmpty())
        return head + QStringLiteral("\n別のファイルに移せなかったので、そのまま残してあります（%1）。手で確かめてください。").arg(OsErrorText(err));
    return head + QStringLiteral("\nそのまま\n%1\nとして残してあります。ほかの記録は成績ファイルに入れました。").arg(QFileInfo(aside).fileName());
}

} // namespace

QStringList SpoolFilePaths(const AppState& app)
{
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
    for (const QString& path : paths) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        const int err = WriteToSpool(path, record);
        if (err == 0)
            return {};
        errors += QStringLiteral("\n%1 に書き込めません（%2）。").arg(path, OsErrorText(err));
    }
    return Status::Failure(QStringLiteral("このパソコンにも記録を残せませんでした。") + errors);
}

int SpooledRecordCount(const AppState& app)
{
    qint64 count = 0;
    for (const QString& path : SpoolFilePaths(app)) {
        QFile file;
        if (!OpenDataFile(file, path, QIODevice::ReadOnly).isEmpty() || file.size() < kScoreRecordSize)
            continue;
        // What the merge would not take is not waiting to be sent.
        count += SortSpooledBytes(file.readAll(), TodayOf(app)).runs.size() / kScoreRecordSize;
    }
    return static_cast<int>(count);
}

void AddSpooledRecords(const AppState& app, QByteArray& recent, int window)
{
    if (SpooledRecordCount(app) == 0)
        return;
    QByteArray waiting;
    for (const QString& path : SpoolFilePaths(app)) {
        QFile file;
        if (!OpenDataFile(file, path, QIODevice::ReadOnly).isEmpty())
            continue;
        // Only what the merge would take counts.
        waiting += SortSpooledBytes(file.readAll(), TodayOf(app)).runs;
    }
    std::vector<QByteArray> records;
    for (qsizetype at = 0; at < waiting.size(); at += kScoreRecordSize)
        records.push_back(waiting.mid(at, kScoreRecordSize));
    std::stable_sort(records.begin(), records.end(),
                     [](const QByteArray& a, const QByteArray& b) { return WhenMade(a.constData()) < WhenMade(b.constData()); });
    QSet<QByteArray> seen(records.begin(), records.end());
    QSet<QByteArray> present;
    for (qsizetype at = 0; at + kScoreRecordSize <= recent.size(); at += kScoreRecordSize) {
        const QByteArray record = recent.mid(at, kScoreRecordSize);
        if (seen.contains(record))
            present.insert(record);
    }
    for (const QByteArray& r : records) {
        if (present.contains(r))
            continue;
        present.insert(r);
        recent += r;
    }
    const qint64 keep = qint64(std::max(window, 0)) * kScoreRecordSize;
    if (recent.size() > keep)
        recent.remove(0, recent.size() - keep);
}

Result<int> MergeSpoolLocked(const AppState& app, int mainFd, const ScorePaths& p, QString& notice)
{
    using R = Result<int>;
    QString errors;
    std::vector<OpenSpool> spools = OpenSpools(app, errors);
    std::vector<QByteArray> records;
    bool anyRejected = false;
    for (const OpenSpool& spool : spools) {
        for (qsizetype at = 0; at < spool.records.size(); at += kScoreRecordSize)
            records.push_back(spool.records.mid(at, kScoreRecordSize));
        anyRejected = anyRejected || !spool.rejected.isEmpty();
    }
    if (records.empty() && !anyRejected)
        return errors.isEmpty() ? R(0) : R::Failure(QStringLiteral("このパソコンに残した記録を読めません。") + errors);

    // In the order the runs were made, whichever spool holds them; each run once.
    std::stable_sort(records.begin(), records.end(),
                     [](const QByteArray& a, const QByteArray& b) { return WhenMade(a.constData()) < WhenMade(b.constData()); });
    QSet<QByteArray> wanted(records.begin(), records.end());
    const auto stored = AlreadyStored(mainFd, wanted, p);
    if (!stored.ok())
        return R::Failure(stored.error());
    QByteArray missing;
    QSet<QByteArray> taken = stored.value();
    for (const QByteArray& r : records) {
        if (taken.contains(r))
            continue;
        taken.insert(r);
        missing += r;
    }

    const qint64 length = FileLength(mainFd);
    if (length < 0)
        return R::Failure(ReadError(p, static_cast<int>(-length)));
    const qint64 position = length / kScoreRecordSize * kScoreRecordSize;
    PausePoint("merge locked");
    int err = WriteAt(mainFd, missing.constData(), missing.size(), position);
    PausePoint("merge written");
    if (err == 0)
        err = SyncFile(mainFd);
    if (err != 0) {
        // The spool still holds them all; nothing of them may stay half in the score file.
        if (TruncateFile(mainFd, position) == 0)
            SyncFile(mainFd);
        return R::Failure(WriteError(p, err));
    }
    PausePoint("merge synced");

    // Only now, with the score file on disk, may the spool let go of them. What cannot be a run is
    // kept first in a file of its own, and a spool whose rest cannot be kept so stays as it is (the
    // runs in it are in the score file now and are not added again). It is emptied, not removed: a
    // writer waiting for its lock must find the file it will write to.
    const QDateTime now = NowOf(app);
    bool first = true;
    for (OpenSpool& spool : spools) {
        if (!spool.rejected.isEmpty()) {
            int asideErr = 0;
            const QString aside = SetAside(spool, now, asideErr);
            notice += (notice.isEmpty() ? QString() : QStringLiteral("\n\n")) + RejectedNotice(spool, aside, asideErr);
            if (aside.isEmpty())
                continue;
        }
        if (TruncateFile(spool.file.fd(), 0) == 0)
            SyncFile(spool.file.fd());
        if (first)
            PausePoint("spool emptied");
        first = false;
    }
    if (!errors.isEmpty() && missing.isEmpty())
        return R::Failure(QStringLiteral("このパソコンに残した記録を読めません。") + errors);
    return static_cast<int>(missing.size() / kScoreRecordSize);
}

Result<int> MergeSpooledRecords(const AppState& app)
{
    // A spool with no whole record may still hold a torn one, to be set aside.
    bool waiting = false;
    for (const QString& path : SpoolFilePaths(app))
        waiting = waiting || QFileInfo(path).size() > 0;
    if (!waiting)
        return 0;
    const ScorePaths p = PathsOf(app);
    QString notice;
    int merged = 0;
    Status status;
    {
        LockedFile file;
        status = OpenLocked(file, p, true, NowOf(app), notice);
        if (status.ok()) {
            const auto moved = MergeSpoolLocked(app, file.fd(), p, notice);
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
