// Paper: a 30-problem practice sheet with its key written to a PDF file, and the parents' monthly
// report of 300 pupils as one document, from the score file to the PDF.
#include "widget_bench_main.h"
#include "bench_installation.h"

#include "drill/mistake_log.h"
#include "hub/gui/report_printer_gui.h"
#include "printing/print_jobs.h"
#include "printing/worksheet.h"
#include "printing/worksheet_layout.h"
#include "selection/roster.h"
#include "startup/gui/screen_gui.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPupils = 300;
constexpr int kLevels = 2;
constexpr int kRecords = 20000;
constexpr int kMistakes = 5000;

struct PrintFixture {
    BenchInstallation inst{kLevels};
    AppState& app = inst.app;

    PrintFixture()
    {
        InstallFontSubstitutions();
        inst.WriteRoster(kPupils);
        inst.WriteScores(kRecords, kPupils, kLevels);
        app.levelCount = kLevels;
        app.schoolName = QStringLiteral("ケタワザ塾");
        // The roster file written above must exist before this load. Pupil names and grades come
        // from it, not from the score file.
        FixtureOrExit(LoadRoster(app).ok(), QStringLiteral("roster"));
        for (int i = 1; i <= kLevels; ++i)
            app.levelNames[static_cast<std::size_t>(i)] = QStringLiteral("レベル") + QString::number(i);
        // A mistake log of the last weeks, so that the report and the aim read a real one.
        for (int i = 0; i < kMistakes; ++i) {
            MistakeRecord r;
            // Lines fall on 0 to 39 days before today, so i=41 is dated one day back.
            r.date = inst.clock.Today().addDays(-(i % 40));
            r.time = QTime(15, 0);
            // Since 13 and 300 share no factor, the first 300 lines reach every pupil once. For
            // example, i=1 gives pupil 14 and i=23 gives 1+299=300.
            r.pupilNumber = 1 + (i * 13) % kPupils;
            r.pupilName = QStringLiteral("山田太郎");
            r.level = 1 + i % kLevels;
            r.multiplicand = QStringLiteral("0.47");
            r.multiplier = QStringLiteral("3.4");
            r.typed = QStringLiteral("15.98");
            r.kind = kMistakeKinds[i % kMistakeKindCount];
            FixtureOrExit(AppendMistakeRecord(MistakeLogPath(app), r).ok(), QStringLiteral("mistake log"));
        }
    }
    QString Out(const QString& name) const { return inst.dir.filePath(name); }
};

// Built on the first call and kept for the whole program. Both benchmarks share the roster, the
// scores and the 5000-line mistake log, so the log is written only once.
PrintFixture& Fixture()
{
    static PrintFixture f;
    return f;
}

void BM_Sheet30WithKeyToPdf(benchmark::State& state)
{
    PrintFixture& f = Fixture();
    // With aim on, the sheet is made for pupil 14, who has mistake lines in the log. With aim off,
    // pupil 0 is used.
    const bool aim = state.range(0) != 0;
    std::uint64_t seed = 1;
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        WorksheetOrder order;
        order.level = 2;
        order.count = 30;
        order.audience.pupil = aim ? 14 : 0;
        order.aim = aim;
        // A new seed each iteration, so every pass builds a freshly drawn set of 30 problems.
        order.seed = seed++;
        const auto steps = BuildWorksheetDocument(f.app, order, A4Surface());
        const QString path = f.Out(QStringLiteral("sheet.pdf"));
        if (!steps.ok() || !QtReportPrinter(QStringLiteral("練習プリント")).WritePdf(path, steps.value()).ok()) {
            state.SkipWithError("sheet not written");
            // Leaving the loop after the error also skips the counters, so a failed run reports no
            // pages or size.
            return;
        }
        // Only the last iteration's page count and file size are kept. The same path is
        // overwritten on every pass.
        pages = PageCount(steps.value());
        bytes = QFileInfo(path).size();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_Sheet30WithKeyToPdf)->Arg(0)->Arg(1)->ArgName("aim")->Unit(benchmark::kMillisecond);

void BM_Report300PupilsToPdf(benchmark::State& state)
{
    PrintFixture& f = Fixture();
    // The first day of the clock's month. At 2009-06-01, addMonths(-1) below asks for May 2009.
    const QDate month(f.inst.clock.Today().year(), f.inst.clock.Today().month(), 1);
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        // Last month: the fixture's records fill the thirty days before today.
        const auto steps = BuildReportDocument(f.app, month.addMonths(-1), PrintAudience{}, A4Surface());
        const QString path = f.Out(QStringLiteral("report.pdf"));
        if (!steps.ok() || !QtReportPrinter(QStringLiteral("保護者レポート")).WritePdf(path, steps.value()).ok()) {
            state.SkipWithError("report not written");
            return;
        }
        pages = PageCount(steps.value());
        bytes = QFileInfo(path).size();
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
}
// A fixed three runs, each writing the whole 300-pupil document.
BENCHMARK(BM_Report300PupilsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

KETAWAZA_WIDGET_BENCHMARK_MAIN()
