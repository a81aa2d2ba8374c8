/*
 * Lays out one parents' report page from the figures of ComputeMonthReports through a PageCanvas.
 * The page has a heading with school and pupil, then one block per touched level with its text
 * lines and a day-by-day points chart. The mistake part and a footer follow. The line builders
 * return text only and are public, apart from the drawing.
 */
#include "printing/parent_report_layout.h"

#include "printing/page_canvas.h"
#include "startup/app_state.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGrey = 0x888888;
constexpr std::uint32_t kBar = 0x3060C0;
// Height in points of one level block, text and chart together.
constexpr double kBlockHeight = 150;

QString LevelName(const AppState& app, int level)
{
    // Falls back to "レベルN" when the level is past the name table or its name is blank.
    const QString name = level < kMaxLevels ? app.levelNames[static_cast<std::size_t>(level)].trimmed() : QString();
    return name.isEmpty() ? u"レベル%1"_s.arg(level) : name;
}

QString MonthText(const QDate& month)
{
    return u"%1年%2月"_s.arg(month.year()).arg(month.month());
}

// The small chart of the month's points, one bar a day.
void PointsChart(PageCanvas& c, double x, double y, double w, double h, const LevelMonthFigures& f)
{
    const int days = static_cast<int>(f.dailyPoints.size());
    // Expects at least one day, which figures from ComputeMonthReports give for every listed
    // level; the floor of 1 keeps the scale defined when every day is 0.
    const int top = std::max(1, *std::max_element(f.dailyPoints.begin(), f.dailyPoints.end()));
    c.Text(x, y - 12, u"日ごとのポイント（いちばん多い日 %1点）"_s.arg(top), 7, kGrey);
    c.Line(x, y + h, x + w, y + h);
    c.Line(x, y, x, y + h);
    // Example: 30 days over 200 points gives slots of about 6.7 points, day 1 centred at x + 3.3,
    // each bar 60% of its slot wide.
    const double step = days > 0 ? w / days : w;
    for (int d = 0; d < days; ++d) {
        const int v = f.dailyPoints[static_cast<std::size_t>(d)];
        const double bx = x + step * (d + 0.5);
        if (v > 0) {
            const double bh = h * v / top;
            // Page y grows downwards, so a bar runs from the baseline y + h upwards by its share
            // of the top day.
            c.FilledRect(bx - step * 0.3, y + h, bx + step * 0.3, y + h - bh, kBar);
        }
        // Labels days 1, 5, 10, 15 and so on.
        if (d == 0 || (d + 1) % 5 == 0)
            c.Text(bx - 3, y + h + 2, QString::number(d + 1), 6, kGrey);
    }
}

} // namespace

QStringList LevelReportLines(const LevelMonthFigures& f)
{
    QStringList lines;
    lines << u"練習した回数　　　%1回（先月 %2回）"_s.arg(f.runs).arg(f.previousRuns);
    lines << u"目標タイム以内　　%1回（先月 %2回）"_s.arg(f.withinTarget).arg(f.previousWithinTarget);
    if (f.bestSeconds > 0)
        lines << u"いちばん速いタイム　%1秒（目標タイム %2秒）"_s.arg(f.bestSeconds).arg(f.targetTime);
    else
        lines << u"いちばん速いタイム　今月は最後までできた回がありません（目標タイム %1秒）"_s.arg(f.targetTime);
    lines << u"ポイント　　　　　%1点（先月 %2点）"_s.arg(f.points).arg(f.previousPoints);
    return lines;
}

QString NoRunsLine(const QDate& month)
{
    return u"%1は、練習の記録がありませんでした。"_s.arg(MonthText(month));
}

QStringList MistakeReportLines(const PupilMonthReport& r)
{
    if (r.topMistake == MistakeKind::None || r.topMistakeCount == 0)
        return {u"今月いちばん多かったまちがい：記録されたまちがいはありません。"_s};
    QStringList lines;
    lines << u"今月いちばん多かったまちがい：%1（%2回）"_s.arg(MistakeKindName(r.topMistake)).arg(r.topMistakeCount);
    const QString advice = MistakeAdvice(r.topMistake);
    lines << u"ひとこと：%1"_s.arg(advice.isEmpty() ? u"まちがえた問題をもう一度やってみよう"_s : advice);
    return lines;
}

void AppendParentReport(std::vector<DrawStep>& steps, const ChartSurface& surface, const AppState& app,
                        const PupilMonthReport& r, const QDate& printed)
{
    PageCanvas c(steps, surface);
    // A page break only between pupils, so the first report starts without a blank page before it.
    if (!steps.empty())
        c.NewPage();
    c.Text(0, 0, u"%1　学習のようす"_s.arg(MonthText(r.month)), 18);
    c.Text(c.Width() - 200, 6, app.schoolName, 11);
    c.Text(0, 32, u"%1 さん"_s.arg(r.pupilName.trimmed()), 15);
    c.Text(0, 56, u"保護者の方へ：%1の%2の練習の記録です。"_s.arg(MonthText(r.month), app.programTitle), 10);
    c.Line(0, 74, c.Width(), 74);

    double y = 86;
    if (!r.anyRecord) {
        c.Text(0, y, NoRunsLine(r.month), 13);
        y += 30;
    }
    for (const LevelMonthFigures& f : r.levels) {
        // Leaves 90 points at the bottom for the mistake part and footer. With a height of 800 and
        // blocks from y 86, four levels fit, and the fifth would end at 836, past 710.
        if (y + kBlockHeight > c.Height() - 90)
            break;   // more levels than a page holds: the first ones are shown
        c.Text(0, y, LevelName(app, f.level), 13);
        const QStringList lines = LevelReportLines(f);
        for (int i = 0; i < lines.size(); ++i)
            c.Text(12, y + 22 + 16 * i, lines.at(i), 10);
        PointsChart(c, c.Width() * 0.58, y + 30, c.Width() * 0.40, 70, f);
        y += kBlockHeight;
    }
    // The mistake part follows the last drawn block, wherever that ended.
    c.Line(0, y, c.Width(), y, kGrey);
    const QStringList mistakes = MistakeReportLines(r);
    for (int i = 0; i < mistakes.size(); ++i)
        c.Text(0, y + 10 + 18 * i, mistakes.at(i), 11, kBlack);
    c.Text(0, c.Height() - 12, u"%1　印刷日 %2"_s.arg(app.programTitle, printed.toString(u"yyyy/MM/dd"_s)), 7, kGrey);
}
