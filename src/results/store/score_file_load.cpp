#include "results/store/score_file.h"

#include "common/text_file.h"
#include "platform/data_file.h"
#include "platform/system_error_text.h"
#include "results/store/score_file_io.h"
#include "results/store/score_spool.h"
#include "results/store/score_temp_restore.h"
#include "results/store/score_window_pass.h"
#include "startup/app_state.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cmath>

// Reading the score file: the bulk load behind the statistics, and the reads of the records
// manager.

using namespace scoreio;

namespace {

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

Status ReadScoreWindow(AppState& app, bool& fresh)
{
    fresh = false;
    const ScorePaths p = PathsOf(app);
    TellAfterwards notice{app};
    if (Status s = SettleIfCopyLeft(p, NowOf(app), notice.text); !s.ok())
        return s;
    LoadedScores& s = app.scores;
    // Only bytes that the held columns and best times decode from are worth comparing with; when
    // they do not (after a run, which lowers a best time and appends a record), the load reads
    // straight into readBuffer, so that one buffer rather than two alternating ones stays in the
    // cache beside the columns.
    const bool compare = s.matchesReadBuffer && !s.best.LoweredSinceClear();
    if (!compare)
        s.matchesReadBuffer = false;
    QByteArray& bytes = compare ? s.spareBuffer : s.readBuffer;
    if (Status read = ReadRecentBytes(p.main, kLoadWindow, bytes); !read.ok())
        return read;
    // Runs waiting on this PC count at once, as if the score file had taken them.
    AddSpooledRecords(app, bytes, kLoadWindow);
    const size_t records = size_t(bytes.size() / kScoreRecordSize);
    if (records > 0)
        s.workBuffer = DecodeScoreRecord(bytes.constData() + (records - 1) * kScoreRecordSize);
    if (compare) {
        // Nothing changed since the last load (the hub and the results screen load on every
        // showing): the same bytes decode to the same columns and best times, held already.
        if (s.spareBuffer == s.readBuffer)
            return {};
        s.readBuffer.swap(s.spareBuffer);
        s.matchesReadBuffer = false;
    }
    ++s.decodedLoads;
    fresh = true;
    return {};
}

Status LoadScoreRecords(AppState& app)
{
    bool fresh = false;
    if (Status read = ReadScoreWindow(app, fresh); !read.ok())
        return read;
    if (fresh) {
        scorewindow::NoSink none;
        DecodeScoreWindow(app.scores, none);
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
