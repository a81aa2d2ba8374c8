// The name list is rebuilt on every change of display mode or filter and on every return to the
// name screen: statistics from the score file, the roster file, the sort and the filter.
#include "common/cp932.h"
#include "common/date_serial.h"
#include "platform/clock.h"
#include "results/score_file.h"
#include "selection/name_list.h"
#include "startup/app_state.h"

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

// 2000 pupils of every grade and 20000 score records on two levels.
struct Installation {
    QTemporaryDir dir;
    FixedClock clock;
    AppState app;

    Installation()
    {
        app.clock = &clock;
        app.schoolYearStartMonth = 4;
        const QString root = dir.path() + QStringLiteral("/");
        app.paths.appFolder = root + QStringLiteral("prog/");
        app.paths.dataRoot = root + QStringLiteral("data/");
        app.paths.dataFolder = app.paths.dataRoot + QStringLiteral("prog/");
        QDir().mkpath(app.paths.dataFolder);
        for (int level = 1; level <= 2; ++level) {
            app.criteria[level].targetTime = 60;
            app.criteria[level].pointMultiplier = 1.0f;
            app.criteria[level].passWindowDays = VariantValue::FromItem(QStringLiteral("7"));
            app.criteria[level].overuseWindowDays = VariantValue::FromItem(QStringLiteral("1"));
        }

        QString roster;
        static const QString family = QStringLiteral("山田佐藤鈴木高橋田中伊藤渡辺中村小林加藤");
        for (int i = 1; i <= 2000; ++i) {
            const QString name = family.mid((i % 10) * 2, 2) + QStringLiteral("太郎花子一郎").mid(i % 5, 2);
            roster += QStringLiteral("%1,%2,0,0,\"%3\",0,\"\",\"\"\r\n").arg(i).arg(1993 + i % 16).arg(name);
        }
        QFile r(app.paths.dataRoot + QStringLiteral("新名簿.txt"));
        r.open(QIODevice::WriteOnly);
        r.write(EncodeCp932(roster).value());

        QByteArray scores;
        const double today = DateSerial(clock.Today());
        for (int i = 0; i < 20000; ++i) {
            ScoreRecord rec;
            rec.playDate = today - (i % 30);
            rec.playClock = 0.4;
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

void BM_NameListRebuild(benchmark::State& state)
{
    Installation inst;
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        NameList list = 名簿表示(inst.app, mode, QStringLiteral("全学年"));
        benchmark::DoNotOptimize(list.list1.size());
    }
    state.counters["lines"] = static_cast<double>(名簿表示(inst.app, mode, QStringLiteral("全学年")).list1.size());
}
BENCHMARK(BM_NameListRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The list alone, statistics as they stand (the roster read, sort and filter).
void BM_NameListFromStats(benchmark::State& state)
{
    Installation inst;
    名簿表示(inst.app, 1, QStringLiteral("全学年"));
    for (auto _ : state) {
        NameList list = BuildNameList(inst.app, 1, QStringLiteral("小学生全体"));
        benchmark::DoNotOptimize(list.list1.size());
    }
}
BENCHMARK(BM_NameListFromStats)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
