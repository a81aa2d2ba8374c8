#include "teacher/change_audit.h"

#include "common/cp932.h"
#include "common/date_serial.h"
#include "common/text_file.h"
#include "platform/data_file.h"
#include "platform/system_error_text.h"
#include "startup/app_state.h"
#include "teacher/record_text.h"

#include <QFile>
#include <QSysInfo>

#include <cerrno>

namespace {

// A text field in double quotes, with inner quotes doubled, as spreadsheets read it.
QString Quoted(const QString& text)
{
    QString t = text;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

QStringList RecordFields(const ScoreRecord& r)
{
    return {RecordDateText(r.playDate), RecordClockText(r.playClock), QString::number(r.pupilNumber),
            QString::number(r.level), QString::number(r.seconds), Quoted(RecordFieldText(r.schoolCode)),
            Quoted(RecordFieldText(r.pointsText))};
}

// Text for a CP932 file: a character the code page cannot hold becomes "?" rather than losing the line.
QByteArray Cp932Lenient(const QString& text)
{
    if (auto whole = EncodeCp932(text); whole.ok())
        return whole.value();
    QByteArray bytes;
    for (const char32_t c : text.toUcs4()) {
        const auto one = EncodeCp932(QString::fromUcs4(&c, 1));
        bytes += one.ok() ? one.value() : QByteArrayLiteral("?");
    }
    return bytes;
}

} // namespace

QString AuditFilePath(const AppState& app) { return app.paths.dataFolder + kAuditFileName; }

QString AuditHeaderLine()
{
    return QStringLiteral("日時,パソコン,操作,レコード番号,"
                          "前の日付,前の時刻,前の生徒番号,前のレベル,前の秒,前の塾コード,前のポイント,"
                          "後の日付,後の時刻,後の生徒番号,後のレベル,後の秒,後の塾コード,後のポイント");
}

QString AuditLine(const AuditEntry& e)
{
    QStringList fields{e.when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), Quoted(e.host),
                       e.action == AuditAction::Rewrite ? QStringLiteral("変更") : QStringLiteral("消去"),
                       QString::number(e.recordNumber)};
    fields += RecordFields(e.before);
    if (e.action == AuditAction::Rewrite)
        fields += RecordFields(e.after);
    else
        fields += QStringList(7, QString());
    return fields.join(u',');
}

Status AppendAuditLine(const AppState& app, const AuditEntry& entry)
{
    const QString path = AuditFilePath(app);
    const auto failure = [&](int err) {
        return Status::Failure(QStringLiteral("変更記録\n%1\nに書き込めません（%2）。").arg(path, OsErrorText(err)));
    };
    // Written while the score file's lock is held: a named pipe or a device in its place must not
    // hold every PC's appends, so only a regular file is opened, and never waited on.
    const int fd = OpenDataFile(NativePath(path), OpenFlag::Write | OpenFlag::Create | OpenFlag::Append);
    if (fd < 0)
        return failure(-fd);
    const qint64 length = FileLength(fd);
    if (length < 0) {
        CloseFile(fd);
        return failure(static_cast<int>(-length));
    }
    QByteArray bytes;
    if (length == 0)
        bytes = Cp932Lenient(AuditHeaderLine()) + "\r\n";
    bytes += Cp932Lenient(AuditLine(entry)) + "\r\n";
    int err = WriteAppending(fd, bytes.constData(), bytes.size());
    if (err == 0)
        err = SyncFile(fd);
    // A line cut short (a full disk) is taken back, so that the next line starts a line of its own
    // and no reader meets half a line. No other PC writes here meanwhile: the lock is still held.
    if (err != 0 && TruncateFile(fd, length) == 0)
        SyncFile(fd);
    CloseFile(fd);
    return err == 0 ? Status() : failure(err);
}

QString ThisHostName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("?") : name;
}
