// The score file: one append to a full-sized file, the bare read of the 20000 most recent records,
// and the whole load with the best-time tables.
#include "common/date_serial.h"
#include "platform/clock.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"

#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Each fixture file holds exactly this many records, and the read and load benchmarks reject any
// pass that does not return all of them.
constexpr int kRecords = 20000;

// Records spread over `pupils` pupils and `levels` levels, dated over the last year.
std::vector<ScoreRecord> Spread(int pupils, int levels)
{
    std::vector<ScoreRecord> records(kRecords);
    // A fixed date keeps the file identical from run to run.
    const double today = DateSerial(QDate(2026, 12, 12));
    for (int i = 0; i < kRecords; ++i) {
        ScoreRecord& r = records[size_t(i)];
        // Multiplying by 7919 and taking the remainder mod 365 scatters dates over the past year,
        // e.g. i=1 lands 254 days back.
        r.playDate = today - (i * 7919) % 365;
        r.playClock = (i % 1000) / 1000.0;
        // Pupil numbers run from 1 to `pupils`: with 500 pupils, i=17 gives 527 % 500 = 27, so
        // pupil 28.
        r.pupilNumber = static_cast<std::int16_t>(1 + (i * 31) % pupils);
        // The level changes every `pupils` records: with 500 pupils and 2 levels, records 0–499
        // are level 1, 500–999 level 2, and 1000 starts level 1 again.
        r.level = static_cast<std::int16_t>(1 + (i / pupils) % levels);
        r.seconds = 20 + (i * 13) % 400;
        r.schoolCode = "01234";
    }
    return records;
}

struct ScoreFileFixture {
    QTemporaryDir dir;
    SystemClock clock;
    AppState app;
    explicit ScoreFileFixture(int pupils, int levels)
    {
        // The constructor has no benchmark state to skip with, so a failed fixture ends the
        // process.
        if (!dir.isValid()) {
            std::fprintf(stderr, "no temporary folder\n");
            std::exit(1);
        }
        app.clock = &clock;
        app.paths.dataFolder = dir.path() + QStringLiteral("/");
        app.schoolCode = QStringLiteral("01234");
        const Status s = WriteScoreRecords(ScoreFilePath(app), Spread(pupils, levels));
        if (!s.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(s.error()));
            std::exit(1);
        }
    }
};

void ReportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the process's peak in kilobytes on Linux, so dividing by 1024 gives MiB, and
    // earlier benchmarks in the same process raise it too.
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

// Arg 0: 500 pupils over 2 levels; arg 1: 9999 pupils over 100 levels.
void SpreadArgs(benchmark::internal::Benchmark* b)
{
    b->ArgName("spread")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
}
int Pupils(const benchmark::State& state) { return state.range(0) == 0 ? 500 : 9999; }
int Levels(const benchmark::State& state) { return state.range(0) == 0 ? 2 : 100; }

void BM_AppendScoreRecord(benchmark::State& state)
{
    // Each iteration appends one record, so the file grows past kRecords as the loop runs.
    ScoreFileFixture f(500, 2);
    f.app.pupilId = 12;
    f.app.currentLevel = 1;
    f.app.seconds = 63;
    for (auto _ : state) {
        const Status s = AppendScoreRecord(f.app);
        if (!s.ok()) {
            state.SkipWithError(qPrintable(s.error()));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    ReportPeakMemory(state);
}
BENCHMARK(BM_AppendScoreRecord)->Unit(benchmark::kMicrosecond);

void BM_ReadScoreRecords(benchmark::State& state)
{
    ScoreFileFixture f(Pupils(state), Levels(state));
    const QString path = ScoreFilePath(f.app);
    for (auto _ : state) {
        auto rows = ReadRecentScoreRecords(path, kLoadWindow);
        // A short or failed read stops the benchmark rather than timing a partial result.
        if (!rows.ok() || rows.value().size() != size_t(kRecords)) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(rows.value().data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    ReportPeakMemory(state);
}
BENCHMARK(BM_ReadScoreRecords)->Apply(SpreadArgs);

void BM_LoadScoreRecords(benchmark::State& state)
{
    ScoreFileFixture f(Pupils(state), Levels(state));
    for (auto _ : state) {
        const Status s = LoadScoreRecords(f.app);
        if (!s.ok() || f.app.scores.recordCount != kRecords) {
            state.SkipWithError("load failed");
            break;
        }
        // Querying the best-time table keeps the compiler from dropping the load's work.
        benchmark::DoNotOptimize(BestSeconds(f.app.scores, 1, 1));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    ReportPeakMemory(state);
}
BENCHMARK(BM_LoadScoreRecords)->Apply(SpreadArgs);

} // namespace

BENCHMARK_MAIN();
