/*
 * Drives ResultsScreen without widgets, after a run has been recorded, and checks the ResultsView
 * fields and the sound files played. Each test sets level rules and earlier score records through
 * JudgementFixture, recomputes level statistics, records the run with RecordRunResult and then
 * activates the screen. The order matters because Activate reads what those steps left in the
 * shared app state, including the newPersonalBest and newLevelBest flags, which it clears. Later
 * tests cover the points line on its own, today's run counts, when the congratulation appears
 * relative to its sound, the final-level banner and overuse line across a TimerTick, and the
 * failure path when the score file cannot be read.
 */
#include "tst_judgement_fixture.h"

#include "media/sound_cues.h"
#include "results/judgement.h"
#include "results/results_screen.h"

#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The results screen sees the run after the drill has recorded it.
struct ResultsRig : JudgementFixture {
    // Gives variant 1 of the personal-best and fail roles fixed names, so that Played() can
    // compare plain file names. Sets pupil 7 on level 1 of two, with level 2 as the final level.
    ResultsRig()
    {
        app.soundRoles[kRolePersonalBest2].variants[1] = u"jiko"_s;
        app.soundRoles[kRolePersonalBest2].countText = u"1"_s;
        app.soundRoles[kRoleFail1].variants[1] = u"fugoukaku"_s;
        app.soundRoles[kRoleFail1].countText = u"1"_s;
        app.pupilId = 7;
        // The blanks on both sides check that Label17 shows the name trimmed while keeping the
        // inner space.
        app.pupilName = u"  山田 太郎  "_s;
        app.currentLevel = 1;
        app.levelCount = 2;
        // With level 2 final and the run on level 1, runTextsAndSounds expects no Picture1 banner.
        app.finalLevel = 2;
        app.levelNames[1] = u"レベル１　２けた×２けた"_s;
        app.levelNames[2] = u"レベル２　３けた×２けた"_s;
    }

    // Recomputes (as the hub did before the run), records the run and activates the screen.
    void Run(int seconds, ResultsScreen& screen)
    {
        // Stats are recomputed from the records WriteScores left, before this run exists, so the
        // run is judged against earlier runs only.
        QVERIFY(RecomputeLevelStats(app).ok());
        app.seconds = seconds;
        const Status recorded = RecordRunResult(app, app.currentLevel);
        QVERIFY2(recorded.ok(), qPrintable(recorded.error()));
        // An empty callback means nothing is hooked into the points where the screen lets events
        // run.
        QVERIFY(screen.Activate({}).ok());
    }

    // Keeps only file names, because the folder part of each played path depends on the fixture.
    QStringList Played() const
    {
        QStringList names;
        for (const QString& path : audio.played)
            names << QFileInfo(path).fileName();
        return names;
    }
};

} // namespace

class TestResultsScreen : public QObject {
    Q_OBJECT
private slots:
    void runTextsAndSounds_data()
    {
        QTest::addColumn<int>("ownBest");     // pupil 7's earlier time on level 1; 0: none
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("label18");
        QTest::addColumn<QString>("label19");
        QTest::addColumn<QString>("label20");  // empty: hidden
        QTest::addColumn<QStringList>("sounds");
        // Level 1: target 60, lowest pass time 90, multiplier 1.5; pupil 8 holds the level best of 40.
        QTest::newRow("time limit") << 50 << 99999 << u"記録なし"_s << u"次は最後までがんばろう！"_s << QString() << QStringList{};
        // 99999 is the time-limit value. With or without an earlier best, it shows no time and no
        // points, and it plays nothing.
        QTest::newRow("time limit as the first run") << 0 << 99999 << u"記録なし"_s << u"次は最後までがんばろう！"_s << QString() << QStringList{};
        // 5000 marks an abandoned run. Even as the pupil's first run, it gets no congratulation.
        QTest::newRow("abandoned first run: no congratulation") << 0 << 5000 << u"ギブアップ"_s << u"次は最後までがんばろう！"_s << QString() << QStringList{};
        // 45 s is within the 60 s target and earns 10 points, and 10 × 1.5 = 15. With no own time
        // this is a personal best, but pupil 8's 40 stays the level best, so only the
        // personal-best sound plays.
        QTest::newRow("first run is a personal best") << 0 << 45 << u"今の成績：45秒"_s << u"獲得ポイント：10点×1.5→15点"_s
                                                      << u"新記録おめでとう"_s << QStringList{u"jiko.wav"_s};
        // 30 s is within half the target and earns 20 points, and 20 × 1.5 = 30. Beating pupil 8's
        // 40 makes it the level best, whose message and sound replace the personal-best ones.
        QTest::newRow("first run faster than every pupil") << 0 << 30 << u"今の成績：30秒"_s << u"獲得ポイント：20点×1.5→30点"_s
                                                           << u"！！！最高新記録！！！"_s << QStringList{u"最高1.wav"_s};
        // 39 beats both the own best of 50 and the level best of 40. Only the level-best message
        // and sound appear.
        QTest::newRow("level best that is also a personal best") << 50 << 39 << u"今の成績：39秒"_s << u"獲得ポイント：10点×1.5→15点"_s
                                                                 << u"！！！最高新記録！！！"_s << QStringList{u"最高1.wav"_s};
        // 95 s earns 5 points, and 5 × 1.5 = 7.5 is shown as 7: the product is cut, not rounded.
        QTest::newRow("slow run without best: no sound") << 50 << 95 << u"今の成績：95秒"_s << u"獲得ポイント：5点×1.5→7点"_s
                                                        << QString() << QStringList{};
        QTest::newRow("run at the pass time without best") << 50 << 90 << u"今の成績：90秒"_s << u"獲得ポイント：5点×1.5→7点"_s
                                                          << QString() << QStringList{u"fugoukaku.wav"_s};
        // Matching the own best of 50 exactly is not a new best, so there is no congratulation and
        // the fail-role sound plays.
        QTest::newRow("equal to own best is no best") << 50 << 50 << u"今の成績：50秒"_s << u"獲得ポイント：10点×1.5→15点"_s
                                                      << QString() << QStringList{u"fugoukaku.wav"_s};
    }
    void runTextsAndSounds()
    {
        QFETCH(int, ownBest);
        QFETCH(int, seconds);
        QFETCH(QString, label18);
        QFETCH(QString, label19);
        QFETCH(QString, label20);
        QFETCH(QStringList, sounds);
        ResultsRig rig;
        rig.SetLevel(1, 60, 90, 1000, 100, 1.5f, {}, {}, u"7"_s, u"1"_s);
        // Pupil 8's level best of 40, three days old, is always present. Pupil 7's own time, two
        // days old, is added only when the row gives one.
        std::vector<ScoreRecord> earlier{JudgementFixture::Rec(8, 1, 40, rig.Today().addDays(-3))};
        if (ownBest > 0)
            earlier.push_back(JudgementFixture::Rec(7, 1, ownBest, rig.Today().addDays(-2)));
        rig.WriteScores(earlier);
        ResultsScreen screen(rig.app);
        rig.Run(seconds, screen);

        const ResultsView& v = screen.View();
        QCOMPARE(v.label18, label18);
        QCOMPARE(v.label19, label19);
        // An empty label20 in the data means the label must be hidden, so its text is compared
        // only when shown.
        QCOMPARE(v.label20Visible, !label20.isEmpty());
        if (!label20.isEmpty())
            QCOMPARE(v.label20, label20);
        QCOMPARE(rig.Played(), sounds);
        // No banner in any row, since level 1 is not the final level.
        QCOMPARE(v.picture1Visible, false);
        // The flags are consumed by the screen.
        QCOMPARE(rig.app.newPersonalBest, false);
        QCOMPARE(rig.app.newLevelBest, false);
    }

    void pointsLineUsesRoundedHalfAndShortestMultiplier_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<float>("multiplier");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("line");
        // 63 / 2 = 31.5 rounds to 32, so 32 s still earns the 20-point tier.
        QTest::newRow("half of 63 rounds to 32") << 63 << 1.0f << 32 << u"獲得ポイント：20点×1→20点"_s;
        QTest::newRow("multiplier 1.5") << 60 << 1.5f << 60 << u"獲得ポイント：10点×1.5→15点"_s;
        // 1.1f is not exactly 1.1 as a float. The line must print the short form "1.1" rather than
        // the float's extra digits, and 10 × 1.1 gives 11.
        QTest::newRow("multiplier 1.1 keeps its short form") << 60 << 1.1f << 60 << u"獲得ポイント：10点×1.1→11点"_s;
        QTest::newRow("multiplier 0") << 60 << 0.0f << 30 << u"獲得ポイント：20点×0→0点"_s;
        // 4999 is a finished run just below the abandon value 5000, and it earns no points.
        QTest::newRow("slowest finished run") << 60 << 1.0f << 4999 << u"獲得ポイント：0点×1→0点"_s;
    }
    void pointsLineUsesRoundedHalfAndShortestMultiplier()
    {
        QFETCH(int, target);
        QFETCH(float, multiplier);
        QFETCH(int, seconds);
        QFETCH(QString, line);
        ResultsRig rig;
        rig.SetLevel(1, target, 90, 0, 0, multiplier, {}, {}, u"7"_s, u"1"_s);
        // PointsLine is static and takes the seconds and level directly, so no run is recorded or
        // loaded here.
        QCOMPARE(ResultsScreen::PointsLine(rig.app, seconds, 1), line);
    }

    void namesAndTodaysCounts()
    {
        ResultsRig rig;
        rig.SetLevel(1, 60, 90, 1000, 100, 1.0f, {}, {}, u"7"_s, u"1"_s);
        rig.SetLevel(2, 60, 90, 1000, 100, 1.0f, {}, {}, u"7"_s, u"1"_s);
        const QDate d = rig.Today();
        // Counts include this run. Level 1 today has 70, 80 and this 100 s run, which makes 3,
        // because the 99999 record does not count. Adding level 2's 80 gives 4 across levels.
        // Yesterday's record and pupil 8's are left out.
        rig.WriteScores({
            JudgementFixture::Rec(7, 1, 70, d),
            JudgementFixture::Rec(7, 1, 99999, d),              // no finished run
            JudgementFixture::Rec(7, 1, 80, d),
            JudgementFixture::Rec(7, 2, 80, d),
            JudgementFixture::Rec(7, 1, 80, d.addDays(-1)),     // not today
            JudgementFixture::Rec(8, 1, 80, d),                 // another pupil
        });
        rig.app.programTitle = u"ケタワザ筆算"_s;
        ResultsScreen screen(rig.app);
        rig.Run(100, screen);
        const ResultsView& v = screen.View();
        QCOMPARE(v.label13, u" (このレベル　3回目)"_s);
        QCOMPARE(v.label14, u"（4回目)"_s);
        QCOMPARE(v.label15, u"ケタワザ筆算"_s);
        QCOMPARE(v.label16, u"レベル１　２けた×２けた"_s);
        // Label17 shows the trimmed name.
        QCOMPARE(v.label17, u"山田 太郎"_s);
    }

    // The congratulation is on the screen (events have run) before its sound plays.
    void congratulationShownBeforeItsSound()
    {
        ResultsRig rig;
        rig.SetLevel(1, 60, 90, 1000, 100, 1.0f, {}, {}, u"7"_s, u"1"_s);
        rig.WriteScores({});
        // Repeats the steps of Run by hand, because Activate needs a callback here.
        QVERIFY(RecomputeLevelStats(rig.app).ok());
        // 45 s with no earlier records beats everyone, so the level-best message is expected.
        rig.app.seconds = 45;
        QVERIFY(RecordRunResult(rig.app, 1).ok());
        ResultsScreen screen(rig.app);
        QStringList shown;   // Label20 text at each point where events ran, with the sounds played so far
        // The callback runs at each point where the screen lets events run. It logs Label20's text
        // ("-" when hidden) and how many sounds have played so far.
        QVERIFY(screen.Activate([&] {
            shown << u"%1/%2"_s.arg(screen.View().label20Visible ? screen.View().label20 : u"-"_s).arg(rig.audio.played.size());
        }).ok());
        // There are four event points: before the message is shown, after it is shown but before
        // its sound, and twice after the one sound.
        QCOMPARE(shown, (QStringList{u"-/0"_s, u"！！！最高新記録！！！/0"_s, u"！！！最高新記録！！！/1"_s,
                                     u"！！！最高新記録！！！/1"_s}));
    }

    // Each earlier 55 s run earns 10 points, and this 50 s run earns 10 more and is a personal
    // best, while pupil 8's 20 s stays the level best. One earlier run plus this one reaches 2
    // runs and 20 points, so the level clears now. Two earlier runs mean it had already cleared.
    void finalLevelAndOveruse_data()
    {
        QTest::addColumn<int>("finalLevel");
        QTest::addColumn<int>("earlierRuns");       // earlier 10-point runs of pupil 7 today (55 s)
        QTest::addColumn<int>("clearCount5");       // clearCount of level 5
        QTest::addColumn<QString>("overuseCount");
        QTest::addColumn<int>("finalCleared");
        QTest::addColumn<bool>("banner");           // Picture1 after the activation
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<bool>("command5");
        QTest::addColumn<QString>("label2");        // empty: hidden
        // Level 1 clears with 2 runs and 20 points in 7 days; this run takes 50 s, a personal best.
        QTest::newRow("final level cleared by this run") << 1 << 1 << 3 << u"0"_s << 0 << true
                                                         << QStringList{u"jiko.wav"_s, u"合格.wav"_s} << true << QString();
        QTest::newRow("final level cleared before") << 1 << 2 << 3 << u"0"_s << 0 << true
                                                    << QStringList{u"jiko.wav"_s} << true << QString();
        // A clearCount of 9999 on level 5 keeps the banner off, even though level 1 clears and its
        // sound plays.
        QTest::newRow("clearCount 9999 somewhere: sound, no banner") << 1 << 1 << 9999 << u"0"_s << 0 << false
                                                                      << QStringList{u"jiko.wav"_s, u"合格.wav"_s} << true << QString();
        QTest::newRow("final level not yet cleared") << 1 << 0 << 3 << u"0"_s << 0 << false
                                                     << QStringList{u"jiko.wav"_s} << true << QString();
        QTest::newRow("cleared, not final") << 2 << 1 << 3 << u"0"_s << 0 << false
                                            << QStringList{u"jiko.wav"_s} << true << QString();
        // An overuse count of 3 is reached by two earlier runs plus this one. On a cleared
        // non-final level, this hides Command5 and shows Label2.
        QTest::newRow("overdone cleared non-final level: move on") << 2 << 2 << 3 << u"3"_s << 0 << false
                                                                   << QStringList{u"jiko.wav"_s} << false << u"次のレベルへ進みましょう"_s;
        // With the final level already cleared, the overuse rule shows no line and keeps Command5.
        QTest::newRow("overdone cleared non-final, final already cleared") << 2 << 2 << 3 << u"3"_s << 1 << false
                                                                           << QStringList{u"jiko.wav"_s} << true << QString();
        QTest::newRow("overdone cleared final level") << 1 << 2 << 3 << u"3"_s << 0 << true
                                                      << QStringList{u"jiko.wav"_s} << true << QString();
        // An overuse count of 1 is reached by this single run alone, but the level is not cleared,
        // so nothing changes.
        QTest::newRow("overdone, not cleared") << 2 << 0 << 3 << u"1"_s << 0 << false
                                               << QStringList{u"jiko.wav"_s} << true << QString();
    }
    void finalLevelAndOveruse()
    {
        QFETCH(int, finalLevel);
        QFETCH(int, earlierRuns);
        QFETCH(int, clearCount5);
        QFETCH(QString, overuseCount);
        QFETCH(int, finalCleared);
        QFETCH(bool, banner);
        QFETCH(QStringList, sounds);
        QFETCH(bool, command5);
        QFETCH(QString, label2);
        ResultsRig rig;
        // Level 1 needs 20 points and a clearCount of 2. Level 5 is set only to carry clearCount5.
        rig.SetLevel(1, 60, 90, 20, 2, 1.0f, overuseCount, u"0"_s, u"7"_s, u"1"_s);
        rig.SetLevel(5, 60, 90, 20, clearCount5, 1.0f, {}, {}, u"7"_s, u"1"_s);
        rig.app.finalLevel = finalLevel;
        rig.app.finalCleared = finalCleared;
        // Pupil 8's 20 s from 30 days ago keeps the level best away from this run.
        std::vector<ScoreRecord> earlier{JudgementFixture::Rec(8, 1, 20, rig.Today().addDays(-30))};
        for (int i = 0; i < earlierRuns; ++i)
            earlier.push_back(JudgementFixture::Rec(7, 1, 55, rig.Today()));
        rig.WriteScores(earlier);
        ResultsScreen screen(rig.app);
        rig.Run(50, screen);

        // Before the first tick, the banner and sounds are already settled, both buttons are
        // hidden and the timer runs.
        QCOMPARE(screen.View().picture1Visible, banner);
        QCOMPARE(rig.Played(), sounds);
        QCOMPARE(screen.View().command4Visible, false);
        QCOMPARE(screen.View().command5Visible, false);
        QCOMPARE(screen.View().timer1Enabled, true);

        // The first tick ends the pause: the banner goes, Command4 appears with focus, the timer
        // stops and Command5 follows the overuse rule.
        screen.TimerTick();
        const ResultsView& v = screen.View();
        QCOMPARE(v.picture1Visible, false);
        QCOMPARE(v.command4Visible, true);
        QCOMPARE(v.command4Focus, true);
        QCOMPARE(v.timer1Enabled, false);
        QCOMPARE(v.command5Visible, command5);
        QCOMPARE(v.label2Visible, !label2.isEmpty());
        if (!label2.isEmpty())
            QCOMPARE(v.label2Text, label2);
    }

    // No WriteScores here, so the folder made below sits at the score file's path and reading it
    // fails.
    void failedLoadEndsTheProgram()
    {
        ResultsRig rig;
        rig.SetLevel(1, 60, 90, 20, 2, 1.0f, {}, {}, u"7"_s, u"1"_s);
        // A folder where the score file should be: reading it fails.
        QVERIFY(QDir(rig.dir.path()).mkpath(u"成績累積データ.dat"_s));
        // Seconds is set without RecordRunResult, so the first access to the score file is the
        // screen's own load.
        rig.app.seconds = 45;
        ResultsScreen screen(rig.app);
        // The failed load makes Activate return an error, ends the program with exactly one shell
        // message, and plays nothing.
        QVERIFY(!screen.Activate({}).ok());
        QCOMPARE(rig.app.programEnded, true);
        QCOMPARE(rig.shell.messages.size(), 1);
        QVERIFY(rig.audio.played.isEmpty());
    }
};

// No widgets are created, so a core application is enough.
QTEST_GUILESS_MAIN(TestResultsScreen)
#include "tst_results_screen.moc"
