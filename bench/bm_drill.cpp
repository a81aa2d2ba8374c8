// Problem drawing (with its rejections) and the drill's per-key and per-second work.
#include "drill/drill_run.h"
#include "drill/problem.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "startup/app_state.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class StepClock final : public Clock {
public:
    double seconds = 36000.0;
    double SecondsSinceMidnight() const override { return seconds; }
    QDate Today() const override { return QDate(2026, 12, 12); }
    QDateTime Now() const override { return QDateTime(Today(), QTime(10, 0)); }
    qint64 MonotonicMs() const override { return static_cast<qint64>(seconds * 1000); }
};

void BM_MakeProblem(benchmark::State& state)
{
    MersenneRandom random(7);
    const int kind = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeProblem(random, kind));
}
BENCHMARK(BM_MakeProblem)->Arg(1)->Arg(2);

void BM_FormatDigitString(benchmark::State& state)
{
    std::int64_t digits = 98901;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatDigitString(digits, 6));
        digits = digits == 98901 ? 1100 : 98901;
    }
}
BENCHMARK(BM_FormatDigitString);

// One answer typed and judged wrong (a negative answer is never right), two "+" and a tick: the
// work between two problems.
void BM_WrongAnswerCycle(benchmark::State& state)
{
    QTemporaryDir dir;
    StepClock clock;
    MersenneRandom random(11);
    AppState app;
    app.clock = &clock;
    app.random = &random;
    app.paths.dataFolder = dir.path() + QStringLiteral("/");
    app.currentLevel = 1;
    app.criteria[1].targetTime = 40;
    app.criteria[1].lowestPassTime = 60;
    DrillRun run(app, DrillHooks{});
    run.Activate(4950);
    for (auto _ : state) {
        for (char c : {'-', '1', '2', '.', '3', ' ', '+', '+'})
            run.KeyPress(c);
        // The penalties would otherwise bring the run to its time limit.
        app.drillStartTime = static_cast<float>(clock.seconds);
        clock.seconds += 0.001;
        run.Tick();
    }
    if (app.timeUp != 0 || app.runFinished != 0)
        state.SkipWithError("the run ended; the figure would not be the cycle's");
}
BENCHMARK(BM_WrongAnswerCycle);

} // namespace

BENCHMARK_MAIN();
