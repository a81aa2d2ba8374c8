/*
 * Turns ranking rows and grade-table rows into the fixed-width strings of the hub's lists. Each
 * entry point that takes AppState looks the name up in the roster, passes it through Name5 and
 * hands it to a builder that appends its fields to one reserved string. Dates come from a record's
 * serial value, and times of day from its fraction of a day.
 */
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
    // The fraction becomes whole seconds, and the modulo folds a fraction that rounds up to a full
    // day back to midnight: 0.999999 gives 86399.91, rounded to 86400, then 0.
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
    // Passing false keeps a text longer than `width` whole, so "123456" at width 5 stays six
    // characters.
    return text.rightJustified(width, QLatin1Char(' '), false);
}

QString Name5(const QString& name)
{
    QString n = name.trimmed();
    if (n.size() >= 5)
        return n.left(5);
    // Sizes count UTF-16 units, so a two-character name gains three full-width spaces to make
    // five.
    return n + FullSpace().repeated(5 - n.size());
}

QString RankingLine(const AppState& app, const RankingRow& row, RankingKind kind, bool panel)
{
    return RankingLineWithName(row, kind, panel, Name5(PupilName(app, row.pupil)));
}

QString RankingLineWithName(const RankingRow& row, RankingKind kind, bool panel, const QString& name5)
{
    static const QString viewerMark = QStringLiteral("●");
    static const QString failure = QStringLiteral("*失敗*");
    static const QString noTime = QStringLiteral("------");
    QString line;
    line.reserve(24);
    auto pad = [&line](const QString& text, int width) {
        for (qsizetype i = text.size(); i < width; ++i)
            line += QLatin1Char(' ');
        line += text;
    };
    // The rank is the last two characters of its number, which for a rank below 10 is the digit
    // alone ("1", not " 1"); a rank past 99 is kept whole rather than cut to its last two digits.
    if (kind == RankingKind::Time && row.bestSeconds == 99999)
        line += panel ? QLatin1String("---") : QLatin1String("--");
    else
        line += QString::number(row.rank);
    // A viewer's line shows the viewer mark in place of the grade mark, and again after the time
    // field.
    line += row.viewer ? viewerMark : GradeMark(row.grade);
    line += name5;
    if (kind != RankingKind::Time) {
        // Points lines end here: today padded to three, a slash, then total padded to five, so 12
        // and 345 give " 12/  345".
        pad(QString::number(row.todayPoints), 3);
        line += QLatin1Char('/');
        pad(QString::number(row.totalPoints), 5);
        return line;
    }
    // 99998 and 99999 are the only bestSeconds values with their own texts. Any other value is
    // printed as a number padded to six.
    if (row.bestSeconds == 99998)
        line += failure;
    else if (row.bestSeconds == 99999)
        line += noTime;
    else
        pad(QString::number(row.bestSeconds), 6);
    line += QLatin1Char(' ');
    line += row.viewer ? viewerMark : FullSpace();
    return line;
}

namespace {

void AppendTwoDigits(QString& out, int v)
{
    // Only the last two decimal digits are written, with a leading zero below 10, so 7 gives "07".
    out += QLatin1Char(static_cast<char>('0' + v / 10 % 10));
    out += QLatin1Char(static_cast<char>('0' + v % 10));
}

void AppendPadded(QString& out, const QString& text, int width)
{
    for (qsizetype i = text.size(); i < width; ++i)
        out += QLatin1Char(' ');
    out += text;
}

// The time field: "95秒" right-aligned in five characters.
void AppendTimeField(QString& out, int seconds)
{
    const QString digits = QString::number(seconds);
    // The loop starts one past the digit count because 秒 fills the fifth place: 95 gives two
    // spaces, "95" and 秒.
    for (qsizetype i = digits.size() + 1; i < 5; ++i)
        out += QLatin1Char(' ');
    out += digits;
    out += QChar(0x79D2);   // 秒
}

QString TodayLineWithName(const GradeTableRow& row, const QString& name)
{
    const QString mark = TableMark(row);
    QString line;
    line.reserve(24);
    // Seconds of 90000 or more are written as × with no time, and the points are left off at the
    // end.
    if (row.seconds >= 90000) {
        line += QStringLiteral("　　× ");
    } else {
        AppendTimeField(line, row.seconds);
        line += QLatin1Char(' ');
    }
    line += Clock5(row.playClock);
    line += mark;
    line += name;
    line += mark;
    if (row.seconds < 90000)
        line += QString::number(row.points);
    return line;
}

QString RangeLineWithName(const GradeTableRow& row, int rankingMode, const QString& name)
{
    const QString mark = TableMark(row);
    QString line;
    line.reserve(24);
    if (row.seconds >= 90000) {
        line += QStringLiteral("　　× ");
    } else {
        // Mode 2 puts the points first, padded to five, and moves the seconds with 秒 to the end.
        // Otherwise the time comes first and the points last.
        if (rankingMode == 2)
            AppendPadded(line, QString::number(row.points), 5);
        else
            AppendTimeField(line, row.seconds);
        line += QLatin1Char(' ');
    }
    line += Date5(row.playDate);
    line += mark;
    line += name;
    line += mark;
    if (row.seconds < 90000) {
        if (rankingMode == 2) {
            line += QString::number(row.seconds);
            line += QChar(0x79D2);
        } else {
            line += QString::number(row.points);
        }
    }
    return line;
}

} // namespace

QString Clock5(double playClock)
{
    const QTime t = TimeOfDay(playClock);
    QString out;
    out.reserve(5);
    AppendTwoDigits(out, t.hour());
    out += QLatin1Char(':');
    AppendTwoDigits(out, t.minute());
    return out;
}

QString Date5(double playDate)
{
    const QDate d = DateFromSerial(playDate);
    // A serial that gives no valid date shows dashes of the same five-character width.
    if (!d.isValid())
        return QStringLiteral("--/--");
    QString out;
    out.reserve(5);
    AppendTwoDigits(out, d.month());
    out += QLatin1Char('/');
    AppendTwoDigits(out, d.day());
    return out;
}

QString DateText(double playDate)
{
    const QDate d = DateFromSerial(playDate);
    // Unlike Date5, an invalid date gives an empty text here.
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
    return TodayLineWithName(row, Name5(PupilName(app, row.pupil)));
}

QString RangeLine(const AppState& app, const GradeTableRow& row, int rankingMode)
{
    return RangeLineWithName(row, rankingMode, Name5(PupilName(app, row.pupil)));
}

QString OwnTimeLine(const GradeTableRow& row)
{
    const QString date = DateText(row.playDate);
    // Without a time, the clock alone is right-aligned in ten characters and no time field
    // follows.
    if (row.seconds >= 90000)
        return date + QLatin1Char(' ') + PadLeft(ClockText(row.playClock), 10);
    return date + QLatin1Char(' ') + ClockText(row.playClock) + PadLeft(TimeText(row.seconds), 5);
}
