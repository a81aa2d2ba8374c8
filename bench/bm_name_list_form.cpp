// The whole rebuild of the name screen's list as the pupil waits for it: statistics, roster, sort,
// filter and the list widgets.
#include "widget_bench_main.h"
#include "bench_installation.h"

#include "selection/namesel_form.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// 2000 pupils of every grade and 20000 score records on two levels.
struct Installation : BenchInstallation {
    Installation() : BenchInstallation(2)
    {
        WriteRoster(2000);
        WriteScores(20000, 2000, 2);
    }
};

void BM_NameScreenRebuild(benchmark::State& state)
{
    Installation inst;
    namesel form(inst.app, inst.navigator);
    form.show();
    form.FormActivate();
    int mode = 0;
    for (auto _ : state) {
        form.Option1_Click(mode);
        mode = (mode + 1) % 4;
    }
}
BENCHMARK(BM_NameScreenRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

KETAWAZA_WIDGET_BENCHMARK_MAIN()
