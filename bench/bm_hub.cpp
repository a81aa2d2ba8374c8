// The refresh of the student hub: statistics recomputed from a full score file (20000 records of a
// 2000-pupil roster), then every text of the page. Measured in the core alone and on the form.
#include "widget_bench_main.h"
#include "bench_floor.h"
#include "bench_installation.h"

#include "common/date_serial.h"
#include "hub/hub_columns.h"
#include "hub/seisekitime1_form.h"
#include "platform/clock.h"
#include "results/judgement.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int kRosterSize = 2000;
constexpr int kRecords = 20000;

struct HubFixture {
    QTemporaryDir dir;
    SystemClock clock;
    std::unique_ptr<AppState> app = std::make_unique<AppState>();

    explicit HubFixture(int levels)
    {
        AppState& a = *app;
        a.clock = &clock;
        a.paths.dataFolder = dir.path() + QStringLiteral("/");
        a.paths.dataRoot = a.paths.dataFolder;
        a.programTitle = QStringLiteral("ケタワザ筆算");
        a.pupilId = 17;
        a.pupilName = QStringLiteral("山田花子");
        a.pupilGrade = QStringLiteral("小５");
        a.allLevelsOpen = 1;
        a.levelCount = levels;
        a.finalLevel = levels;
        for (int i = 1; i <= levels; ++i)
            a.levelNames[static_cast<size_t>(i)] = QStringLiteral("レベル") + QString::number(i);
        FillBenchCriteria(a, levels);
        for (int p = 1; p <= kRosterSize; ++p) {
            RosterEntry e;
            e.number = static_cast<std::int16_t>(p);
            e.cohortYear = static_cast<std::int16_t>(2015 + p % 9);
            e.name = QStringLiteral("生徒") + QString::number(p);
            a.roster.rosterRecords.push_back(e);
            a.roster.pupilNumberByLine.push_back(p);
            a.roster.pupilNameByNumber[static_cast<size_t>(p)] = e.name;
        }
        a.roster.rosterCount = kRosterSize;

        // Runs spread over the last 60 days, every pupil and level.
        std::mt19937 rng(12345);
        const double today = DateSerial(clock.Today());
        WriteBenchScores(dir.filePath(QStringLiteral("成績累積データ.dat")), kRecords, [&](int) {
            ScoreRecord r;
            r.playDate = today - static_cast<double>(rng() % 60);
            r.playClock = static_cast<double>(rng() % 86400) / 86400.0;
            r.pupilNumber = static_cast<std::int16_t>(1 + rng() % kRosterSize);
            r.level = static_cast<std::int16_t>(1 + rng() % static_cast<unsigned>(levels));
            r.seconds = static_cast<std::int32_t>(20 + rng() % 300);
            return r;
        });
    }
};

// The core part of one refresh: statistics, then every text of the header and the columns.
void BM_HubRefreshCore(benchmark::State& state)
{
    HubFixture fx(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const Status s = RecomputeLevelStats(*fx.app);
        if (!s.ok())
            state.SkipWithError("recompute failed");
        HubRefreshTexts texts = BuildHubRefreshTexts(*fx.app);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_HubRefreshCore)->Arg(2)->Arg(13)->Unit(benchmark::kMillisecond);

// The texts alone, without the recomputation.
void BM_HubTextsOnly(benchmark::State& state)
{
    HubFixture fx(static_cast<int>(state.range(0)));
    RecomputeLevelStats(*fx.app);
    for (auto _ : state) {
        HubRefreshTexts texts = BuildHubRefreshTexts(*fx.app);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_HubTextsOnly)->Arg(2)->Arg(13)->Unit(benchmark::kMicrosecond);

// The whole activation of the form, painted controls included; beside it the floor of the same
// run, the core part of the refresh (statistics and every text).
void BM_HubRefreshForm(benchmark::State& state)
{
    HubFixture fx(static_cast<int>(state.range(0)));
    FakeNavigator navigator;
    navigator.hubLoaded = true;
    seisekitime1 form(*fx.app, navigator);
    form.show();
    QApplication::processEvents();
    const double floor = MedianMilliseconds([&] {
        const Status s = RecomputeLevelStats(*fx.app);
        HubRefreshTexts texts = BuildHubRefreshTexts(*fx.app);
        benchmark::DoNotOptimize(texts);
        benchmark::DoNotOptimize(s);
    });
    RunAgainstFloor(state, floor, [&] {
        form.FormActivate();
        QApplication::processEvents();   // the repaint the changed labels asked for
    });
}
BENCHMARK(BM_HubRefreshForm)->Arg(2)->Arg(13)->Unit(benchmark::kMillisecond);

} // namespace

KETAWAZA_WIDGET_BENCHMARK_MAIN()
