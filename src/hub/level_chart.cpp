/*
 * Turns score records into a printable progress chart as a list of DrawStep records, with x and y
 * given as fractions of the page width and height. CollectChartRuns reduces the records for one
 * level to the school's totals and one pupil's runs in order. AppendLevelChart turns those,
 * together with PanelFigures, into text, lines and points in a band that starts at a given top.
 * BuildPanelReport stacks the bands, three to a page, for each pupil and level and inserts NewPage
 * steps between pages. PageCount and LastPage read the finished list back. Nothing is drawn here:
 * the steps are plain data for the caller.
 */
#include "hub/level_chart.h"

#include "common/date_serial.h"
#include "hub/grade_tables.h"
#include "hub/report_lines.h"
#include "startup/app_state.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// A number written as a whole, without leading zeros, empty for 0.
QString Whole(double v)
{
    // llround rounds halves away from zero: 47.5 gives "48", while 0.4 gives an empty text.
    const long long n = std::llround(v);
    return n == 0 ? QString() : QString::number(n);
}

DrawStep Text(double x, double y, const QString& text, double size, std::uint32_t colour = kBlack)
{
    DrawStep s;
    s.kind = DrawStep::Kind::Text;
    s.x1 = x;
    s.y1 = y;
    s.text = text;
    s.size = size;
    s.colour = colour;
    return s;
}

DrawStep Line(double x1, double y1, double x2, double y2, std::uint32_t colour = kBlack)
{
    DrawStep s;
    s.kind = DrawStep::Kind::Line;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    s.colour = colour;
    return s;
}

DrawStep Point(double x, double y, std::uint32_t colour, double size)
{
    DrawStep s;
    s.kind = DrawStep::Kind::Point;
    s.x1 = x;
    s.y1 = y;
    s.colour = colour;
    s.size = size;
    return s;
}

DrawStep NewPage()
{
    DrawStep s;
    s.kind = DrawStep::Kind::NewPage;
    return s;
}

QString PupilName(const AppState& app, int pupil)
{
    // A pupil number outside the roster table gives an empty name instead of reading past it.
    if (pupil < 0 || pupil >= kMaxPupils)
        return {};
    return app.roster.pupilNameByNumber[static_cast<std::size_t>(pupil)];
}

} // namespace

// A record counts only when its level matches, its seconds lie in [0, kChartSlowestSeconds) and
// its date is within kOwnTimesDaysBack days. The school totals include the pupil's own runs. Runs
// are kept in record order, and each is marked a personal best when it is faster than every
// earlier kept run; times 50, 45, 47, 40 give the flags yes, yes, no, yes.
ChartRuns CollectChartRuns(const AppState& app, const std::vector<ScoreRecordFields>& records, int pupil, int level)
{
    ChartRuns c;
    int fastest = 0;
    for (const ScoreRecordFields& r : records) {
        if (r.level != level || r.seconds >= kChartSlowestSeconds || r.seconds < 0)
            continue;
        if (!WithinDaysBack(app, r.playDate, kOwnTimesDaysBack))
            continue;
        ++c.schoolCount;
        c.schoolSum += r.seconds;
        // The first counted record sets the school best, since the field has no meaningful start
        // value.
        if (c.schoolCount == 1 || r.seconds < c.schoolBest)
            c.schoolBest = r.seconds;
        if (r.pupilNumber != pupil)
            continue;
        ChartRuns::Run run;
        run.seconds = r.seconds;
        run.playDate = r.playDate;
        run.personalBest = c.pupilRuns.empty() || r.seconds < fastest;
        if (run.personalBest)
            fastest = r.seconds;
        c.pupilRuns.push_back(run);
        c.pupilSum += r.seconds;
        c.pupilMax = std::max(c.pupilMax, r.seconds);
    }
    // The pupil's slowest run is rounded up to the next multiple of 10, always strictly above: 47
    // gives 50, 50 gives 60, and no runs gives 10, capped at 1000. The scale is never 0, and
    // AppendLevelChart divides by it.
    c.scaleTop = std::min(10 * (c.pupilMax / 10 + 1), 1000);
    return c;
}

QStringList ChartSummaryLines(const ChartRuns& runs, const PanelFigures& f)
{
    const int n = static_cast<int>(runs.pupilRuns.size());
    QString lastBest;
    // Each best beats all earlier runs, so the last best is also the fastest run.
    for (const ChartRuns::Run& r : runs.pupilRuns) {
        if (r.personalBest)
            lastBest = TimeText(r.seconds);
    }
    // A pupil outside the group has no line in the rankings: blanks, never somebody else's figures.
    QString timeRank;
    // A pupil not in the time list gets a blank; a listed pupil without a record gets "---".
    if (f.timeListed)
        timeRank = f.timeHasRecord ? Whole(f.timeRank) : QStringLiteral("---");
    const QString pointsRank = f.pointsListed ? Whole(f.pointsRank) : QString();
    const QString points = f.pointsListed ? Whole(static_cast<double>(f.pointsOfPupil)) : QString();
    const QString schoolBest = runs.schoolCount > 0 ? Whole(runs.schoolBest) : QString();

    QStringList lines;
    // Without a run the count would print as an empty "回数 回": say so in words instead.
    if (n == 0)
        lines << QStringLiteral("回数　　　　　　　まだ記録がありません");
    else
        lines << QStringLiteral("回数　　　　　　　") + PadLeft(Whole(n), 3) + QStringLiteral("回");
    lines << QStringLiteral("タイム  　　 　    本人 / 塾全体");
    lines << QStringLiteral("　　順位　　　　") + PadLeft(timeRank, 5) + QStringLiteral("位");
    lines << QStringLiteral("　　最高　　　　") + PadLeft(lastBest, 6) + QStringLiteral(" /") + PadLeft(schoolBest, 5)
                 + QStringLiteral("秒");
    // Whenever n > 0, schoolCount is at least n, since every pupil run is also counted for the
    // school. The pupil average is floored and the school average rounded: a sum of 95 over 2 runs
    // gives 47 for the pupil, but 48 for the school.
    if (n != 0) {
        lines << QStringLiteral("　　平均　　　　") + PadLeft(Whole(std::floor(static_cast<double>(runs.pupilSum) / n)), 5)
                     + QStringLiteral("秒") + QStringLiteral(" /")
                     + PadLeft(Whole(static_cast<double>(runs.schoolSum) / runs.schoolCount), 5) + QStringLiteral("秒");
    }
    lines << QStringLiteral("ポイント  　　　");
    lines << QStringLiteral("　　順位　　　　") + PadLeft(pointsRank, 5) + QStringLiteral("位");
    lines << QStringLiteral("　　獲得ポイント") + PadLeft(points, 5) + QStringLiteral("点");
    // Without pupils to average over, the school line and its caption are left out.
    if (f.pointsPupilCount != 0) {
        lines << QStringLiteral("　　　　　　　　　　　　/")
                     + PadLeft(Whole(static_cast<double>(f.pointsSum) / f.pointsPupilCount), 5) + QStringLiteral("点");
        lines << QStringLiteral("　　　　　　　　　　　　 (塾平均)");
    }
    return lines;
}

void AppendLevelChart(std::vector<DrawStep>& steps, const AppState& app, const ChartRuns& runs,
                      const PanelFigures& figures, int pupil, int level, double top, const ChartSurface& surface)
{
    const double base = surface.basePointSize;
    // One line is 1.3 times the base size, as a fraction of the page height: base 10 on an
    // 842-point page gives about 0.0154. The fallback is 0.02 when the height is not positive.
    const double lineStep = surface.heightPt > 0 ? base * 1.3 / surface.heightPt : 0.02;

    // Header: the pupil, a frame line, the title and the level.
    const QString levelName = level >= 0 && level < kMaxLevels ? app.levelNames[static_cast<std::size_t>(level)] : QString();
    // The header sits just above the band's top, in the gap below the chart before it.
    steps.push_back(Text(0.0, top - lineStep * 1.2, PupilName(app, pupil), base + 1));
    steps.push_back(Text(0.2, top - lineStep * 1.2, app.programTitle + QLatin1Char(' ') + levelName, base + 1));
    steps.push_back(Line(0.0, top, 1.0, top));

    // The chart frame: the range the points may take, slow at the top.
    const double x0 = 0.5 * 0.2 - 0.02;
    const double x1 = 0.5 * 0.9 + 0.02;
    // The plot spans top + 0.033 to top + 0.267. A time of 0 lands on yBottom and a time of
    // scaleTop on yTop, so slower runs sit higher.
    const double yTop = top + (0.8 - 0.7) / 3.0;
    const double yBottom = top + 0.8 / 3.0;
    steps.push_back(Line(x0, yBottom, x1, yBottom));
    steps.push_back(Line(x0, yTop, x0, yBottom));
    steps.push_back(Text(0.0, yTop - lineStep / 2, TimeText(runs.scaleTop), base));
    steps.push_back(Text(0.0, yBottom - lineStep, TimeText(0), base));

    // The runs, red where the pupil beat every earlier run, the bests joined and labelled.
    const int n = static_cast<int>(runs.pupilRuns.size());
    struct Best {
        double x, y;
        int seconds;
        QDate date;
    };
    std::vector<Best> bests;
    for (int r = 1; r <= n; ++r) {
        const ChartRuns::Run& run = runs.pupilRuns[static_cast<std::size_t>(r - 1)];
        // With n = 4, run 2 sits at x = 0.275. With scaleTop 50, 45 seconds gives y = top +
        // 0.0567.
        const double x = 0.5 * (0.7 * r / n + 0.2);
        const double y = top + (0.8 - 0.7 * run.seconds / runs.scaleTop) / 3.0;
        steps.push_back(Point(x, y, run.personalBest ? kRed : kBlue, base * 0.6));
        if (run.personalBest)
            bests.push_back({x, y, run.seconds, DateFromSerial(run.playDate)});
    }
    // The first best, and any best in a new year, show the full date; later bests in the same year
    // show month/day only.
    int previousYear = 0;
    for (std::size_t i = 0; i < bests.size(); ++i) {
        const Best& b = bests[i];
        if (i > 0)
            steps.push_back(Line(bests[i - 1].x, bests[i - 1].y, b.x, b.y, kRed));
        const QString date = b.date.year() == previousYear ? b.date.toString(QStringLiteral("M/d"))
                                                           : b.date.toString(QStringLiteral("yyyy/M/d"));
        previousYear = b.date.year();
        // The time is written just above the point and the date just below it, both in red.
        steps.push_back(Text(b.x + 0.004, b.y - lineStep * 1.1, TimeText(b.seconds), base - 1, kRed));
        steps.push_back(Text(b.x + 0.004, b.y + lineStep * 0.1, date, base - 1, kRed));
    }

    // The summary at the right of the band.
    const QStringList lines = ChartSummaryLines(runs, figures);
    // The summary starts at x 0.56, with its lines one lineStep apart from top + 0.6 lineStep.
    for (int i = 0; i < lines.size(); ++i)
        steps.push_back(Text(0.56, top + lineStep * (0.6 + i), lines.at(i), base));
}

QString ChartPrintHeading(const AppState& app, int pupil, const QDate& printed)
{
    return app.schoolName.trimmed() + QStringLiteral("　") + PupilName(app, pupil).trimmed() + QStringLiteral("　印刷日 ")
        + printed.toString(QStringLiteral("yyyy/MM/dd"));
}

// Each pupil after the first starts on a new page. Bands are 0.3 apart with tops at 0.05, 0.35 and
// 0.65; the next top, 0.95, would pass 0.9 and goes to a new page. When printed is not a valid
// date, no heading is written.
std::vector<DrawStep> BuildPanelReport(const AppState& app, const std::vector<ScoreRecordFields>& records,
                                       const std::vector<int>& pupils, const std::vector<int>& levels,
                                       int pointsOrder, const QString& gradeGroup, const ChartSurface& surface,
                                       const QDate& printed)
{
    std::vector<DrawStep> steps;
    bool first = true;
    for (int pupil : pupils) {
        if (!first)
            steps.push_back(NewPage());
        first = false;
        // The printed page says whose it is and when, above the first band's header.
        auto heading = [&] {
            if (printed.isValid())
                steps.push_back(Text(0.0, 0.004, ChartPrintHeading(app, pupil, printed), surface.basePointSize + 2));
        };
        heading();
        // Starting 0.3 above the first top lets the step at the loop's head land the first band at
        // 0.05.
        double y = 0.05 - 0.3;
        for (int level : levels) {
            // Checked before the page turns, so that no empty page is printed.
            if (level < 1 || level > app.levelCount || level >= kMaxLevels)
                break;
            y += 0.3;
            // The small tolerance keeps a top that should equal 0.9 on the page despite rounding
            // in the repeated sums.
            if (y > 0.9 + 1e-9) {
                steps.push_back(NewPage());
                heading();
                y = 0.05;
            }
            const PanelFigures figures = ComputePanelFigures(app, level, pupil, pointsOrder, gradeGroup);
            const ChartRuns runs = CollectChartRuns(app, records, pupil, level);
            AppendLevelChart(steps, app, runs, figures, pupil, level, y, surface);
        }
    }
    return steps;
}

int PageCount(const std::vector<DrawStep>& steps)
{
    // The count is one more than the NewPage markers, so an empty list still counts as one page.
    return 1 + static_cast<int>(std::count_if(steps.begin(), steps.end(),
                                              [](const DrawStep& s) { return s.kind == DrawStep::Kind::NewPage; }));
}

std::vector<DrawStep> LastPage(const std::vector<DrawStep>& steps)
{
    auto it = std::find_if(steps.rbegin(), steps.rend(), [](const DrawStep& s) { return s.kind == DrawStep::Kind::NewPage; });
    // it.base() points just past the last NewPage, so the marker itself is left out. With no
    // marker, rend().base() is begin() and the whole list is returned.
    return std::vector<DrawStep>(it.base(), steps.end());
}
