#include "hub/report_lines.h"

#include "common/date_serial.h"
#include "hub/grade_tables.h"
#include "startup/app_state.h"

#include <QTime>
#include <cmath>

namespace {

const QString& FullSpace()
{
    static const QString s = QStringLiteral("　");
    return s;
}

QString PupilName(const AppState& app, int pupil)
{
    // Pupil number 0 is nobody's: its lines show a blank name.
    if (pupil <= 0 || pupil >= kMaxPupils)
        return {};
    return app.roster.pupilNameByNumber[static_cast<std::size_t>(pupil)];
}

QTime TimeOfDay(double playClock)
{
    const double frac = playClock - std::floor(playClock);
    const int secs = static_cast<int>(std::lround(frac * 86400.0)) % 86400;
    return QTime(0, 0).addSecs(secs);
}

// The mark before and after the name in a dated table.
QString TableMark(const GradeTableRow& row)
{
    return row.viewer ? QStringLiteral("●") : GradeMark(row.grade);
}

} // namespace

QString PadLeft(const QString& text, int width)
{
    return text.rightJustified(width, QLatin1Char(' '), false);
}

QString Name5(const QString& name)
{
    QString n = name.trimmed();
    if (n.size() >= 5)
        return n.left(5);
    return n + FullSpace().repeated(5 - n.size());
}

QString RankingLine(const AppState& app, const RankingRow& row, RankingKind kind, bool panel)
{
    const QString mark = row.viewer ? QStringLiteral("●") : GradeMark(row.grade);
    const QString endMark = row.viewer ? QStringLiteral("●") : FullSpace();
    const QString name = Name5(PupilName(app, row.pupil));
    const QString rank = PadLeft(QString::number(row.rank), 2);
    if (kind != RankingKind::Time) {
        return rank + mark + name + PadLeft(QString::number(row.todayPoints), 3) + QLatin1Char('/')
               + PadLeft(QString::number(row.totalPoints), 5);
    }
    if (row.bestSeconds == 99998)
        return rank + mark + name + QStringLiteral("*失敗*") + QLatin1Char(' ') + endMark;
    if (row.bestSeconds == 99999) {
        return (panel ? QStringLiteral("---") : QStringLiteral("--")) + mark + name + QStringLiteral("------")
               + QLatin1Char(' ') + endMark;
    }
    return rank + mark + name + PadLeft(QString::number(row.bestSeconds), 6) + QLatin1Char(' ') + endMark;
}

QString Clock5(double playClock)
{
    return TimeOfDay(playClock).toString(QStringLiteral("HH:mm"));
}

QString Date5(double playDate)
{
    const QDate d = DateFromSerial(playDate);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd")) : QStringLiteral("--/--");
}

QString DateText(double playDate)
{
    const QDate d = DateFromSerial(playDate);
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString ClockText(double playClock)
{
    return TimeOfDay(playClock).toString(QStringLiteral("H:mm:ss"));
}

QString TimeText(int seconds)
{
    return QString::number(seconds) + QStringLiteral("秒");
}

QString TodayLine(const AppState& app, const GradeTableRow& row)
{
    const QString mark = TableMark(row);
    const QString name = Name5(PupilName(app, row.pupil));
    if (row.seconds >= 90000)
        return QStringLiteral("　　× ") + Clock5(row.playClock) + mark + name + mark;
    return PadLeft(TimeText(row.seconds), 5) + QLatin1Char(' ') + Clock5(row.playClock) + mark + name + mark
           + QString::number(row.points);
}

QString RangeLine(const AppState& app, const GradeTableRow& row, int rankingMode)
{
    const QString mark = TableMark(row);
    const QString name = Name5(PupilName(app, row.pupil));
    if (row.seconds >= 90000)
        return QStringLiteral("　　× ") + Date5(row.playDate) + mark + name + mark;
    if (rankingMode == 2) {
        return PadLeft(QString::number(row.points), 5) + QLatin1Char(' ') + Date5(row.playDate) + mark + name + mark
               + TimeText(row.seconds);
    }
    return PadLeft(TimeText(row.seconds), 5) + QLatin1Char(' ') + Date5(row.playDate) + mark + name + mark
           + QString::number(row.points);
}

QString OwnTimeLine(const GradeTableRow& row)
{
    const QString date = DateText(row.playDate);
    if (row.seconds >= 90000)
        return date + QLatin1Char(' ') + PadLeft(ClockText(row.playClock), 10);
    return date + QLatin1Char(' ') + ClockText(row.playClock) + PadLeft(TimeText(row.seconds), 5);
}
