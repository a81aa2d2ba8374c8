// The statistics recomputation (load of the score file plus the per-pupil, per-level sums) beside the
// bare read and decode of the same records, on score files in the page cache: as the hub meets it
// between runs (the file unchanged since the last load) and afresh (every pass decodes and sums).
// Each figure prints, beside its median, the floor measured in the same run (floor_ms: a plain
// pread of the bytes the load reads, the most recent 20000 records) and the ratio (x_floor).
// The first argument is the spread of the records, the second the number of records in the file:
//   spread 0: 500 pupils x 2 levels (a school's real spread)
//   spread 1: 9999 pupils x 100 levels (every record on its own entry, nearly)
// Both spreads run on a file of 20000 records; spread 0 runs again on files of 40000 and 200000
// records, where the load window keeps every figure but the plain read of the whole file
// (BM_PlainReadWholeFile) flat.
#include "bench_floor.h"
#include "bench_installation.h"

#include "common/date_serial.h"
#include "platform/clock.h"
#include "results/judgement.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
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

// One fixture per spread and size, built once: the records over the last 30 days, a few time-limit
// runs.
Fixture& FixtureFor(const benchmark::State& state)
{
    const int spread = static_cast<int>(state.range(0));
    const int count = static_cast<int>(state.range(1));
    static std::map<std::pair<int, int>, std::unique_ptr<Fixture>> fixtures;
    auto& slot = fixtures[{spread, count}];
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
    std::vector<ScoreRecord> records(static_cast<std::size_t>(count));
    for (ScoreRecord& r : records) {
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

// Where the load's window starts in the file at fd, and its length in bytes: the most recent
// kLoadWindow records.
std::pair<off_t, std::size_t> WindowOf(int fd)
{
    const off_t length = ::lseek(fd, 0, SEEK_END);
    const off_t records = length / kScoreRecordSize;
    const off_t first = std::max<off_t>(0, records - kLoadWindow);
    return {first * kScoreRecordSize, static_cast<std::size_t>((records - first) * kScoreRecordSize)};
}

// The floor every figure here is measured against: the load's window of the file in one pread into
// a buffer, from the page cache, with no decode. Median of many reads, in milliseconds.
double PlainReadMilliseconds(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0)
        return 0.0;
    const auto [offset, size] = WindowOf(fd);
    std::vector<char> buffer(size);
    const double ms = MedianMilliseconds(
        [&] {
            const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), offset);
            benchmark::DoNotOptimize(got);
            benchmark::ClobberMemory();
        },
        301);
    ::close(fd);
    return ms;
}

// Runs body once per iteration (it returns false after reporting a failure) and prints its median
// beside the plain read of the same file, measured in this run.
template <class Body>
void MeasureAgainstPlainRead(benchmark::State& state, const QString& path, Body&& body)
{
    const double floorMs = PlainReadMilliseconds(path);
    bool ok = true;
    RunAgainstFloor(state, floorMs, [&] {
        if (ok)
            ok = body();
    });
}

// One pread of `size` bytes from `offset` per iteration.
void PlainRead(benchmark::State& state, const QString& path, bool wholeFile)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0) {
        state.SkipWithError("open failed");
        return;
    }
    auto [offset, size] = WindowOf(fd);
    if (wholeFile) {
        size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
        offset = 0;
    }
    std::vector<char> buffer(size);
    ssize_t got = 0;
    for (auto _ : state) {
        got = ::pread(fd, buffer.data(), buffer.size(), offset);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    ::close(fd);
    if (got != static_cast<ssize_t>(size))
        state.SkipWithError("short read");
    state.counters["bytes"] = static_cast<double>(got);
}

void BM_PlainRead(benchmark::State& state)
{
    PlainRead(state, FixtureFor(state).path, false);
}

// The whole file, as a reader without the window would take it.
void BM_PlainReadWholeFile(benchmark::State& state)
{
    PlainRead(state, FixtureFor(state).path, true);
}

void BM_ReadScoreRecords(benchmark::State& state)
{
    Fixture& f = FixtureFor(state);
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

// A load of a file that has not changed since the last load finds the same bytes and keeps what it
// holds; "afresh" forgets that before each pass, as after a run that added a record, so that every
// pass decodes the records and works out the sums.
void Forget(Fixture& f, bool afresh)
{
    if (afresh)
        f.app.scores.matchesReadBuffer = false;
}

void Recompute(benchmark::State& state, bool afresh)
{
    Fixture& f = FixtureFor(state);
    const std::uint64_t decodedBefore = f.app.scores.decodedLoads;
    const std::uint64_t summedBefore = f.app.statsSummed;
    std::int64_t passes = 0;
    MeasureAgainstPlainRead(state, f.path, [&] {
        Forget(f, afresh);
        const Status s = RecomputeLevelStats(f.app);
        if (!s.ok()) {
            state.SkipWithError("recompute failed");
            return false;
        }
        benchmark::DoNotOptimize(f.app.stats.At(1, 1).totalPoints);
        ++passes;
        return true;
    });
    state.counters["records"] = f.app.scores.recordCount;
    state.counters["entries"] = f.app.stats.StoredEntries();
    state.counters["table_kB"] = static_cast<double>(f.app.stats.HeldBytes()) / 1024.0;
    state.counters["best_kB"] = static_cast<double>(f.app.scores.best.HeldBytes()) / 1024.0;
    // The share of passes that decoded the records and summed them: 1 afresh, nearly 0 on an
    // unchanged file.
    const double n = static_cast<double>(std::max<std::int64_t>(passes, 1));
    state.counters["decoded"] = static_cast<double>(f.app.scores.decodedLoads - decodedBefore) / n;
    state.counters["summed"] = static_cast<double>(f.app.statsSummed - summedBefore) / n;
}

void BM_RecomputeLevelStats(benchmark::State& state)
{
    Recompute(state, false);
}

void BM_RecomputeLevelStatsAfresh(benchmark::State& state)
{
    Recompute(state, true);
}

// The score-file load alone (read, decode, columns and best times), to show what the sums add.
void Load(benchmark::State& state, bool afresh)
{
    Fixture& f = FixtureFor(state);
    MeasureAgainstPlainRead(state, f.path, [&] {
        Forget(f, afresh);
        const Status s = LoadScoreRecords(f.app);
        if (!s.ok()) {
            state.SkipWithError("load failed");
            return false;
        }
        benchmark::DoNotOptimize(f.app.scores.recordCount);
        return true;
    });
}

void BM_LoadScoreRecords(benchmark::State& state)
{
    Load(state, false);
}

void BM_LoadScoreRecordsAfresh(benchmark::State& state)
{
    Load(state, true);
}

// Each spread and size runs its benchmarks together, so that all of them see the same cache state.
void SpreadAndSize(benchmark::internal::Benchmark* b, int spread, int records)
{
    b->Args({spread, records})->ArgNames({"spread", "records"})->Unit(benchmark::kMicrosecond);
}

#define KETAWAZA_STATISTICS_AT(spread, records)                                  \
    BENCHMARK(BM_PlainRead)->Apply([](auto* b) { SpreadAndSize(b, spread, records); });           \
    BENCHMARK(BM_PlainReadWholeFile)->Apply([](auto* b) { SpreadAndSize(b, spread, records); });  \
    BENCHMARK(BM_ReadScoreRecords)->Apply([](auto* b) { SpreadAndSize(b, spread, records); });    \
    BENCHMARK(BM_LoadScoreRecords)->Apply([](auto* b) { SpreadAndSize(b, spread, records); });    \
    BENCHMARK(BM_LoadScoreRecordsAfresh)->Apply([](auto* b) { SpreadAndSize(b, spread, records); }); \
    BENCHMARK(BM_RecomputeLevelStats)->Apply([](auto* b) { SpreadAndSize(b, spread, records); }); \
    BENCHMARK(BM_RecomputeLevelStatsAfresh)->Apply([](auto* b) { SpreadAndSize(b, spread, records); })

KETAWAZA_STATISTICS_AT(0, 20000);
KETAWAZA_STATISTICS_AT(1, 20000);
// Growth: the same spread on larger files.
KETAWAZA_STATISTICS_AT(0, 40000);
KETAWAZA_STATISTICS_AT(0, 200000);

} // namespace

BENCHMARK_MAIN();
