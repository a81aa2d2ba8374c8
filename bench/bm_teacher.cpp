// The teacher's tools on a score file of 100000 records: the records manager's list (the lines
// alone, and the whole form as the teacher waits for it), the distribution of one level as the
// criteria editor shows it, and the CSV export. The records manager again on files of 20000,
// 200000 and 2 million records, each figure beside the plain read of the same file.
#include "widget_bench_main.h"
#include "bench_floor.h"
#include "bench_installation.h"

#include "teacher/frm_data_form.h"
#include "teacher/records_export.h"
#include "teacher/records_manager.h"
#include "teacher/time_distribution.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <map>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
    state.counters["lines"] = double(manager.List().Size());
}
BENCHMARK(BM_RecordsListLines)->Unit(benchmark::kMillisecond);

void BM_RecordsManagerForm(benchmark::State& state)
{
    Installation inst;
    for (auto _ : state) {
        FrmData form(inst.app, inst.navigator);
        form.show();
        form.FormActivate();
        benchmark::DoNotOptimize(form.findChild<QAbstractItemView*>(QStringLiteral("List1"))->model()->rowCount());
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

// 2000 pupils and `records` records on two levels, written in large blocks: the records repeat
// every 6000 (30 days, 2000 pupils, 200 times, 2 levels), so one encoded block serves the whole
// file and 2 million records take a moment even under a sanitizer. Each size is written once per
// process.
struct GrowthInstallation : BenchInstallation {
    explicit GrowthInstallation(int records) : BenchInstallation(2)
    {
        app.schoolCode = QStringLiteral("01234");
        app.schoolName = QStringLiteral("ケタワザ塾");
        WriteRoster(2000);
        constexpr int kPeriod = 6000;
        const double today = DateSerial(clock.Today());
        QByteArray period;
        period.reserve(kPeriod * kScoreRecordSize);
        for (int i = 0; i < kPeriod; ++i) {
            ScoreRecord rec;
            rec.playDate = today - (i % 30);
            rec.playClock = (8 * 3600 + i % 36000) / 86400.0;
            rec.pupilNumber = static_cast<std::int16_t>(1 + (i * 7) % 2000);
            rec.level = static_cast<std::int16_t>(1 + i % 2);
            rec.seconds = 25 + i % 200;
            period += EncodeScoreRecord(rec);
        }
        QByteArray block;
        for (int i = 0; i < 10; ++i)
            block += period;
        QFile file(ScoreFilePath(app));
        FixtureOrExit(file.open(QIODevice::WriteOnly), file.fileName());
        qint64 left = qint64(records) * kScoreRecordSize;
        while (left > 0) {
            const qint64 n = std::min<qint64>(left, block.size());
            FixtureOrExit(file.write(block.constData(), n) == n, file.fileName());
            left -= n;
        }
        file.close();
        FixtureOrExit(QFileInfo(file).size() == qint64(records) * kScoreRecordSize, file.fileName());
    }
};

GrowthInstallation& GrowthFile(int records)
{
    static std::map<int, std::unique_ptr<GrowthInstallation>> made;
    auto& slot = made[records];
    if (!slot)
        slot = std::make_unique<GrowthInstallation>(records);
    return *slot;
}

// The resident memory before a measured step, with the heap's free pages handed back first, so
// that what an earlier benchmark freed does not hide what this one takes.
double ResidentBefore()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    return ResidentMegabytes();
}

// The floor of the records manager: the score file's bytes read as they are, under the lock.
double PlainReadMs(const AppState& app)
{
    return MedianMilliseconds([&] {
        const auto bytes = ReadScoreFileBytes(app);
        benchmark::DoNotOptimize(bytes.ok());
    }, 3);
}

// The list as the records manager reads it: the file and the rows made of it.
void BM_RecordsManagerRead(benchmark::State& state)
{
    GrowthInstallation& inst = GrowthFile(int(state.range(0)));
    const double floorMs = PlainReadMs(inst.app);
    double rowsMb = 0.0;
    {
        RecordsManager manager(inst.app);
        const double before = ResidentBefore();
        FixtureOrExit(manager.Fill().ok(), QStringLiteral("records manager fill"));
        rowsMb = ResidentMegabytes() - before;
    }
    RecordsManager manager(inst.app);
    RunAgainstFloor(state, floorMs, [&] {
        const Status s = manager.Fill();
        benchmark::DoNotOptimize(s.ok());
    });
    state.counters["rows_MB"] = rowsMb;
}
BENCHMARK(BM_RecordsManagerRead)->Arg(20000)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond);

// The records manager as the teacher waits for it: made, read, listed and painted once. Like
// RunAgainstFloor, but the form is closed after its time is taken: leaving is not opening.
void BM_RecordsManagerShown(benchmark::State& state)
{
    GrowthInstallation& inst = GrowthFile(int(state.range(0)));
    const double floorMs = PlainReadMs(inst.app);
    const auto open = [&] {
        auto form = std::make_unique<FrmData>(inst.app, inst.navigator);
        form->show();
        form->FormActivate();
        QCoreApplication::processEvents();   // the first paint of the list
        return form;
    };
    double rowsMb = 0.0;
    int lines = 0;
    {
        const double before = ResidentBefore();
        const auto form = open();
        rowsMb = ResidentMegabytes() - before;
        lines = form->findChild<QAbstractItemView*>(QStringLiteral("List1"))->model()->rowCount();
    }
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto form = open();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(form.get());
    }
    const double median = MedianOf(times);
    state.counters["ms"] = median;
    state.counters["floor_ms"] = floorMs;
    state.counters["x_floor"] = floorMs > 0 ? median / floorMs : 0.0;
    state.counters["rows_MB"] = rowsMb;
    state.counters["lines"] = lines;
}
BENCHMARK(BM_RecordsManagerShown)->Arg(20000)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond);

}  // namespace

KETAWAZA_WIDGET_BENCHMARK_MAIN()
