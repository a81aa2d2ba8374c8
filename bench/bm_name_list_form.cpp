// The whole rebuild of the name screen's list as the pupil waits for it: statistics, roster, sort,
// filter and the list widgets.
#include "common/cp932.h"
#include "common/date_serial.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "results/score_file.h"
#include "selection/namesel_form.h"
#include "startup/app_state.h"
#include "startup/gui/navigator.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class FixedClock final : public Clock {
public:
    double SecondsSinceMidnight() const override { return 36000.0; }
    QDate Today() const override { return QDate(2009, 6, 1); }
    QDateTime Now() const override { return QDateTime(Today(), QTime(10, 0)); }
    qint64 MonotonicMs() const override { return 0; }
};

class QuietShell final : public Shell {
public:
    void ShowMessage(const QString&, const QString&, MessageIcon) override {}
    bool AskYesNo(const QString&, const QString&) override { return true; }
    void EndProgram(int) override {}
};

class NoNavigator final : public Navigator {
public:
    void ShowNameSelection() override {}
    void UnloadNameSelection() override {}
    void ShowHub() override {}
    void UnloadHub() override {}
    bool IsHubLoaded() const override { return false; }
    void StartDrillRun() override {}
    void UnloadDrill() override {}
    void ShowResults() override {}
    void UnloadResults() override {}
    void ShowWaiting() override {}
    void UnloadWaiting() override {}
    void ShowVersionBox(QWidget*) override {}
    void ShowCriteriaEditor() override {}
    void ShowRecordsManager() override {}
};

struct Installation {
    QTemporaryDir dir;
    FixedClock clock;
    MersenneRandom random;
    QuietShell shell;
    AppState app;

    Installation()
    {
        app.clock = &clock;
        app.random = &random;
        app.shell = &shell;
        app.schoolYearStartMonth = 4;
        const QString root = dir.path() + QStringLiteral("/");
        app.paths.appFolder = root + QStringLiteral("prog/");
        app.paths.dataRoot = root + QStringLiteral("data/");
        app.paths.dataFolder = app.paths.dataRoot + QStringLiteral("prog/");
        QDir().mkpath(app.paths.appFolder);
        QDir().mkpath(app.paths.dataFolder);
        for (int level = 1; level <= 2; ++level) {
            app.criteria[level].targetTime = 60;
            app.criteria[level].pointMultiplier = 1.0f;
            app.criteria[level].passWindowDays = VariantValue::FromItem(QStringLiteral("7"));
            app.criteria[level].overuseWindowDays = VariantValue::FromItem(QStringLiteral("1"));
        }
        QString roster;
        for (int i = 1; i <= 2000; ++i)
            roster += QStringLiteral("%1,%2,0,0,\"生徒%3\",0,\"\",\"\"\r\n").arg(i).arg(1993 + i % 16).arg(i);
        QFile r(app.paths.dataRoot + QStringLiteral("新名簿.txt"));
        r.open(QIODevice::WriteOnly);
        r.write(EncodeCp932(roster).value());
        QByteArray scores;
        const double today = DateSerial(clock.Today());
        for (int i = 0; i < 20000; ++i) {
            ScoreRecord rec;
            rec.playDate = today - (i % 30);
            rec.pupilNumber = static_cast<std::int16_t>(1 + (i * 7) % 2000);
            rec.level = static_cast<std::int16_t>(1 + i % 2);
            rec.seconds = 25 + i % 200;
            scores += EncodeScoreRecord(rec);
        }
        QFile s(ScoreFilePath(app));
        s.open(QIODevice::WriteOnly);
        s.write(scores);
    }
};

void BM_NameScreenRebuild(benchmark::State& state)
{
    Installation inst;
    NoNavigator nav;
    namesel form(inst.app, nav);
    form.show();
    form.FormActivate();
    int mode = 0;
    for (auto _ : state) {
        form.Option1_Click(mode);
        mode = (mode + 1) % 4;
    }
}
BENCHMARK(BM_NameScreenRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
