// The whole rebuild of the name screen's list as the pupil waits for it: statistics, roster, sort,
// filter and the list widgets.
#include "widget_bench_main.h"
#include "bench_installation.h"

#include "selection/namesel_form.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// 2000 pupils of every grade and `records` score records (20000 unless told) on two levels. The
// load reads only the most recent 20000, so larger files show that the rebuild stays flat.
struct Installation : BenchInstallation {
    explicit Installation(int records = 20000) : BenchInstallation(2)
    {
        WriteRoster(2000);
        WriteScores(records, 2000, 2);
    }
};

void BM_NameScreenRebuild(benchmark::State& state)
{
    Installation inst(static_cast<int>(state.range(0)));
    namesel form(inst.app, inst.navigator);
    form.show();
    form.FormActivate();
    int mode = 0;
    for (auto _ : state) {
        form.Option1_Click(mode);
        mode = (mode + 1) % 4;
    }
}
BENCHMARK(BM_NameScreenRebuild)->ArgName("records")->Arg(20000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

KETAWAZA_WIDGET_BENCHMARK_MAIN()
