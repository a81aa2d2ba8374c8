// Mistake diagnosis: one typed answer diagnosed, the line of a pupil's page, and the teacher's
// "ミス分析" screen over a log of 100000 wrong answers (reading, counting and the list as the teacher
// waits for it).
#include "widget_bench_main.h"
#include "bench_installation.h"

#include "drill/mistake_diagnosis.h"
#include "drill/mistake_log.h"
#include "drill/problem.h"
#include "teacher/frm_mistakes_form.h"
#include "teacher/mistake_analysis.h"

#include <QApplication>
#include <benchmark/benchmark.h>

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

// 100000 wrong answers of 2000 pupils on two levels over the last 60 days.
struct LoggedSchool : BenchInstallation {
    static constexpr int kMistakes = 100000;
    LoggedSchool() : BenchInstallation(2)
    {
        const QByteArray& bytes = Bytes(clock.Today());
        QFile f(MistakeLogPath(app));
        FixtureOrExit(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(), MistakeLogPath(app));
    }

    // Made once for every benchmark of the program: encoding 100000 lines takes a while.
    static const QByteArray& Bytes(const QDate& today)
    {
        static const QByteArray bytes = [&] {
            QByteArray b;
            b.reserve(kMistakes * 72);
            for (int i = 0; i < kMistakes; ++i) {
                MistakeRecord r;
                r.date = today.addDays(-(i % 60));
                r.time = QTime(9 + i % 8, i % 60, (i * 7) % 60);
                r.pupilNumber = 1 + (i * 37) % 2000;
                r.pupilName = QStringLiteral("髙橋 生徒%1").arg(r.pupilNumber);
                r.level = 1 + i % 2;
                r.multiplicand = QStringLiteral("4.7");
                r.multiplier = QStringLiteral("0.34");
                r.typed = QString::number(i % 997 / 100.0);
                r.kind = kMistakeKinds[(i * 13) % kMistakeKindCount];
                b += MistakeLogLine(r).value();
            }
            return b;
        }();
        return bytes;
    }
};

void BM_ReadMistakeLog100k(benchmark::State& state)
{
    LoggedSchool school;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadMistakeLog(MistakeLogPath(school.app)));
}
BENCHMARK(BM_ReadMistakeLog100k)->Unit(benchmark::kMillisecond);

// The line under each column of a pupil's page, as each visit works it out: the log through the
// program's cache (unchanged between visits, so read once), then the pupil's most frequent mistake.
void BM_PupilMistakeLineVisit100k(benchmark::State& state)
{
    LoggedSchool school;
    for (auto _ : state) {
        const QList<MistakeRecord>& records = school.app.mistakeLog.Records(MistakeLogPath(school.app));
        benchmark::DoNotOptimize(PupilTopMistakes(records, 37, school.clock.Today(), 2));
    }
}
BENCHMARK(BM_PupilMistakeLineVisit100k)->Unit(benchmark::kMillisecond);

void BM_AnalyseMistakes100k(benchmark::State& state)
{
    LoggedSchool school;
    const MistakeLogContents log = ReadMistakeLog(MistakeLogPath(school.app)).value();
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseMistakes(log.records, school.clock.Today(), MistakePeriod::All));
}
BENCHMARK(BM_AnalyseMistakes100k)->Unit(benchmark::kMillisecond);

// What the teacher waits for: the screen comes to the front, reads the log and shows everything.
void BM_MistakeScreenShow100k(benchmark::State& state)
{
    LoggedSchool school;
    FrmMistakes form(school.app, school.navigator);
    form.show();
    for (auto _ : state) {
        form.FormActivate();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_MistakeScreenShow100k)->Unit(benchmark::kMillisecond);

// Another period chosen on the open screen.
void BM_MistakeScreenPeriod100k(benchmark::State& state)
{
    LoggedSchool school;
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
