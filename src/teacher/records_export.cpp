/*
 * Writes the score records as CSV. ExportRecordsCsv checks the path, loads the roster, reads the
 * score file within a lock wait limit and saves the file whole; RecordsCsv walks the fixed-size
 * records and builds UTF-8 text.
 */
#include "teacher/records_export.h"

#include "common/text_file.h"
#include "platform/file_lock.h"
#include "results/judgement.h"
#include "common/whole_file_save.h"
#include "results/store/score_store.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "teacher/record_text.h"
#include "teacher/export_target.h"
#include "teacher/records_list.h"

#include <QDir>
#include <QStandardPaths>


namespace {

// A field in double quotes when it holds a comma, a quote or a line break, with quotes doubled.
QString CsvField(const QString& text)
{
    // Text without a comma, quote or line break is written as it is.
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString t = text;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

} // namespace

QString ResultText(std::int32_t seconds)
{
    // Below kFinishedBelow seconds the run counts as finished, below kNoResultSeconds as stopped,
    // otherwise as out of time.
    if (seconds < kFinishedBelow)
        return QStringLiteral("完了");
    if (seconds < kNoResultSeconds)
        return QStringLiteral("中断");
    return QStringLiteral("時間切れ");
}

QString DefaultExportPath(const QDate& today)
{
    // The teacher's own documents, far from the data folder and its files that look like targets.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when there is no documents location.
    if (folder.isEmpty())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("成績一覧_") + today.toString(QStringLiteral("yyyyMMdd")) +
                                 QStringLiteral(".csv"));
}

CsvText RecordsCsv(const AppState& app, const QByteArray& records)
{
    // Integer division: a trailing partial record is not read.
    const qsizetype count = records.size() / kScoreRecordSize;
    CsvText csv;
    QString text = QStringLiteral("日時,生徒番号,名前,レベル,秒,ポイント,結果\r\n");
    text.reserve(count * 56 + 64);
    // Numbers outside 0..kMaxPupils-1 get an empty name field.
    std::vector<QString> names(kMaxPupils);   // quoted when they must be, made once per pupil
    std::vector<bool> named(kMaxPupils, false);
    QString lastDateText;
    double lastDate = 0.0;
    bool haveDate = false;
    const char* at = records.constData();
    for (qsizetype i = 0; i < count; ++i, at += kScoreRecordSize) {
        const ScoreRecordFields r = DecodeScoreRecordFields(at);
        // The records manager does not list a record of level 0, and neither does the export.
        if (r.level == 0)
            continue;
        ++csv.rows;
        // The records of one day follow each other; the date is formatted once for them.
        if (!haveDate || r.playDate != lastDate) {
            haveDate = true;
            lastDate = r.playDate;
            lastDateText = RecordDateText(r.playDate);
        }
        const QString clock = RecordClockText24(r.playClock);
        // An invalid date or time leaves the first field empty, but the commas still keep every
        // column in place.
        if (!lastDateText.isEmpty() && !clock.isEmpty()) {
            text += lastDateText;
            text += u' ';
            text += clock;
        }
        text += u',';
        text += QString::number(r.pupilNumber);
        text += u',';
        if (r.pupilNumber >= 0 && r.pupilNumber < kMaxPupils) {
            const size_t p = size_t(r.pupilNumber);
            if (!named[p]) {
                named[p] = true;
                names[p] = CsvField(app.roster.pupilNameByNumber[p]);
            }
            text += names[p];
        }
        text += u',';
        text += QString::number(r.level);
        text += u',';
        text += QString::number(r.seconds);
        text += u',';
        // The stored points text is always "0": the points are those the statistics count.
        text += QString::number(RunPoints(app, r.seconds, r.level));
        text += u',';
        text += ResultText(r.seconds);
        text += QStringLiteral("\r\n");
    }
    // The UTF-8 byte order mark comes before the text.
    csv.bytes = QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    return csv;
}

Result<ExportDone> ExportRecordsCsv(AppState& app, const QString& path, const std::function<void(int)>& lockWaiting,
                                    int lockWaitMs)
{
    using R = Result<ExportDone>;
    const auto failure = [&](const QString& why) {
        return R::Failure(QStringLiteral("%1\nに書き出せませんでした（%2）。").arg(path, why));
    };
    if (IsDrivePath(path))
        return failure(QStringLiteral("ドライブ名の付いたパスはこのパソコンにはありません"));
    if (const Status target = CheckExportTarget(app, path); !target.ok())
        return R::Failure(target.error());
    // A roster that fails to load does not stop the export: the names come out empty and a warning
    // is returned with the result.
    const Status roster = LoadRoster(app);
    Result<QByteArray> records = QByteArray();
    {
        // The wait limit lasts only for the read of the score file; on a timeout the message gives
        // the limit in seconds, e.g. 5000 ms as 5.
        LockWaitLimit limit(lockWaitMs, lockWaiting);
        records = ReadScoreFileBytes(app);
        if (limit.TimedOut())
            return R::Failure(QStringLiteral("ほかのパソコンが成績ファイルに記録中のまま %1 秒たったので、書き出しませんでした。\n"
                                             "しばらくしてから、もう一度してください。")
                                  .arg(lockWaitMs / 1000.0));
    }
    if (!records.ok())
        return R::Failure(records.error() + QStringLiteral("\n書き出していません。"));
    const CsvText csv = RecordsCsv(app, records.value());
    // The whole file is saved in one step at the native form of the path.
    if (const Status written = SaveWholeFile(NativePath(path), csv.bytes); !written.ok())
        return failure(written.error());
    ExportDone done;
    done.records = csv.rows;
    if (!roster.ok())
        done.warning = QStringLiteral("名簿を読めなかったため、名前のない一覧を書き出しました。\n") + roster.error();
    return done;
}
