#include "results/score_file.h"
#include "results/score_file_locked.h"

#include "common/cp932.h"
#include "common/date_serial.h"
#include "common/text_file.h"
#include "platform/clock.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"
#include "results/score_file_io.h"
#include "results/score_spool.h"
#include "results/score_temp_restore.h"
#include "startup/app_state.h"
#include "startup/fatal.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace scoreio;

namespace {

constexpr std::int32_t kNoTime = 99999;
// The last day of the year 9999; a date beyond it only comes from a damaged record.
constexpr double kLastSerial = 2958465.0;


// Declared before the locked file, so that a notice for the teacher comes after the lock is
// released: a message waiting for a click must not hold up the other PCs.
struct TellAfterwards {
    explicit TellAfterwards(const AppState& a) : app(a) {}
    TellAfterwards(const TellAfterwards&) = delete;
    TellAfterwards& operator=(const TellAfterwards&) = delete;
    ~TellAfterwards() { ShowNoticeOnce(app, text); }
    const AppState& app;
    QString text;
};

void PutText(char* dest, const QByteArray& text, char pad)
{
    const qsizetype n = std::min<qsizetype>(text.size(), 5);
    std::memcpy(dest, text.constData(), static_cast<size_t>(n));
    std::memset(dest + n, pad, static_cast<size_t>(5 - n));
}

// The school code as five CP932 bytes; a character the code page cannot hold becomes "?" rather
// than losing the run's record.
QByteArray SchoolCodeBytes(const QString& code)
{
    auto fixed = EncodeCp932Fixed(code, 5);
    if (fixed.ok())
        return fixed.value();
    QString cleaned;
    for (const char32_t c : code.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        cleaned += EncodeCp932(one).ok() ? one : QStringLiteral("?");
    }
    auto again = EncodeCp932Fixed(cleaned, 5);
    return again.ok() ? again.value() : QByteArray(5, ' ');
}

// The `window` most recent records of the file at `path` as bytes, whole records only (the file may
// have been shortened by a delete on another PC since its length was taken). A missing file reads
// as no records.
Result<QByteArray> ReadRecentBytes(const QString& path, int window)
{
    using R = Result<QByteArray>;
    const int fd = OpenRetrying(NativePath(path), O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT)
            return QByteArray();
        return R::Failure(QStringLiteral("成績ファイル\n%1\nを開けません（エラー %2）。").arg(path, OsErrorText(errno)));
    }
    const qint64 length = FileSize(fd);
    if (length < 0) {
        ::close(fd);
        return R::Failure(QStringLiteral("成績ファイル\n%1\nを読めません（エラー %2）。")
                              .arg(path, OsErrorText(static_cast<int>(-length))));
    }
    const qint64 count = length / kScoreRecordSize;
    const qint64 first = std::max<qint64>(0, count - std::max(window, 0));
    QByteArray bytes((count - first) * kScoreRecordSize, Qt::Uninitialized);
    const qint64 got = ReadAll(fd, bytes.data(), bytes.size(), first * kScoreRecordSize);
    ::close(fd);
    if (got < 0)
        return R::Failure(QStringLiteral("成績ファイル\n%1\nを読めません（エラー %2）。")
                              .arg(path, OsErrorText(static_cast<int>(-got))));
    bytes.truncate(got / kScoreRecordSize * kScoreRecordSize);
    return bytes;
}

} // namespace

QString ScoreFilePath(const AppState& app) { return app.paths.dataFolder + ScoreFileName(); }
QString ScoreTempFilePath(const AppState& app) { return app.paths.dataFolder + TempFileName(); }

QByteArray EncodeScoreRecord(const ScoreRecord& record)
{
    QByteArray bytes(kScoreRecordSize, '\0');
    char* p = bytes.data();
    qToLittleEndian<quint64>(std::bit_cast<quint64>(record.playDate), p);
    qToLittleEndian<quint64>(std::bit_cast<quint64>(record.playClock), p + 8);
    qToLittleEndian<qint16>(record.pupilNumber, p + 16);
    qToLittleEndian<qint16>(record.level, p + 18);
    qToLittleEndian<qint32>(record.seconds, p + 20);
    PutText(p + 24, record.schoolCode, ' ');
    PutText(p + 29, record.spareText, ' ');
    PutText(p + 34, record.pointsText, ' ');
    PutText(p + 39, record.reservedText, '\0');
    return bytes;
}

ScoreRecordFields DecodeScoreRecordFields(const char* bytes44)
{
    ScoreRecordFields f;
    f.playDate = std::bit_cast<double>(qFromLittleEndian<quint64>(bytes44));
    f.playClock = std::bit_cast<double>(qFromLittleEndian<quint64>(bytes44 + 8));
    f.pupilNumber = qFromLittleEndian<qint16>(bytes44 + 16);
    f.level = qFromLittleEndian<qint16>(bytes44 + 18);
    f.seconds = qFromLittleEndian<qint32>(bytes44 + 20);
    return f;
}

ScoreRecord DecodeScoreRecord(const char* bytes44)
{
    const ScoreRecordFields f = DecodeScoreRecordFields(bytes44);
    ScoreRecord r;
    r.playDate = f.playDate;
    r.playClock = f.playClock;
    r.pupilNumber = f.pupilNumber;
    r.level = f.level;
    r.seconds = f.seconds;
    r.schoolCode = QByteArray(bytes44 + 24, 5);
    r.spareText = QByteArray(bytes44 + 29, 5);
    r.pointsText = QByteArray(bytes44 + 34, 5);
    r.reservedText = QByteArray(bytes44 + 39, 5);
    return r;
}

Status AppendScoreRecord(AppState& app)
{
    // The record is made first, so that it is at hand for the spool when the file cannot take it.
    ScoreRecord& r = app.scores.workBuffer;
    r.playDate = DateSerial(app.clock->Today());
    // Whole seconds, cut rather than rounded, as Windows installations store the time: a reading of
    // 23:59:59.7 must not come back as 24:00:00.
    r.playClock = ClockSerial(std::floor(app.clock->SecondsSinceMidnight()));
    r.pupilNumber = static_cast<std::int16_t>(app.pupilId);
    r.level = static_cast<std::int16_t>(app.currentLevel);
    r.seconds = app.seconds;
    r.schoolCode = SchoolCodeBytes(app.schoolCode);
    r.spareText = QByteArray(5, ' ');
    r.pointsText = QByteArrayLiteral("0    ");
    const QByteArray bytes = EncodeScoreRecord(r);

    const ScorePaths p = PathsOf(app);
    TellAfterwards notice{app};
    LockedFile file;
    if (Status s = OpenLocked(file, p, true, NowOf(app), notice.text); !s.ok())
        return s;
    // Runs kept on this PC go first, in their order; when they cannot move now they wait for the
    // next time, and this run's record is still appended.
    MergeSpoolLocked(app, file.fd(), p);
    const qint64 length = FileSize(file.fd());
    if (length < 0)
        return Status::Failure(ReadError(p, static_cast<int>(-length)));
    // A partial record left at the end by a failed write elsewhere is overwritten.
    const qint64 position = length / kScoreRecordSize * kScoreRecordSize;


    PausePoint("append locked");
    int err = WriteAll(file.fd(), bytes.constData(), bytes.size(), position);
    PausePoint("append written");
    if (err == 0)
        err = SyncFd(file.fd());
    if (err != 0) {
        // Take back whatever part of the record reached the file, so that no half record stays.
        if (TruncateFd(file.fd(), position) == 0)
            SyncFd(file.fd());
        return Status::Failure(QStringLiteral("成績ファイル\n%1\nに今回の記録を書き込めませんでした（エラー %2）。")
                                   .arg(p.shown, OsErrorText(err)));
    }
    return {};
}

Result<std::vector<ScoreRecordFields>> ReadRecentScoreRecords(const QString& path, int window,
                                                              ScoreRecord* lastRecord)
{
    using R = Result<std::vector<ScoreRecordFields>>;
    const auto read = ReadRecentBytes(path, window);
    if (!read.ok())
        return R::Failure(read.error());
    const QByteArray& bytes = read.value();
    const qint64 records = bytes.size() / kScoreRecordSize;
    std::vector<ScoreRecordFields> rows(static_cast<size_t>(records));
    const char* p = bytes.constData();
    for (qint64 i = 0; i < records; ++i, p += kScoreRecordSize)
        rows[static_cast<size_t>(i)] = DecodeScoreRecordFields(p);
    if (lastRecord && records > 0)
        *lastRecord = DecodeScoreRecord(bytes.constData() + (records - 1) * kScoreRecordSize);
    return rows;
}

Status LoadScoreRecords(AppState& app)
{
    const ScorePaths p = PathsOf(app);
    TellAfterwards notice{app};
    if (Status s = SettleIfCopyLeft(p, NowOf(app), notice.text); !s.ok())
        return s;
    LoadedScores& s = app.scores;
    const auto read = ReadRecentBytes(p.main, kLoadWindow);
    if (!read.ok())
        return Status::Failure(read.error());
    const QByteArray& bytes = read.value();
    const size_t records = size_t(bytes.size() / kScoreRecordSize);
    if (records > 0)
        s.workBuffer = DecodeScoreRecord(bytes.constData() + (records - 1) * kScoreRecordSize);

    // The records are decoded straight into the columns, and each record's pupil and level is
    // looked up once: its entry carries the best time here and the statistics later.
    s.best.Clear();
    s.recDate.resize(records);
    s.recPupil.resize(records);
    s.recLevel.resize(records);
    s.recSeconds.resize(records);
    s.recEntry.resize(records);

    size_t kept = 0;
    double* dates = s.recDate.data();
    std::int16_t* pupils = s.recPupil.data();
    std::int16_t* levels = s.recLevel.data();
    std::int32_t* times = s.recSeconds.data();
    std::int32_t* entries = s.recEntry.data();
    const char* at = bytes.constData();
    // The index slot of a record a few ahead is fetched while this one is handled; a load over many
    // pupils and levels otherwise waits on a cache miss a record.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < records; ++i, at += kScoreRecordSize) {
        if (i + kAhead < records) {
            const char* next = at + kAhead * kScoreRecordSize;
            const int pupil = qFromLittleEndian<qint16>(next + 16);
            const int level = qFromLittleEndian<qint16>(next + 18);
            __builtin_prefetch(s.best.Index().SlotAddress(level * kMaxPupils + pupil));
        }
        const ScoreRecordFields r = DecodeScoreRecordFields(at);
        // Only a damaged file holds these; they must not reach the tables.
        if (!std::isfinite(r.playDate) || r.playDate > kLastSerial + 1.0)
            continue;
        if (r.level < 0 || r.level >= kMaxLevels || r.pupilNumber < 0 || r.pupilNumber >= kMaxPupils)
            continue;
        const std::int32_t entry = s.best.EntryOf(r.level * kMaxPupils + r.pupilNumber);
        std::int32_t& b = s.best.SecondsOf(entry);
        b = std::min(b, r.seconds);
        if (r.playDate < 0.0 || r.pupilNumber == 0 || r.level < 1)
            continue;
        dates[kept] = r.playDate;
        pupils[kept] = r.pupilNumber;
        levels[kept] = r.level;
        times[kept] = r.seconds;
        entries[kept] = entry;
        ++kept;
    }
    s.recDate.resize(kept);
    s.recPupil.resize(kept);
    s.recLevel.resize(kept);
    s.recSeconds.resize(kept);
    s.recEntry.resize(kept);
    s.recordCount = static_cast<int>(kept);

    // The best of each level over pupils 1..1000.
    s.levelBestSeconds.fill(kNoTime);
    const PupilLevelIndex& index = s.best.Index();
    for (std::int32_t entry = 0; entry < index.Size(); ++entry) {
        const std::int32_t key = index.KeyOf(entry);
        const int level = key / kMaxPupils;
        const int pupil = key % kMaxPupils;
        if (level >= 1 && pupil >= 1 && pupil <= 1000)
            s.levelBestSeconds[size_t(level)] = std::min(s.levelBestSeconds[size_t(level)], s.best.SecondsOf(entry));
    }
    return {};
}

Result<std::vector<ScoreRecord>> ReadAllScoreRecords(const AppState& app)
{
    using R = Result<std::vector<ScoreRecord>>;
    const ScorePaths p = PathsOf(app);
    TellAfterwards notice{app};
    if (Status s = SettleIfCopyLeft(p, NowOf(app), notice.text); !s.ok())
        return R::Failure(s.error());
    const int fd = OpenRetrying(p.main, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::vector<ScoreRecord>{};
        return R::Failure(OpenError(p, errno));
    }
    const qint64 length = FileSize(fd);
    QByteArray bytes(std::max<qint64>(length, 0), Qt::Uninitialized);
    const qint64 got = length < 0 ? length : ReadAll(fd, bytes.data(), bytes.size(), 0);
    ::close(fd);
    if (got < 0)
        return R::Failure(ReadError(p, static_cast<int>(-got)));
    std::vector<ScoreRecord> records;
    records.reserve(size_t(got / kScoreRecordSize));
    for (qint64 at = 0; at + kScoreRecordSize <= got; at += kScoreRecordSize)
        records.push_back(DecodeScoreRecord(bytes.constData() + at));
    return records;
}

Status ReadScoreRecord(AppState& app, int n)
{
    const ScorePaths p = PathsOf(app);
    TellAfterwards notice{app};
    if (Status s = SettleIfCopyLeft(p, NowOf(app), notice.text); !s.ok())
        return s;
    const int fd = OpenRetrying(p.main, O_RDONLY);
    if (fd < 0)
        return Status::Failure(OpenError(p, errno));
    char bytes[kScoreRecordSize];
    const qint64 got = n >= 1 ? ReadAll(fd, bytes, kScoreRecordSize, qint64(n - 1) * kScoreRecordSize) : 0;
    ::close(fd);
    if (got < 0)
        return Status::Failure(ReadError(p, static_cast<int>(-got)));
    if (got < kScoreRecordSize)
        return Status::Failure(QStringLiteral("成績ファイル\n%1\nにレコード %2 はありません。").arg(p.shown).arg(n));
    app.scores.workBuffer = DecodeScoreRecord(bytes);
    return {};
}

Status WithLockedScoreFile(const AppState& app, const std::function<Status(int fd)>& work)
{
    TellAfterwards notice{app};
    LockedFile file;
    if (Status s = OpenLocked(file, PathsOf(app), false, NowOf(app), notice.text); !s.ok())
        return s;
    return work(file.fd());
}

Status RewriteScoreRecord(AppState& app, int n)
{
    return WithLockedScoreFile(app, [&](int fd) {
        const ScorePaths p = PathsOf(app);
        const qint64 length = FileSize(fd);
        if (length < 0)
            return Status::Failure(ReadError(p, static_cast<int>(-length)));
        if (n < 1 || n > length / kScoreRecordSize)
            return Status::Failure(QStringLiteral("成績ファイル\n%1\nにレコード %2 はありません。").arg(p.shown).arg(n));
        const QByteArray bytes = EncodeScoreRecord(app.scores.workBuffer);
        int err = WriteAll(fd, bytes.constData(), bytes.size(), qint64(n - 1) * kScoreRecordSize);
        if (err == 0)
            err = SyncFd(fd);
        return err == 0 ? Status() : Status::Failure(WriteError(p, err));
    });
}

Status DeleteScoreRecord(AppState& app, int n)
{
    const ScorePaths p = PathsOf(app);
    if (!Exists(p.main) && !Exists(p.temp))
        return {};
    return WithLockedScoreFile(app, [&](int fd) { return DeleteLockedScoreRecord(app, fd, n); });
}

Status DeleteLockedScoreRecord(const AppState& app, int fd, int n)
{
    const ScorePaths p = PathsOf(app);
    const qint64 length = FileSize(fd);
    if (length < 0)
        return Status::Failure(ReadError(p, static_cast<int>(-length)));
    const qint64 count = length / kScoreRecordSize;
    if (n < 1 || n > count)
        return {};
    const qint64 wholeLength = count * kScoreRecordSize;

    // 1. A complete copy on disk, under its final name only once it is whole.
    {
        const int copyFd = OpenRetrying(p.scratch, O_WRONLY | O_CREAT | O_TRUNC);
        if (copyFd < 0)
            return Status::Failure(QStringLiteral("成績ファイルの控え\n%1\nを作れません（エラー %2）。レコードは消去していません。")
                                       .arg(p.scratch, OsErrorText(errno)));
        int err = CopyBytes(fd, copyFd, wholeLength, "copying");
        if (err == 0)
            err = SyncFd(copyFd);
        ::close(copyFd);
        if (err == 0 && ::rename(Native(p.scratch).constData(), Native(p.temp).constData()) != 0)
            err = errno;
        if (err == 0)
            err = SyncFolder(p.folder);
        if (err != 0) {
            RemoveFile(p.scratch);
            RemoveFile(p.temp);
            return Status::Failure(QStringLiteral("成績ファイルの控え\n%1\nを作れません（エラー %2）。レコードは消去していません。")
                                       .arg(p.temp, OsErrorText(err)));
        }
    }
    PausePoint("copied");

    // 2. Shift the later records down by one in place, then cut the file and put it on disk. The
    // file keeps its identity, so a process waiting for its lock appends to the shortened file.
    int err = 0;
    {
        QByteArray buffer(static_cast<qsizetype>(std::min(kChunkBytes, std::max<qint64>(wholeLength, 1))),
                          Qt::Uninitialized);
        for (qint64 from = qint64(n) * kScoreRecordSize; err == 0 && from < wholeLength;) {
            const qint64 want = std::min(kChunkBytes, wholeLength - from);
            const qint64 got = ReadAll(fd, buffer.data(), want, from);
            if (got < 0)
                err = static_cast<int>(-got);
            else if (got < want)
                err = EIO;
            else
                err = WriteAll(fd, buffer.constData(), got, from - kScoreRecordSize);
            from += want;
            PausePoint("shifting");
        }
    }
    if (err == 0)
        err = TruncateFd(fd, wholeLength - kScoreRecordSize);
    PausePoint("truncated");
    if (err == 0)
        err = SyncFd(fd);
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

Result<qint64> ScoreFileLength(const AppState& app)
{
    const ScorePaths p = PathsOf(app);
    TellAfterwards notice{app};
    if (Status s = SettleIfCopyLeft(p, NowOf(app), notice.text); !s.ok())
        return Result<qint64>::Failure(s.error());
    struct stat st {};
    if (::stat(Native(p.main).constData(), &st) != 0) {
        if (errno == ENOENT)
            return qint64(0);
        return Result<qint64>::Failure(ReadError(p, errno));
    }
    if (!S_ISREG(st.st_mode))
        return Result<qint64>::Failure(ReadError(p, kNotRegularFile));
    return qint64(st.st_size);
}

Status WriteScoreRecords(const QString& path, const std::vector<ScoreRecord>& records)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(records.size()) * kScoreRecordSize);
    for (const ScoreRecord& r : records)
        bytes += EncodeScoreRecord(r);
    QSaveFile file(NativePath(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Status::Failure(QStringLiteral("%1\nに書き込めません（%2）。").arg(path, file.errorString()));
    return {};
}
