#include "results/store/score_file.h"
#include "results/store/score_file_locked.h"

#include "common/cp932.h"
#include "common/date_serial.h"
#include "common/text_file.h"
#include "platform/clock.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"
#include "platform/system_error_text.h"
#include "results/store/score_file_io.h"
#include "results/store/score_spool.h"
#include "results/store/score_temp_restore.h"
#include "startup/app_state.h"

#include <QSaveFile>

#include <cerrno>
#include <cmath>

using namespace scoreio;

namespace {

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

} // namespace

QString ScoreFilePath(const AppState& app) { return app.paths.dataFolder + ScoreFileName(); }
QString ScoreTempFilePath(const AppState& app) { return app.paths.dataFolder + TempFileName(); }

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
    MergeSpoolLocked(app, file.fd(), p, notice.text);
    const qint64 length = FileLength(file.fd());
    if (length < 0)
        return Status::Failure(ReadError(p, static_cast<int>(-length)));
    // A partial record left at the end by a failed write elsewhere is overwritten.
    const qint64 position = length / kScoreRecordSize * kScoreRecordSize;


    PausePoint("append locked");
    int err = WriteAt(file.fd(), bytes.constData(), bytes.size(), position);
    PausePoint("append written");
    if (err == 0)
        err = SyncFile(file.fd());
    if (err != 0) {
        // Take back whatever part of the record reached the file, so that no half record stays.
        if (TruncateFile(file.fd(), position) == 0)
            SyncFile(file.fd());
        return Status::Failure(QStringLiteral("成績ファイル\n%1\nに今回の記録を書き込めませんでした（%2）。")
                                   .arg(p.shown, OsErrorText(err)));
    }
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
        const qint64 length = FileLength(fd);
        if (length < 0)
            return Status::Failure(ReadError(p, static_cast<int>(-length)));
        if (n < 1 || n > length / kScoreRecordSize)
            return Status::Failure(QStringLiteral("成績ファイル\n%1\nにレコード %2 はありません。").arg(p.shown).arg(n));
        const QByteArray bytes = EncodeScoreRecord(app.scores.workBuffer);
        int err = WriteAt(fd, bytes.constData(), bytes.size(), qint64(n - 1) * kScoreRecordSize);
        if (err == 0)
            err = SyncFile(fd);
        return err == 0 ? Status() : Status::Failure(WriteError(p, err));
    });
}

Result<qint64> ScoreFileLength(const AppState& app)
{
    const ScorePaths p = PathsOf(app);
    TellAfterwards notice{app};
    if (Status s = SettleIfCopyLeft(p, NowOf(app), notice.text); !s.ok())
        return Result<qint64>::Failure(s.error());
    const qint64 length = RegularFileLength(p.main);
    if (length == -ENOENT)
        return qint64(0);
    if (length < 0)
        return Result<qint64>::Failure(ReadError(p, static_cast<int>(-length)));
    return length;
}

Status WriteScoreRecords(const QString& path, const std::vector<ScoreRecord>& records)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(records.size()) * kScoreRecordSize);
    for (const ScoreRecord& r : records)
        bytes += EncodeScoreRecord(r);
    QSaveFile file(NativePath(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Status::Failure(QStringLiteral("%1\nに書き込めません（%2）。").arg(path, FileErrorText(file)));
    return {};
}

Status AppendOrSpoolScoreRecord(AppState& app, bool& spooled)
{
    spooled = false;
    const Status appended = AppendScoreRecord(app);
    if (appended.ok())
        return appended;
    const Status kept = SpoolScoreRecord(app, EncodeScoreRecord(app.scores.workBuffer));
    if (!kept.ok())
        return Status::Failure(appended.error() + QLatin1Char('\n') + kept.error());
    spooled = true;
    return {};
}
