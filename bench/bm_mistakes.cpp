// Mistake diagnosis: one typed answer diagnosed; the mistake log as it grows over the years (the
// first read, a visit to a pupil's page after one new line, the teacher's "ミス分析" screen), at
// 20000, 200000, 1480000 (about 100 MB, a school's few years) and 2000000 lines; and the screen
// over a log of 100000 wrong answers of 2000 pupils once the log is read.
#include "widget_bench_main.h"
#include "bench_installation.h"

#include "drill/mistake_diagnosis.h"
#include "drill/mistake_log.h"
#include "drill/problem.h"
#include "teacher/frm_mistakes_form.h"
#include "teacher/mistake_analysis.h"

#include <QApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <sys/resource.h>

namespace {

struct Case {
    int a, b, c, d;
    const char* typed;
};

// Per diagnosis, answers to a two-by-two and a three-by-two problem (the longest product text).
const std::vector<std::vector<Case>> kCases = {
    {{47, 34, 2, 1, "15.98"}, {999, 99, 3, 3, ".98901"}},         // Point
    {{47, 34, 2, 1, "1.589"}, {999, 99, 3, 3, "0.09891"}},        // Digits
    {{15, 87, 1, 1, "12.75"}, {102, 58, 1, 1, "13.26"}},          // Partial
    {{29, 69, 1, 1, "19.01"}, {103, 39, 1, 1, "39.17"}},          // Addition
    {{47, 34, 2, 1, "7.77"}, {999, 99, 3, 3, "12345.789012"}},   // Other: every check is tried
};

void BM_DiagnoseAnswer(benchmark::State& state)
{
    std::vector<std::pair<Problem, QString>> inputs;
    for (const Case& c : kCases[static_cast<size_t>(state.range(0))])
        inputs.emplace_back(BuildProblem(c.a >= 100 ? 2 : 1, c.a, c.b, c.c, c.d), QString::fromLatin1(c.typed));
    size_t i = 0;
    for (auto _ : state) {
        const auto& [problem, typed] = inputs[i++ % inputs.size()];
        benchmark::DoNotOptimize(DiagnoseAnswer(problem, typed));
    }
    state.SetLabel(MistakeKindKey(kMistakeKinds[state.range(0)]).toStdString());
}
BENCHMARK(BM_DiagnoseAnswer)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// An installation whose log holds `lines` wrong answers of `pupils` pupils on two levels; the day
// of line i comes from `dayOf` (days before today). Written in pieces, as lines of the program's own
// format, so that the process never holds the whole log.
struct LoggedSchool : BenchInstallation {
    qint64 bytes = 0;

    LoggedSchool(qint64 lines, int pupils, const std::function<int(qint64)>& dayOf) : BenchInstallation(2)
    {
        std::vector<QByteArray> names(static_cast<size_t>(pupils) + 1);
        for (int p = 1; p <= pupils; ++p)
            names[static_cast<size_t>(p)] = EncodeCp932(QStringLiteral("髙橋 生徒%1").arg(p)).value();
        const QDate today = clock.Today();
        QFile f(MistakeLogPath(app));
        FixtureOrExit(f.open(QIODevice::WriteOnly), f.fileName());
        QByteArray piece;
        for (qint64 i = 0; i < lines; ++i) {
            const int pupil = static_cast<int>(1 + (i * 37) % pupils);
            const QDate date = today.addDays(-dayOf(i));
            char head[64];
            std::snprintf(head, sizeof head, "#%04d-%02d-%02d#,\"%02d:%02d:%02d\",%d,\"", date.year(), date.month(),
                          date.day(), int(9 + i % 8), int(i % 60), int((i * 7) % 60), pupil);
            piece += head;
            piece += names[static_cast<size_t>(pupil)];
            char tail[96];
            std::snprintf(tail, sizeof tail, "\",%d,\"4.7\",\"0.34\",\"%d.%02d\",\"%s\"\r\n", int(1 + (i / 7) % 2),
                          int(i % 97 / 10), int(i % 100),
                          qPrintable(MistakeKindKey(kMistakeKinds[(i * 13) % kMistakeKindCount])));
            piece += tail;
            if (piece.size() > (4 << 20) || i + 1 == lines) {
                FixtureOrExit(f.write(piece) == piece.size(), f.fileName());
                bytes += piece.size();
                piece.clear();
            }
        }
    }

    // A new wrong answer of pupil 37, as the drill appends it.
    void AppendOne()
    {
        MistakeRecord r;
        r.date = clock.Today();
        r.time = QTime(15, 0);
        r.pupilNumber = 37;
        r.pupilName = QStringLiteral("髙橋 生徒37");
        r.level = 1;
        r.multiplicand = QStringLiteral("4.7");
        r.multiplier = QStringLiteral("0.34");
        r.typed = QStringLiteral("1.598");
        r.kind = MistakeKind::Point;
        FixtureOrExit(AppendMistakeRecord(MistakeLogPath(app), r).ok(), MistakeLogPath(app));
    }
};

// A school's log in time order over about three years: 300 pupils, one log per size for the whole
// program (writing 2 million lines takes a while).
LoggedSchool& GrownLog(qint64 lines)
{
    static std::map<qint64, std::unique_ptr<LoggedSchool>> logs;
    auto& log = logs[lines];
    if (!log)
        log = std::make_unique<LoggedSchool>(lines, 300, [lines](qint64 i) { return int(1000 - i * 1000 / lines); });
    return *log;
}

void GrowthSizes(benchmark::internal::Benchmark* b)
{
    for (qint64 lines : {20000, 200000, 1480000, 2000000})
        b->Arg(lines);
}

void SetLogCounters(benchmark::State& state, const LoggedSchool& school)
{
    state.counters["lines"] = static_cast<double>(state.range(0));
    state.counters["log_MB"] = static_cast<double>(QFileInfo(MistakeLogPath(school.app)).size()) / (1 << 20);
    state.counters["peak_MB"] = PeakMegabytes();
}

// The first look at the log after the program starts: everything read once and counted.
void BM_MistakeLogFirstRead(benchmark::State& state)
{
    LoggedSchool& school = GrownLog(state.range(0));
    for (auto _ : state) {
        MistakeLogCache cache;
        benchmark::DoNotOptimize(cache.Counts(MistakeLogPath(school.app)).Mistakes());
    }
    SetLogCounters(state, school);
}
BENCHMARK(BM_MistakeLogFirstRead)->Apply(GrowthSizes)->Unit(benchmark::kMillisecond);

// A visit to a pupil's page after the drill appended one wrong answer: the program's cache reads
// the new line, then the pupil's most frequent mistake of 30 days per level is worked out.
void BM_PupilPageVisitAfterOneNewLine(benchmark::State& state)
{
    LoggedSchool& school = GrownLog(state.range(0));
    const QString path = MistakeLogPath(school.app);
    school.app.mistakeLog.reset();
    MistakeLogOf(school.app).Counts(path);
    for (auto _ : state) {
        state.PauseTiming();
        school.AppendOne();
        state.ResumeTiming();
        const MistakeCounts& counts = MistakeLogOf(school.app).Counts(path);
        benchmark::DoNotOptimize(PupilTopMistakes(counts, 37, school.clock.Today(), 2));
    }
    SetLogCounters(state, school);
    state.counters["restarts"] = MistakeLogOf(school.app).Follower().Restarts();
}
// A fixed number of visits: each one makes the log a line longer for the benchmarks after it.
BENCHMARK(BM_PupilPageVisitAfterOneNewLine)->Apply(GrowthSizes)->Iterations(300)->Unit(benchmark::kMillisecond);

// The teacher opens "ミス分析" in a program that has not read the log yet: the first read, the
// counting of thirty days and the list shown.
void BM_MistakeScreenFirstOpen(benchmark::State& state)
{
    LoggedSchool& school = GrownLog(state.range(0));
    FrmMistakes form(school.app, school.navigator);
    form.show();
    for (auto _ : state) {
        school.app.mistakeLog.reset();
        form.FormActivate();
        QCoreApplication::processEvents();
    }
    SetLogCounters(state, school);
}
BENCHMARK(BM_MistakeScreenFirstOpen)->Apply(GrowthSizes)->Unit(benchmark::kMillisecond);

// 100000 wrong answers of 2000 pupils on two levels over the last 60 days, the days mixed.
LoggedSchool& School100k()
{
    static LoggedSchool school(100000, 2000, [](qint64 i) { return int(i % 60); });
    return school;
}

void BM_AnalyseMistakes100k(benchmark::State& state)
{
    LoggedSchool& school = School100k();
    const MistakeCounts& counts = MistakeLogOf(school.app).Counts(MistakeLogPath(school.app));
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseMistakes(counts, school.clock.Today(), MistakePeriod::All));
}
BENCHMARK(BM_AnalyseMistakes100k)->Unit(benchmark::kMillisecond);

// The screen comes to the front again once the log has been read: what the teacher waits for.
void BM_MistakeScreenShow100k(benchmark::State& state)
{
    LoggedSchool& school = School100k();
    FrmMistakes form(school.app, school.navigator);
    form.show();
    form.FormActivate();
    for (auto _ : state) {
        form.FormActivate();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_MistakeScreenShow100k)->Unit(benchmark::kMillisecond);

// Another period chosen on the open screen.
void BM_MistakeScreenPeriod100k(benchmark::State& state)
{
    LoggedSchool& school = School100k();
    FrmMistakes form(school.app, school.navigator);
    form.show();
    form.FormActivate();
    int period = 0;
    for (auto _ : state) {
        form.OptionPeriod_Click(period);
        QCoreApplication::processEvents();
        period = (period + 1) % kMistakePeriodCount;
    }
}
BENCHMARK(BM_MistakeScreenPeriod100k)->Unit(benchmark::kMillisecond);

}  // namespace

KETAWAZA_WIDGET_BENCHMARK_MAIN()
