#include "results/store/score_file.h"

#include "common/text_file.h"
#include "platform/data_file.h"
#include "platform/system_error_text.h"
#include "results/store/score_file_io.h"
#include "results/store/score_spool.h"
#include "results/store/score_temp_restore.h"
#include "startup/app_state.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cmath>

// Reading the score file: the bulk load behind the statistics, and the reads of the records
// manager.

using namespace scoreio;

namespace {

constexpr std::int32_t kNoTime = 99999;
// The last day of the year 9999; a date beyond it only comes from a damaged record.
constexpr double kLastSerial = 2958465.0;

// The `window` most recent records of the file at `path` as bytes into `bytes`, whole records only
// (the file may have been shortened by a delete on another PC since its length was taken). A
// missing file reads as no records. `bytes` keeps its storage from one read to the next, so a load
// repeated on every activation does not fault in fresh pages each time.
Status ReadRecentBytes(const QString& path, int window, QByteArray& bytes)
{
    using R = Status;
    bytes.resize(0);
    const int fd = OpenDataFile(NativePath(path), OpenFlag::Read);
    if (fd < 0) {
        if (fd == -ENOENT)
            return {};
        return R::Failure(QStringLiteral("成績ファイル\n%1\nを開けません（%2）。").arg(path, OsErrorText(-fd)));
    }
    const qint64 length = FileLength(fd);
    if (length < 0) {
        CloseFile(fd);
        return R::Failure(QStringLiteral("成績ファイル\n%1\nを読めません（%2）。")
                              .arg(path, OsErrorText(static_cast<int>(-length))));
    }
    const qint64 count = length / kScoreRecordSize;
    const qint64 first = std::max<qint64>(0, count - std::max(window, 0));
    bytes.resize((count - first) * kScoreRecordSize);
    const qint64 got = ReadAt(fd, bytes.data(), bytes.size(), first * kScoreRecordSize);
    CloseFile(fd);
    if (got < 0)
        return R::Failure(QStringLiteral("成績ファイル\n%1\nを読めません（%2）。")
                              .arg(path, OsErrorText(static_cast<int>(-got))));
    bytes.truncate(got / kScoreRecordSize * kScoreRecordSize);
    return {};
}

} // namespace

Result<std::vector<ScoreRecordFields>> ReadRecentScoreRecords(const QString& path, int window,
                                                              ScoreRecord* lastRecord)
{
    using R = Result<std::vector<ScoreRecordFields>>;
    QByteArray bytes;
    if (Status read = ReadRecentBytes(path, window, bytes); !read.ok())
        return R::Failure(read.error());
    const qint64 records = bytes.size() / kScoreRecordSize;
    // Built by appending: sizing the vector first would zero every row before the decode writes it.
    std::vector<ScoreRecordFields> rows;
    rows.reserve(static_cast<size_t>(records));
    const char* p = bytes.constData();
    for (qint64 i = 0; i < records; ++i, p += kScoreRecordSize)
        rows.push_back(DecodeScoreRecordFields(p));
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
    if (Status read = ReadRecentBytes(p.main, kLoadWindow, s.spareBuffer); !read.ok())
        return read;
    // Runs waiting on this PC count at once, as if the score file had taken them.
    AddSpooledRecords(app, s.spareBuffer, kLoadWindow);
    const size_t records = size_t(s.spareBuffer.size() / kScoreRecordSize);
    if (records > 0)
        s.workBuffer = DecodeScoreRecord(s.spareBuffer.constData() + (records - 1) * kScoreRecordSize);
    // Nothing changed since the last load (the hub and the results screen load on every showing):
    // the same bytes decode to the same columns and best times, which are held already.
    if (s.matchesReadBuffer && !s.best.LoweredSinceClear() && s.spareBuffer == s.readBuffer)
        return {};
    s.readBuffer.swap(s.spareBuffer);
    const QByteArray& bytes = s.readBuffer;
    s.matchesReadBuffer = false;
    ++s.decodedLoads;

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
    s.matchesReadBuffer = true;
    return {};
}

Result<std::vector<ScoreRecord>> ReadAllScoreRecords(const AppState& app)
{
    using R = Result<std::vector<ScoreRecord>>;
    const ScorePaths p = PathsOf(app);
    TellAfterwards notice{app};
    if (Status s = SettleIfCopyLeft(p, NowOf(app), notice.text); !s.ok())
        return R::Failure(s.error());
    const int fd = OpenDataFile(p.main, OpenFlag::Read);
    if (fd < 0) {
        if (fd == -ENOENT)
            return std::vector<ScoreRecord>{};
        return R::Failure(OpenError(p, -fd));
    }
    const qint64 length = FileLength(fd);
    QByteArray bytes(std::max<qint64>(length, 0), Qt::Uninitialized);
    const qint64 got = length < 0 ? length : ReadAt(fd, bytes.data(), bytes.size(), 0);
    CloseFile(fd);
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
    const int fd = OpenDataFile(p.main, OpenFlag::Read);
    if (fd < 0)
        return Status::Failure(OpenError(p, -fd));
    char bytes[kScoreRecordSize];
    const qint64 got = n >= 1 ? ReadAt(fd, bytes, kScoreRecordSize, qint64(n - 1) * kScoreRecordSize) : 0;
    CloseFile(fd);
    if (got < 0)
        return Status::Failure(ReadError(p, static_cast<int>(-got)));
    if (got < kScoreRecordSize)
        return Status::Failure(QStringLiteral("成績ファイル\n%1\nにレコード %2 はありません。").arg(p.shown).arg(n));
    app.scores.workBuffer = DecodeScoreRecord(bytes);
    return {};
}
