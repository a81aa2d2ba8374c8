/*
 * Provides a temporary data folder and an AppState wired to fake clock, random, audio and shell
 * members. Tests fill criteria rows with SetLevel and write a score file with WriteScores. app
 * holds raw pointers to the members, so a copy of the fixture would point at the original's fakes.
 */
#pragma once
// A data folder with a score file built by the test, and an AppState wired to fakes.
#include "common/date_serial.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"
#include "support/fakes.h"

#include <QTemporaryDir>
#include <QTest>
#include <vector>

struct JudgementFixture {
    QTemporaryDir dir;
    FakeClock clock;      // 2026-12-12 10:00
    ScriptedRandom random;
    RecordingAudio audio;
    RecordingShell shell;
    AppState app;

    JudgementFixture()
    {
        app.clock = &clock;
        app.random = &random;
        app.audio = &audio;
        app.shell = &shell;
        app.paths.dataFolder = dir.path() + QLatin1Char('/');
        app.paths.soundFolder = QStringLiteral("/snd/");
        app.programTitle = QStringLiteral("ケタワザ筆算");
    }

    QDate Today() const { return clock.now.date(); }

    // One criteria row, the window lengths and limits written as the file would hold them.
    void SetLevel(int level, int target, int lowest, int clearPoints, int clearCount, float multiplier,
                  const QString& overuseCount, const QString& overusePoints, const QString& passDays,
                  const QString& overuseDays)
    {
        // The level number indexes the criteria directly.
        LevelCriteria& c = app.criteria[static_cast<std::size_t>(level)];
        c.targetTime = target;
        c.lowestPassTime = lowest;
        c.clearPoints = clearPoints;
        c.clearCount = static_cast<std::int16_t>(clearCount);
        c.pointMultiplier = multiplier;
        // Each value goes in as the text item the file would hold, so empty and non-numeric
        // strings reach the parser unchanged.
        c.overuseCount = VariantValue::FromItem(overuseCount);
        c.overusePoints = VariantValue::FromItem(overusePoints);
        c.passWindowDays = VariantValue::FromItem(passDays);
        c.overuseWindowDays = VariantValue::FromItem(overuseDays);
    }

    static ScoreRecord Rec(int pupil, int level, int seconds, const QDate& date)
    {
        ScoreRecord r;
        r.playDate = DateSerial(date);
        r.playClock = 0.25;
        r.pupilNumber = static_cast<std::int16_t>(pupil);
        r.level = static_cast<std::int16_t>(level);
        r.seconds = seconds;
        return r;
    }

    void WriteScores(const std::vector<ScoreRecord>& records)
    {
        const Status s = WriteScoreRecords(ScoreFilePath(app), records);
        // QVERIFY2 returns only from this helper, so a failed write is logged but the calling test
        // goes on.
        QVERIFY2(s.ok(), qPrintable(s.error()));
    }
};
