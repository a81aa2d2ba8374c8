/*
 * Turns a print request into a list of drawing steps and sends them out. AudiencePupils resolves
 * who a print is for against the roster. BuildWorksheetDocument and BuildReportDocument each check
 * their inputs, call AudiencePupils, and append one pupil's pages after another into a single step
 * list. OutputPrint hands that list to the printer, or, when no printer name is set, writes it to
 * a fresh PDF path from DatedPdfPath. Each failure comes back as a Result carrying a Japanese
 * message for the user.
 */
#include "printing/print_jobs.h"

#include "hub/grade_tables.h"
#include "hub/hub_columns.h"
#include "hub/rankings.h"
#include "hub/report_printer.h"
#include "platform/clock.h"
#include "printing/mistake_counts.h"
#include "printing/parent_report.h"
#include "printing/parent_report_layout.h"
#include "printing/worksheet_layout.h"
#include "selection/roster.h"
#include "startup/app_state.h"

#include <QDir>
#include <QFileInfo>
#include <climits>

using namespace Qt::StringLiterals;

Result<std::vector<int>> AudiencePupils(const AppState& app, const PrintAudience& audience, bool everyoneWhenEmpty)
{
    using R = Result<std::vector<int>>;
    const RosterTables& roster = app.roster;
    // Only lines present both in the count and in the vector are scanned, so a rosterCount larger
    // than the vector cannot index past its end.
    const int lines = std::min<int>(roster.rosterCount, static_cast<int>(roster.pupilNumberByLine.size()));
    // A single pupil takes precedence over any group; the number only has to appear on some roster
    // line and, unlike the group path, is not range-checked or screened for the teacher's line.
    if (audience.pupil != 0) {
        for (int k = 0; k < lines; ++k) {
            if (roster.pupilNumberByLine[static_cast<std::size_t>(k)] == audience.pupil)
                return std::vector<int>{audience.pupil};
        }
        return R::Failure(u"番号 %1 の生徒は名簿にいません。"_s.arg(audience.pupil));
    }
    // With no group the worksheet gets an empty list (one blank sheet), while the report passes
    // everyoneWhenEmpty and falls through to the whole-school group.
    if (audience.group.isEmpty() && !everyoneWhenEmpty)
        return std::vector<int>{};
    const QString group = audience.group.isEmpty() ? u"全学年"_s : audience.group;
    const int schoolYear = ReportSchoolYear(app);
    std::vector<int> pupils;
    for (int k = 0; k < lines; ++k) {
        const int p = roster.pupilNumberByLine[static_cast<std::size_t>(k)];
        // Numbers outside 1..kMaxPupils-1 are skipped because they index the per-number tables
        // below.
        if (p <= 0 || p >= kMaxPupils)
            continue;
        // The teacher's own roster line ("先生") is nobody's homework and has no parents to report to.
        if (ShowsTeacherDataButton(roster.pupilNameByNumber[static_cast<std::size_t>(p)]))
            continue;
        // The grade comes from the report's school year and the pupil's cohort year, and is then
        // matched against the group name.
        if (InGradeGroup(group, GradeNumber(schoolYear, roster.cohortYearByNumber[static_cast<std::size_t>(p)])))
            pupils.push_back(p);
    }
    // An empty list is an error here, unlike the empty-group worksheet case above, so a named
    // group never yields an empty success.
    if (pupils.empty())
        return R::Failure(u"「%1」の生徒は名簿にいません。"_s.arg(group));
    return pupils;
}

bool IsSheetCount(int count)
{
    return count == 10 || count == 20 || count == 30;
}

// The remainder lies in 0..899999, so adding 100000 gives 100000..999999; e.g. 1234567 ms gives
// 334567 + 100000 = 434567.
std::uint64_t SeedFromClock(const QDateTime& now)
{
    // Six digits: easy to read off the footer and type back in.
    return static_cast<std::uint64_t>(now.toMSecsSinceEpoch() % 900000 + 100000);
}

Result<std::vector<DrawStep>> BuildWorksheetDocument(AppState& app, const WorksheetOrder& order,
                                                     const ChartSurface& surface)
{
    using R = Result<std::vector<DrawStep>>;
    // The level must be at least 1, within the configured level count (treated as 1 when that is
    // zero or less), and below kMaxLevels so it can index levelNames.
    if (order.level < 1 || order.level > std::max(app.levelCount, 1) || order.level >= kMaxLevels)
        return R::Failure(u"レベル %1 はありません。"_s.arg(order.level));
    if (!IsSheetCount(order.count))
        return R::Failure(u"問題の数は 10、20、30 のどれかにしてください。"_s);
    const auto pupils = AudiencePupils(app, order.audience, false);
    if (!pupils.ok())
        return R::Failure(pupils.error());
    SheetHeading heading;
    heading.schoolName = app.schoolName;
    heading.levelName = app.levelNames[static_cast<std::size_t>(order.level)].trimmed();
    if (heading.levelName.isEmpty())
        heading.levelName = u"レベル%1"_s.arg(order.level);
    heading.date = app.clock ? app.clock->Today() : QDate();
    std::vector<SheetCopy> copies;
    // An empty audience still yields one nameless copy, with pupil number 0 and no aim.
    if (pupils.value().empty())
        copies.push_back(SheetCopy{});
    for (int p : pupils.value()) {
        SheetCopy copy;
        copy.pupilNumber = p;
        copy.pupilName = app.roster.pupilNameByNumber[static_cast<std::size_t>(p)];
        // The recent window needs a clock, so without one the copy stays unaimed even when
        // order.aim is set.
        if (order.aim && app.clock) {
            const QDate today = app.clock->Today();
            copy.aim = AimForMistakes(PupilMistakeCounts(app, p, RecentMistakesFrom(today), today));
        }
        copies.push_back(copy);
    }
    std::vector<DrawStep> steps;
    // Seeds rise with the copy's index, so with seed 434567 the third copy uses 434569 and each
    // sheet can be redrawn from the seed in its footer.
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SheetCopy& copy = copies[i];
        copy.seed = order.seed + i;
        copy.problems = DrawSheetProblems(order.level, order.count, copy.seed, copy.aim);
        AppendWorksheet(steps, surface, heading, copy);
    }
    return steps;
}

Result<std::vector<DrawStep>> BuildReportDocument(AppState& app, const QDate& month, const PrintAudience& audience,
                                                  const ChartSurface& surface)
{
    using R = Result<std::vector<DrawStep>>;
    if (!month.isValid())
        return R::Failure(u"月は 2026-12 のように書いてください。"_s);
    const auto pupils = AudiencePupils(app, audience, true);
    if (!pupils.ok())
        return R::Failure(pupils.error());
    // INT_MAX as the record limit reads the whole table, so older months are covered too.
    const auto records = ReadTableRecords(app, INT_MAX);
    if (!records.ok())
        return R::Failure(records.error());
    // Any day of the month works: first is day 1, and one month on minus one day is that month's
    // last day, so a 30-day month spans days 1 to 30.
    const QDate first(month.year(), month.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    // Mistake counts are filled in pupil-list order, so ComputeMonthReports can pair them with
    // pupils by index.
    std::vector<std::array<int, kMistakeKindCount>> mistakes;
    mistakes.reserve(pupils.value().size());
    for (int p : pupils.value())
        mistakes.push_back(PupilMistakeCounts(app, p, first, last));
    const std::vector<PupilMonthReport> reports = ComputeMonthReports(app, records.value(), pupils.value(), first, mistakes);
    std::vector<DrawStep> steps;
    const QDate printed = app.clock ? app.clock->Today() : QDate();
    for (const PupilMonthReport& r : reports)
        AppendParentReport(steps, surface, app, r, printed);
    return steps;
}

QString DatedPdfPath(const AppState& app, const QString& stem, const QDateTime& now)
{
    // The time stamp has one-second resolution, so the loop below appends _2, _3 and so on until
    // the name is unused.
    const QString base = app.paths.dataFolder + stem + u"_"_s + now.toString(u"yyyyMMdd_HHmmss"_s);
    QString path = base + u".pdf"_s;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = base + u"_"_s + QString::number(n) + u".pdf"_s;
    return path;
}

Result<QString> OutputPrint(const AppState& app, ReportPrinter& printer, const std::vector<DrawStep>& steps,
                            const QString& stem, const QString& what)
{
    // A non-empty printer name means a configured printer; only then is the PDF fallback skipped.
    const QString printerName = printer.PrinterName();
    if (!printerName.isEmpty()) {
        const Status printed = printer.Print(steps);
        if (!printed.ok())
            return Result<QString>::Failure(u"プリンター「%1」で印刷できませんでした。\n%2"_s.arg(printerName, printed.error()));
        return Result<QString>(u"%1をプリンター「%2」に印刷しました。"_s.arg(what, printerName));
    }
    // The app's clock is preferred over system time, so the file name follows the same clock as
    // the rest of the app.
    const QString path = DatedPdfPath(app, stem, app.clock ? app.clock->Now() : QDateTime::currentDateTime());
    const Status written = printer.WritePdf(path, steps);
    if (!written.ok())
        return Result<QString>::Failure(
            u"%1をPDFファイルに保存できませんでした。\n%2\n%3"_s.arg(what, QDir::toNativeSeparators(path), written.error()));
    return Result<QString>(
        u"プリンターが設定されていないため、%1をPDFファイルに保存しました。\n%2"_s.arg(what, QDir::toNativeSeparators(path)));
}
