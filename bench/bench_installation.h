#pragma once
// What the benchmarks share: a school's installation in a temporary folder, with criteria for
// every level, a roster and a score file, and the scripted services of the tests.
#include "support/fake_navigator.h"
#include "support/fakes.h"

#include "common/cp932.h"
#include "common/date_serial.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// The criteria a school would use, for levels 1..levels.
inline void FillBenchCriteria(AppState& app, int levels)
{
    for (int level = 1; level <= levels && level <= 100; ++level) {
        LevelCriteria& c = app.criteria[static_cast<std::size_t>(level)];
        c.targetTime = 60;
        c.lowestPassTime = 90;
        c.clearPoints = 100;
        c.clearCount = 5;
        c.pointMultiplier = 1.5f;
        c.overuseCount = VariantValue::FromItem(QStringLiteral("20"));
        c.overusePoints = VariantValue::FromItem(QStringLiteral("400"));
        c.passWindowDays = VariantValue::FromItem(QStringLiteral("7"));
        c.overuseWindowDays = VariantValue::FromItem(QStringLiteral("1"));
    }
}

// A benchmark cannot go on without its fixture.
inline void FixtureOrExit(bool ok, const QString& what)
{
    if (!ok) {
        std::fprintf(stderr, "benchmark fixture not written: %s\n", qPrintable(what));
        std::exit(1);
    }
}

// Writes `count` records made by `make(i)` as the score file at `path`.
inline void WriteBenchScores(const QString& path, int count, const std::function<ScoreRecord(int)>& make)
{
    std::vector<ScoreRecord> records;
    records.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        records.push_back(make(i));
    const Status written = WriteScoreRecords(path, records);
    FixtureOrExit(written.ok(), written.error());
}

// An installation with the folders of one program, criteria for levels 1..levels and the scripted
// services: the clock stands at 2009-06-01 10:00.
struct BenchInstallation {
    QTemporaryDir dir;
    FakeClock clock;
    ScriptedRandom random;
    RecordingAudio audio;
    RecordingShell shell;
    FakeNavigator navigator;
    // The state holds large tables: not on the stack.
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    AppState& app = *state;

    explicit BenchInstallation(int levels)
    {
        FixtureOrExit(dir.isValid(), QStringLiteral("temporary folder"));
        clock.now = QDateTime(QDate(2009, 6, 1), QTime(10, 0));
        app.clock = &clock;
        app.random = &random;
        app.audio = &audio;
        app.shell = &shell;
        app.schoolYearStartMonth = 4;
        app.programTitle = QStringLiteral("ケタワザ筆算");
        const QString root = dir.path() + QStringLiteral("/");
        app.paths.appFolder = root + QStringLiteral("prog/");
        app.paths.dataRoot = root + QStringLiteral("data/");
        app.paths.dataFolder = app.paths.dataRoot + QStringLiteral("prog/");
        QDir().mkpath(app.paths.appFolder);
        QDir().mkpath(app.paths.dataFolder);
        FillBenchCriteria(app, levels);
    }

    // A roster of `pupils` pupils numbered from 1, over sixteen cohorts, with Japanese names.
    void WriteRoster(int pupils)
    {
        static const QString family = QStringLiteral("山田佐藤鈴木高橋田中伊藤渡辺中村小林加藤");
        static const QString given = QStringLiteral("太郎花子一郎");
        QString roster;
        for (int i = 1; i <= pupils; ++i) {
            const QString name = family.mid((i % 10) * 2, 2) + given.mid(i % 5, 2);
            roster += QStringLiteral("%1,%2,0,0,\"%3\",0,\"\",\"\"\r\n").arg(i).arg(1993 + i % 16).arg(name);
        }
        QFile f(app.paths.dataRoot + QStringLiteral("新名簿.txt"));
        const auto bytes = EncodeCp932(roster);
        FixtureOrExit(bytes.ok() && f.open(QIODevice::WriteOnly) && f.write(bytes.value()) == bytes->size(),
                      f.fileName());
    }

    // `count` records over `pupils` pupils and `levels` levels, dated over the last 30 days.
    void WriteScores(int count, int pupils, int levels)
    {
        const double today = DateSerial(clock.Today());
        WriteBenchScores(ScoreFilePath(app), count, [&](int i) {
            ScoreRecord rec;
            rec.playDate = today - (i % 30);
            rec.playClock = 0.4;
            rec.pupilNumber = static_cast<std::int16_t>(1 + (i * 7) % pupils);
            rec.level = static_cast<std::int16_t>(1 + i % levels);
            rec.seconds = 25 + i % 200;
            return rec;
        });
    }
};
