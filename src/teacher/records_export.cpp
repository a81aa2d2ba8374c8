#include "teacher/records_export.h"

#include "common/text_file.h"
#include "common/whole_file_save.h"
#include "results/score_file.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "teacher/record_text.h"
#include "teacher/records_list.h"


namespace {

// A field in double quotes when it holds a comma, a quote or a line break, with quotes doubled.
QString CsvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString t = text;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

} // namespace

QString DefaultExportPath(const AppState& app, const QDate& today)
{
    return app.paths.dataFolder + QStringLiteral("成績一覧_") + today.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".csv");
}

QByteArray RecordsCsv(const AppState& app, const QByteArray& records)
{
    const qsizetype count = records.size() / kScoreRecordSize;
    QString text = QStringLiteral("日時,生徒番号,名前,レベル,秒,ポイント\r\n");
    text.reserve(count * 48 + 64);
    std::vector<QString> names(kMaxPupils);   // quoted when they must be, made once per pupil
    std::vector<bool> named(kMaxPupils, false);
    QString lastDateText;
    double lastDate = 0.0;
    bool haveDate = false;
    const char* at = records.constData();
    for (qsizetype i = 0; i < count; ++i, at += kScoreRecordSize) {
        const ScoreRecordFields r = DecodeScoreRecordFields(at);
        // The records of one day follow each other; the date is formatted once for them.
        if (!haveDate || r.playDate != lastDate) {
            haveDate = true;
            lastDate = r.playDate;
            lastDateText = RecordDateText(r.playDate);
        }
        const QString clock = RecordClockText24(r.playClock);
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
        text += CsvField(RecordFieldText(QByteArray::fromRawData(at + 34, 5)));
        text += QStringLiteral("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

Result<ExportDone> ExportRecordsCsv(AppState& app, const QString& path)
{
    using R = Result<ExportDone>;
    const Status roster = LoadRoster(app);
    const auto records = ReadScoreFileBytes(app);
    if (!records.ok())
        return R::Failure(records.error());
    const QByteArray bytes = RecordsCsv(app, records.value());
    const auto failure = [&](const QString& why) {
        return R::Failure(QStringLiteral("%1\nに書き出せませんでした（%2）。").arg(path, why));
    };
    if (IsDrivePath(path))
        return failure(QStringLiteral("ドライブ名の付いたパスはこのパソコンにはありません"));
    if (const Status written = SaveWholeFile(NativePath(path), bytes); !written.ok())
        return failure(written.error());
    ExportDone done;
    done.records = int(records.value().size() / kScoreRecordSize);
    if (!roster.ok())
        done.warning = QStringLiteral("名簿を読めなかったため、名前のない一覧を書き出しました。\n") + roster.error();
    return done;
}
