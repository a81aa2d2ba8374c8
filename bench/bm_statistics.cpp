// The statistics recomputation (load of the score file plus the per-pupil, per-level sums) beside the
// bare read and decode of the same records, on files of 20000 records in the page cache. Each figure
// is also given as x_plain: its mean time over a plain pread of the same file (BM_PlainRead).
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

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>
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

// Processor time of this thread, in microseconds: the ratios below stay meaningful on a machine that
// is busy with other work, where wall-clock figures swing by several times.
double ThreadMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The floor every figure here is measured against: the whole file in one pread into a buffer, from
// the page cache, with no decode. Median of many reads, in microseconds of processor time.
double PlainReadMicros(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0)
        return 0.0;
    std::vector<char> buffer(static_cast<std::size_t>(kLoadWindow) * 44 + 4096);
    std::vector<double> times;
    for (int k = 0; k < 301; ++k) {
        const double start = ThreadMicros();
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), 0);
        benchmark::DoNotOptimize(got);
        benchmark::ClobberMemory();
        times.push_back(ThreadMicros() - start);
    }
    ::close(fd);
    std::nth_element(times.begin(), times.begin() + 150, times.end());
    return times[150];
}

// Runs body once per iteration and reports its mean processor time as a multiple of the plain read.
template <class Body>
void MeasureAgainstPlainRead(benchmark::State& state, const QString& path, Body&& body)
{
    std::int64_t iterations = 0;
    const double start = ThreadMicros();
    for (auto _ : state) {
        if (!body())
            break;
        ++iterations;
    }
    const double mean = (ThreadMicros() - start) / static_cast<double>(std::max<std::int64_t>(iterations, 1));
    const double plain = PlainReadMicros(path);
    state.counters["plain_us"] = plain;
    state.counters["x_plain"] = plain > 0.0 ? mean / plain : 0.0;
}

void BM_PlainRead(benchmark::State& state)
{
    Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    const QByteArray name = QFile::encodeName(f.path);
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0) {
        state.SkipWithError("open failed");
        return;
    }
    std::vector<char> buffer(static_cast<std::size_t>(kLoadWindow) * 44 + 4096);
    ssize_t got = 0;
    for (auto _ : state) {
        got = ::pread(fd, buffer.data(), buffer.size(), 0);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    ::close(fd);
    state.counters["bytes"] = static_cast<double>(got);
}

void BM_ReadScoreRecords(benchmark::State& state)
{
    Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    std::size_t rows = 0;
    MeasureAgainstPlainRead(state, f.path, [&] {
        auto read = ReadRecentScoreRecords(f.path, kLoadWindow);
        if (!read.ok()) {
            state.SkipWithError("read failed");
            return false;
        }
        rows = read.value().size();
        benchmark::DoNotOptimize(read.value().data());
        return true;
    });
    state.counters["records"] = static_cast<double>(rows);
}

void BM_RecomputeLevelStats(benchmark::State& state)
{
    Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    MeasureAgainstPlainRead(state, f.path, [&] {
        const Status s = RecomputeLevelStats(f.app);
        if (!s.ok()) {
            state.SkipWithError("recompute failed");
            return false;
        }
        benchmark::DoNotOptimize(f.app.stats.At(1, 1).totalPoints);
        return true;
    });
    state.counters["records"] = f.app.scores.recordCount;
    state.counters["entries"] = f.app.stats.StoredEntries();
    state.counters["table_kB"] = static_cast<double>(f.app.stats.HeldBytes()) / 1024.0;
    state.counters["best_kB"] = static_cast<double>(f.app.scores.best.HeldBytes()) / 1024.0;
}

// The score-file load alone (read, decode, columns and best times), to show what the sums add.
void BM_LoadScoreRecords(benchmark::State& state)
{
    Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
    MeasureAgainstPlainRead(state, f.path, [&] {
        const Status s = LoadScoreRecords(f.app);
        if (!s.ok()) {
            state.SkipWithError("load failed");
            return false;
        }
        benchmark::DoNotOptimize(f.app.scores.recordCount);
        return true;
    });
}

// Read and recompute alternate per case, so that both see the same cache state.
BENCHMARK(BM_PlainRead)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadScoreRecords)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadScoreRecords)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecomputeLevelStats)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRead)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadScoreRecords)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadScoreRecords)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecomputeLevelStats)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
