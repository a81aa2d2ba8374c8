// The hub's rankings, dated tables and charts on a large school: 2000 pupils, 100 levels and a
// full score file of 20000 records. Each is measured in the core alone and through the form.
#include "widget_bench_main.h"
#include "bench_floor.h"
#include "bench_installation.h"

#include "hub/gui/report_printer_gui.h"
#include "hub/grade_tables.h"
#include "hub/hub_columns.h"
#include "hub/level_chart.h"
#include "hub/rankings.h"
#include "hub/report_lines.h"
#include "hub/hub_graph_panel_form.h"
#include "hub/seisekitime1_form.h"
#include "platform/clock.h"
#include "results/judgement.h"
#include "selection/roster.h"

#include <QApplication>
#include <QListView>
#include <QRadioButton>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPupils = 2000;
constexpr int kLevels = 100;
constexpr int kRecords = 20000;

struct SchoolFixture {
    BenchInstallation inst{kLevels};
    AppState& app = inst.app;

    SchoolFixture()
    {
        inst.WriteRoster(kPupils);
        inst.WriteScores(kRecords, kPupils, kLevels);
        app.levelCount = kLevels;
        app.finalLevel = kLevels;
        app.allLevelsOpen = 1;
        for (int i = 1; i <= kLevels; ++i)
            app.levelNames[static_cast<std::size_t>(i)] = QStringLiteral("レベル") + QString::number(i);
        app.pupilId = 17;
        app.pupilName = QStringLiteral("山田花子");
        app.gradeFilter = QStringLiteral("全学年");
        FixtureOrExit(LoadRoster(app).ok(), QStringLiteral("roster"));
        FixtureOrExit(RecomputeLevelStats(app).ok(), QStringLiteral("statistics"));
    }
};

SchoolFixture& School()
{
    static SchoolFixture* school = new SchoolFixture;
    return *school;
}

// Every level's ranking with every line made, as the lists once filled them.
void BM_RankingPassCore(benchmark::State& state)
{
    AppState& app = School().app;
    const auto kind = static_cast<RankingKind>(state.range(0));
    for (auto _ : state) {
        std::size_t lines = 0;
        for (int level = 1; level <= kLevels; ++level) {
            for (const RankingRow& r : BuildRanking(app, level, kind, QStringLiteral("全学年")))
                lines += static_cast<std::size_t>(RankingLine(app, r, kind).size());
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_RankingPassCore)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Every level's ranking rows in one walk, as one pass of the option buttons builds them now; the
// lists make the texts of the lines they show.
void BM_RankingRowsCore(benchmark::State& state)
{
    AppState& app = School().app;
    const auto kind = static_cast<RankingKind>(state.range(0));
    for (auto _ : state) {
        const auto rankings = BuildRankings(app, kLevels, kind, QStringLiteral("全学年"));
        benchmark::DoNotOptimize(rankings.data());
    }
}
BENCHMARK(BM_RankingRowsCore)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_TodayTableCore(benchmark::State& state)
{
    AppState& app = School().app;
    for (auto _ : state) {
        const auto records = ReadTableRecords(app, kTodayTableWindow);
        std::size_t chars = 0;
        for (const GradeTableRow& r : TodayTable(app, records.value(), QStringLiteral("全学年")))
            chars += static_cast<std::size_t>(TodayLine(app, r).size());
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_TodayTableCore)->Unit(benchmark::kMillisecond);

void BM_RangeTableCore(benchmark::State& state)
{
    AppState& app = School().app;
    for (auto _ : state) {
        const auto records = ReadTableRecords(app, kRangeTableWindow);
        std::size_t chars = 0;
        for (const GradeTableRow& r : RangeTable(app, records.value(), 30, QStringLiteral("全学年")))
            chars += static_cast<std::size_t>(RangeLine(app, r, 1).size());
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_RangeTableCore)->Unit(benchmark::kMillisecond);

// Three levels for each of three pupils, from one read of the score file.
void BM_ChartThreePupilsCore(benchmark::State& state)
{
    AppState& app = School().app;
    for (auto _ : state) {
        const auto records = ReadTableRecords(app, kRangeTableWindow);
        const std::vector<DrawStep> steps =
            BuildPanelReport(app, records.value(), {17, 18, 19}, {1, 2, 3}, 1, QStringLiteral("全学年"), A4Surface());
        benchmark::DoNotOptimize(steps.data());
    }
}
BENCHMARK(BM_ChartThreePupilsCore)->Unit(benchmark::kMillisecond);

// The same three pupils written as a PDF of three pages.
void BM_ChartThreePupilsPdf(benchmark::State& state)
{
    AppState& app = School().app;
    const auto records = ReadTableRecords(app, kRangeTableWindow);
    const std::vector<DrawStep> steps =
        BuildPanelReport(app, records.value(), {17, 18, 19}, {1, 2, 3}, 1, QStringLiteral("全学年"), A4Surface());
    QtReportPrinter printer;
    const QString path = app.paths.dataFolder + QStringLiteral("bench.pdf");
    for (auto _ : state) {
        const Status s = printer.WritePdf(path, steps);
        if (!s.ok())
            state.SkipWithError("PDF not written");
    }
}
BENCHMARK(BM_ChartThreePupilsPdf)->Unit(benchmark::kMillisecond);

// The form, activated once; each benchmark then clicks as a pupil would.
struct FormFixture {
    FakeNavigator navigator;
    seisekitime1 form{School().app, navigator};
    FormFixture()
    {
        form.show();
        form.FormActivate();
        QApplication::processEvents();
    }
};

FormFixture& Form()
{
    static FormFixture* fixture = new FormFixture;
    return *fixture;
}

void Click(QRadioButton* b)
{
    b->click();
    QApplication::processEvents();
}

// The lines a column's list shows at once.
int LinesOnScreen(seisekitime1& form)
{
    auto* list = form.findChild<QListView*>(QStringLiteral("List5(1)"));
    const int row = std::max(1, list->sizeHintForRow(0));
    return list->viewport()->height() / row + 1;
}

// The floor of a ranking pass: the bare sort of every level's keys, already gathered, and the
// lines of the four columns in view made from rows already ranked.
double RankingPassFloor(seisekitime1& form, RankingKind kind)
{
    AppState& app = School().app;
    const int visible = LinesOnScreen(form);
    std::vector<std::vector<RankKey>> keys(kLevels + 1);
    for (int level = 1; level <= kLevels; ++level) {
        for (const RankingRow& r : BuildRanking(app, level, kind, QStringLiteral("全学年")))
            keys[static_cast<std::size_t>(level)].push_back(kind == RankingKind::Time
                                                                ? RankKey{r.bestSeconds, 0}
                                                                : RankKey{-r.totalPoints, -r.todayPoints});
    }
    std::vector<std::vector<RankingRow>> shown;
    for (int level = 1; level <= kHubVisibleColumns; ++level)
        shown.push_back(BuildRanking(app, level, kind, QStringLiteral("全学年")));
    return MedianMilliseconds([&] {
        std::size_t work = 0;
        for (int level = 1; level <= kLevels; ++level) {
            std::vector<RankKey> k = keys[static_cast<std::size_t>(level)];
            std::vector<int> payload(k.size());
            SortByKey(k, payload);
            work += payload.size();
        }
        for (const std::vector<RankingRow>& rows : shown) {
            for (int m = 0; m < visible && m < static_cast<int>(rows.size()); ++m)
                work += static_cast<std::size_t>(RankingLine(app, rows[static_cast<std::size_t>(m)], kind).size());
        }
        benchmark::DoNotOptimize(work);
    });
}

// "ﾀｲﾑ表示" / "ﾎﾟｲﾝﾄ表示" with "BEST表示" / "合計累計": every level's list, the progress bar running,
// and the screen painted; beside it the floor of the same run.
void BM_RankingPassForm(benchmark::State& state)
{
    seisekitime1& form = Form().form;
    const int mode = static_cast<int>(state.range(0));
    form.findChild<QRadioButton*>(QStringLiteral("Option1(1)"))->setChecked(true);
    auto* option = form.findChild<QRadioButton*>(QStringLiteral("Option2(%1)").arg(mode));
    Click(option);
    const double floor = RankingPassFloor(form, mode == 0 ? RankingKind::Time : RankingKind::TotalPoints);
    RunAgainstFloor(state, floor, [&] { Click(option); });
}
BENCHMARK(BM_RankingPassForm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor of a table: its core pass, the read of the score file and the rows of the table.
template <class Table>
double TableFloor(int window, Table&& table)
{
    AppState& app = School().app;
    return MedianMilliseconds([&] {
        const auto records = ReadTableRecords(app, window);
        const std::vector<GradeTableRow> rows = table(app, records.value());
        benchmark::DoNotOptimize(rows.data());
    });
}

void BM_TodayTableForm(benchmark::State& state)
{
    seisekitime1& form = Form().form;
    Click(form.findChild<QRadioButton*>(QStringLiteral("Option2(0)")));
    auto* option = form.findChild<QRadioButton*>(QStringLiteral("Option1(2)"));
    const double floor = TableFloor(kTodayTableWindow, [](const AppState& app, const auto& records) {
        return TodayTable(app, records, QStringLiteral("全学年"));
    });
    RunAgainstFloor(state, floor, [&] { Click(option); });
}
BENCHMARK(BM_TodayTableForm)->Unit(benchmark::kMillisecond);

void BM_RangeTableForm(benchmark::State& state)
{
    seisekitime1& form = Form().form;
    Click(form.findChild<QRadioButton*>(QStringLiteral("Option2(0)")));
    auto* option = form.findChild<QRadioButton*>(QStringLiteral("Option1(3)"));
    const double floor = TableFloor(kRangeTableWindow, [](const AppState& app, const auto& records) {
        return RangeTable(app, records, DaysBack(3, app.clock->Today()), QStringLiteral("全学年"));
    });
    RunAgainstFloor(state, floor, [&] { Click(option); });
}
BENCHMARK(BM_RangeTableForm)->Unit(benchmark::kMillisecond);

// Three pupils chosen in the panel's list and drawn on the screen, painted.
void BM_ChartThreePupilsForm(benchmark::State& state)
{
    seisekitime1& form = Form().form;
    Click(form.findChild<QRadioButton*>(QStringLiteral("Option2(2)")));
    form.Panel().Command17_Click();
    auto* list2 = form.findChild<QListView*>(QStringLiteral("List2"));
    for (int k = 16; k < 19; ++k)
        list2->selectionModel()->select(list2->model()->index(k, 0), QItemSelectionModel::Select);
    for (auto _ : state) {
        form.Panel().Command24_Click(0);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ChartThreePupilsForm)->Unit(benchmark::kMillisecond);

} // namespace

KETAWAZA_WIDGET_BENCHMARK_MAIN()
