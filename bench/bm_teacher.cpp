// The teacher's tools on a score file of 100000 records: the records manager's list (the lines
// alone, and the whole form as the teacher waits for it), the distribution of one level as the
// criteria editor shows it, and the CSV export.
#include "widget_bench_main.h"
#include "bench_installation.h"

#include "teacher/frm_data_form.h"
#include "teacher/records_export.h"
#include "teacher/records_manager.h"
#include "teacher/time_distribution.h"

#include <QApplication>
#include <QListView>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 100000;

// 2000 pupils and 100000 records on two levels.
struct Installation : BenchInstallation {
    Installation() : BenchInstallation(2)
    {
        app.schoolCode = QStringLiteral("01234");
        app.schoolName = QStringLiteral("ケタワザ塾");
        WriteRoster(2000);
        WriteScores(kRecords, 2000, 2);
    }
};

void BM_RecordsListLines(benchmark::State& state)
{
    Installation inst;
    RecordsManager manager(inst.app);
    for (auto _ : state) {
        const Status s = manager.Fill();
        benchmark::DoNotOptimize(s.ok());
    }
    state.counters["lines"] = double(manager.List().lines.size());
}
BENCHMARK(BM_RecordsListLines)->Unit(benchmark::kMillisecond);

void BM_RecordsManagerForm(benchmark::State& state)
{
    Installation inst;
    for (auto _ : state) {
        FrmData form(inst.app, inst.navigator);
        form.show();
        form.FormActivate();
        benchmark::DoNotOptimize(form.findChild<QListView*>(QStringLiteral("List1"))->model()->rowCount());
        QCoreApplication::processEvents();   // the first paint of the list
    }
}
BENCHMARK(BM_RecordsManagerForm)->Unit(benchmark::kMillisecond);

void BM_DistributionOneLevel(benchmark::State& state)
{
    Installation inst;
    for (auto _ : state) {
        TimeDistribution d;
        const Status s = d.BuildFromFile(inst.app);
        benchmark::DoNotOptimize(s.ok());
        benchmark::DoNotOptimize(d.AllLines(1).size() + d.BestLines(1).size());
    }
}
BENCHMARK(BM_DistributionOneLevel)->Unit(benchmark::kMillisecond);

// Only the lines of a level, as a key press in the editor makes them: no file is read.
void BM_DistributionLinesOnly(benchmark::State& state)
{
    Installation inst;
    TimeDistribution d;
    const Status s = d.BuildFromFile(inst.app);
    benchmark::DoNotOptimize(s.ok());
    for (auto _ : state)
        benchmark::DoNotOptimize(d.AllLines(2).size() + d.BestLines(2).size());
}
BENCHMARK(BM_DistributionLinesOnly)->Unit(benchmark::kMicrosecond);

void BM_CsvExport(benchmark::State& state)
{
    Installation inst;
    const QString path = inst.dir.path() + QStringLiteral("/export.csv");
    for (auto _ : state) {
        const auto done = ExportRecordsCsv(inst.app, path);
        benchmark::DoNotOptimize(done.ok());
    }
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

}  // namespace

KETAWAZA_WIDGET_BENCHMARK_MAIN()
