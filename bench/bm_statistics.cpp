// The statistics recomputation (load of the score file plus the per-pupil, per-level sums) beside the
// bare read and decode of the same records, on files of 20000 records in the page cache.
//   case 0: 500 pupils x 2 levels (a school's real spread)
//   case 1: 9999 pupils x 100 levels (every record on its own entry, nearly)
#include "bench_installation.h"

#include "common/date_serial.h"
#include "platform/clock.h"
#include "results/judgement.h"
#include "results/score_file.h"
#include "startup/app_state.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

struct Fixture {
    QTemporaryDir dir;
    SystemClock clock;
    AppState app;
    QString path;
};

// One fixture per case, built once: 20000 records over the last 30 days, a few time-limit runs.
Fixture& FixtureFor(int spread)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& slot = fixtures[spread];
    if (slot)
        return *slot;
    slot = std::make_unique<Fixture>();
    Fixture& f = *slot;
    f.app.clock = &f.clock;
    f.app.paths.dataFolder = f.dir.path() + QLatin1Char('/');
    FillBenchCriteria(f.app, 100);
    f.path = ScoreFilePath(f.app);

    const int pupils = spread == 0 ? 500 : 9999;
    const int levels = spread == 0 ? 2 : 100;
    std::mt19937 gen(20261212u + static_cast<unsigned>(spread));
    const double today = DateSerial(QDate::currentDate());
    std::vector<ScoreRecord> records(kLoadWindow);
    for (int i = 0; i < kLoadWindow; ++i) {
        ScoreRecord& r = records[static_cast<std::size_t>(i)];
        r.playDate = today - static_cast<double>(gen() % 30);
        r.playClock = static_cast<double>(gen() % 86400) / 86400.0;
        r.pupilNumber = static_cast<std::int16_t>(1 + gen() % static_cast<unsigned>(pupils));
        r.level = static_cast<std::int16_t>(1 + gen() % static_cast<unsigned>(levels));
        r.seconds = gen() % 50 == 0 ? 99999 : static_cast<std::int32_t>(20 + gen() % 700);
    }
    const Status written = WriteScoreRecords(f.path, records);
    if (!written)
        std::fprintf(stderr, "fixture not written: %s\n", qPrintable(written.error()));
    return f;
}

void BM_ReadScoreRecords(benchmark::State& state)
{
    Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    std::size_t rows = 0;
    for (auto _ : state) {
        auto read = ReadRecentScoreRecords(f.path, kLoadWindow);
        if (!read.ok()) {
            state.SkipWithError("read failed");
            break;
        }
        rows = read.value().size();
        benchmark::DoNotOptimize(read.value().data());
    }
    state.counters["records"] = static_cast<double>(rows);
}

void BM_RecomputeLevelStats(benchmark::State& state)
{
    Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const Status s = RecomputeLevelStats(f.app);
        if (!s.ok()) {
            state.SkipWithError("recompute failed");
            break;
        }
        benchmark::DoNotOptimize(f.app.stats.At(1, 1).totalPoints);
    }
    state.counters["records"] = f.app.scores.recordCount;
    state.counters["entries"] = f.app.stats.StoredEntries();
    state.counters["table_kB"] = static_cast<double>(f.app.stats.HeldBytes()) / 1024.0;
    state.counters["best_kB"] = static_cast<double>(f.app.scores.best.HeldBytes()) / 1024.0;
}

// The score-file load alone (read, decode, columns and best times), to show what the sums add.
void BM_LoadScoreRecords(benchmark::State& state)
{
    Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const Status s = LoadScoreRecords(f.app);
        if (!s.ok()) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(f.app.scores.recordCount);
    }
}

// Read and recompute alternate per case, so that both see the same cache state.
BENCHMARK(BM_ReadScoreRecords)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadScoreRecords)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecomputeLevelStats)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadScoreRecords)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadScoreRecords)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecomputeLevelStats)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
