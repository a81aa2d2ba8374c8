// The name list is rebuilt on every change of display mode or filter and on every return to the
// name screen: statistics from the score file, the roster file, the sort and the filter.
#include "bench_installation.h"

#include "selection/name_list.h"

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

void BM_NameListRebuild(benchmark::State& state)
{
    Installation inst(static_cast<int>(state.range(1)));
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        NameList list = 名簿表示(inst.app, mode, QStringLiteral("全学年"));
        benchmark::DoNotOptimize(list.list1.size());
    }
    state.counters["lines"] = static_cast<double>(名簿表示(inst.app, mode, QStringLiteral("全学年")).list1.size());
}
BENCHMARK(BM_NameListRebuild)
    ->ArgNames({"mode", "records"})
    ->Args({0, 20000})
    ->Args({1, 20000})
    ->Args({1, 40000})
    ->Args({1, 200000})
    ->Unit(benchmark::kMillisecond);

// The list alone, statistics as they stand (the roster read, sort and filter).
void BM_NameListFromStats(benchmark::State& state)
{
    Installation inst;
    名簿表示(inst.app, 1, QStringLiteral("全学年"));
    for (auto _ : state) {
        NameList list = BuildNameList(inst.app, 1, QStringLiteral("小学生全体"));
        benchmark::DoNotOptimize(list.list1.size());
    }
}
BENCHMARK(BM_NameListFromStats)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
