/*
 * Tests how runs are scored and judged: base and display points from a level's target time, the
 * point multiplier, the pass, overuse and today windows, the per-pupil level statistics rebuilt
 * from the score file, clearing and overuse, the flags a recorded run sets, and the final-level
 * banner and sound. Each test builds a JudgementFixture, sets criteria rows with SetLevel and
 * writes a score file with WriteScores. It then calls RecomputeLevelStats before judging, because
 * the judgements read the statistics that call builds. Statistics are read through std::as_const;
 * as the last test shows, the const lookup adds no entry.
 */
#include "tst_judgement_fixture.h"

#include "results/judgement.h"
#include "results/level_stats.h"

#include <QTest>
#include <utility>

using namespace Qt::StringLiterals;

class TestJudgement : public QObject {
    Q_OBJECT
private slots:
    // With a 1.0 multiplier the rows trace the bands against target T: up to T/2 earns 20, up to T
    // earns 10, below 2T earns 5, below 5T earns 3, below 10T earns 1, and 10T or more earns 0.
    // For T60, t60 still earns 10, but t120 already drops to 3.
    void points_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<float>("multiplier");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("displayBase");
        QTest::addColumn<int>("points");
        QTest::newRow("T60 t30 exact half") << 60 << 1.0f << 30 << 20 << 20 << 20;
        QTest::newRow("T60 t31") << 60 << 1.0f << 31 << 10 << 10 << 10;
        QTest::newRow("T60 t60") << 60 << 1.0f << 60 << 10 << 10 << 10;
        QTest::newRow("T60 t61") << 60 << 1.0f << 61 << 5 << 5 << 5;
        QTest::newRow("T60 t119") << 60 << 1.0f << 119 << 5 << 5 << 5;
        QTest::newRow("T60 t120") << 60 << 1.0f << 120 << 3 << 3 << 3;
        QTest::newRow("T60 t299") << 60 << 1.0f << 299 << 3 << 3 << 3;
        QTest::newRow("T60 t300") << 60 << 1.0f << 300 << 1 << 1 << 1;
        QTest::newRow("T60 t599") << 60 << 1.0f << 599 << 1 << 1 << 1;
        QTest::newRow("T60 t600") << 60 << 1.0f << 600 << 0 << 0 << 0;
        // 5000 seconds goes through the same table as any other time. It earns 0 against T60
        // because it is past 10T, and 3 against T2000 because it is below 5T.
        QTest::newRow("abandoned 5000 against T60") << 60 << 1.0f << 5000 << 0 << 0 << 0;
        QTest::newRow("abandoned run scored by the table") << 2000 << 1.0f << 5000 << 3 << 3 << 3;
        // 99999 and 99998 earn nothing even where the table would give 5, as 99997 against T60000
        // shows.
        QTest::newRow("time limit 99999") << 60000 << 1.0f << 99999 << 0 << 0 << 0;
        QTest::newRow("no result from 99998") << 60000 << 1.0f << 99998 << 0 << 0 << 0;
        QTest::newRow("99997 still scored") << 60000 << 1.0f << 99997 << 5 << 5 << 5;
        // Half of 63 is 31.5: the statistics compare exactly, the screen rounds to the even 32.
        QTest::newRow("T63 t32 statistics 10, screen 20") << 63 << 1.0f << 32 << 10 << 20 << 10;
        // Half of 61 is 30.5, and the screen's rounding to even gives 30, so t31 is past half in
        // both and earns 10.
        QTest::newRow("T61 t31: 30.5 rounds down to 30") << 61 << 1.0f << 31 << 10 << 10 << 10;
        QTest::newRow("T61 t30") << 61 << 1.0f << 30 << 20 << 20 << 20;
        // Points are the base times the multiplier with the fraction dropped: 5 × 1.5 = 7.5 gives
        // 7.
        QTest::newRow("multiplier 1.5 on 5") << 60 << 1.5f << 119 << 5 << 5 << 7;
        QTest::newRow("multiplier 1.5 on 10") << 60 << 1.5f << 60 << 10 << 10 << 15;
        QTest::newRow("multiplier 0") << 60 << 0.0f << 30 << 20 << 20 << 0;
        // 0.7f * 10 is 6.99999988 in double but rounds to 7 as a 32-bit float.
        QTest::newRow("product in 32-bit float") << 60 << 0.7f << 60 << 10 << 10 << 7;
        // With target 0, t0 is still at or under half and keeps base 20, but multiplier 0 makes
        // the points 0. t1 is already at or past 10T = 0 and earns nothing.
        QTest::newRow("all-zero row, t 0") << 0 << 0.0f << 0 << 20 << 20 << 0;
        QTest::newRow("all-zero row, t 1") << 0 << 0.0f << 1 << 0 << 0 << 0;
        // With T at INT_MAX, band limits such as 10T must not wrap around; t4000 is under half and
        // earns 20.
        QTest::newRow("huge target does not overflow") << 2147483647 << 1.0f << 4000 << 20 << 20 << 20;
        // 20 × 1e30 is far above the int range, and the expected result is INT_MAX, so the product
        // is clamped to the largest int.
        QTest::newRow("absurd multiplier stays within int") << 60 << 1e30f << 30 << 20 << 20 << 2147483647;
    }
    // Checks the three point functions on level 1. It then stores one run of pupil 7 and confirms
    // that the rebuilt statistics count the same points. Only runs under 5000 seconds raise
    // totalCount, so the 5000 and 99999 rows count none.
    void points()
    {
        QFETCH(int, target);
        QFETCH(float, multiplier);
        QFETCH(int, seconds);
        QFETCH(int, base);
        QFETCH(int, displayBase);
        QFETCH(int, points);
        JudgementFixture f;
        // Only target and multiplier matter here; the lowest pass time, clear targets, limits and
        // windows stay zero or empty.
        f.SetLevel(1, target, 0, 0, 0, multiplier, {}, {}, {}, {});
        QCOMPARE(BasePoints(f.app, seconds, 1), base);
        QCOMPARE(DisplayBasePoints(f.app, seconds, 1), displayBase);
        QCOMPARE(RunPoints(f.app, seconds, 1), points);

        // The recomputation counts the same points for a stored run.
        f.WriteScores({JudgementFixture::Rec(7, 1, seconds, f.Today())});
        QVERIFY(RecomputeLevelStats(f.app).ok());
        QCOMPARE(std::as_const(f.app).stats.At(7, 1).totalPoints, points);
        QCOMPARE(std::as_const(f.app).stats.At(7, 1).totalCount, std::int16_t(seconds < 5000 ? 1 : 0));
    }

    // Window and today tests against the fake clock's 2026-12-12 at the given time of day.
    void windows_data()
    {
        QTest::addColumn<QString>("days");
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("inWindow");
        // The same day string goes to both the pass and the overuse window. A one-day window keeps
        // today at any time of day and drops yesterday even at midnight.
        QTest::newRow("1 day holds today") << u"1"_s << 0 << QTime(10, 0) << true;
        QTest::newRow("1 day holds today at midnight") << u"1"_s << 0 << QTime(0, 0) << true;
        QTest::newRow("1 day leaves yesterday out") << u"1"_s << 1 << QTime(23, 59) << false;
        QTest::newRow("1 day leaves yesterday out at midnight") << u"1"_s << 1 << QTime(0, 0) << false;
        QTest::newRow("7 days hold six days ago") << u"7"_s << 6 << QTime(10, 0) << true;
        QTest::newRow("7 days leave seven days ago out") << u"7"_s << 7 << QTime(10, 0) << false;
        // 0, an empty item and text all give a window that holds nothing, not even today.
        QTest::newRow("0 days hold nothing") << u"0"_s << 0 << QTime(10, 0) << false;
        QTest::newRow("empty is 0 days") << QString() << 0 << QTime(10, 0) << false;
        QTest::newRow("text is 0 days") << u"一週間"_s << 0 << QTime(10, 0) << false;
        // A window reaches back from the current time rather than in whole days: 0.5 days from
        // 10:00 reaches 22:00 of the day before, so a record dated today falls inside.
        QTest::newRow("half a day reaches back to 22:00 yesterday") << u"0.5"_s << 0 << QTime(10, 0) << true;
    }
    void windows()
    {
        QFETCH(QString, days);
        QFETCH(int, daysAgo);
        QFETCH(QTime, now);
        QFETCH(bool, inWindow);
        JudgementFixture f;
        f.clock.now = QDateTime(QDate(2026, 12, 12), now);
        f.SetLevel(1, 60, 90, 0, 0, 1.0f, {}, {}, days, days);
        const double date = DateSerial(QDate(2026, 12, 12).addDays(-daysAgo));
        QCOMPARE(InPassWindow(f.app, date, 1), inWindow);
        QCOMPARE(InOveruseWindow(f.app, date, 1), inWindow);
        // Whether a record is dated today depends on the date alone, so it holds for daysAgo 0
        // whatever the window.
        QCOMPARE(IsDatedToday(f.app, date), daysAgo == 0);
    }

    // Pupil 7 on level 1 sums 20 + 10 + 5 = 35 over three counted runs; the 99999 and 5000 runs
    // add neither count nor points, not even to today. The seven-day pass window holds today's and
    // yesterday's runs, 30 points, while the one-day overuse window holds only today's 20. On
    // level 2, t32 is past the exact half 31.5 of T63, so it earns 10, which times 1.5 gives 15.
    void recomputeSumsEveryField()
    {
        JudgementFixture f;
        f.SetLevel(1, 60, 90, 0, 0, 1.0f, {}, {}, u"7"_s, u"1"_s);
        f.SetLevel(2, 63, 90, 0, 0, 1.5f, {}, {}, u"7"_s, u"1"_s);
        const QDate d = f.Today();
        f.WriteScores({
            JudgementFixture::Rec(7, 1, 30, d),                 // 20, today
            JudgementFixture::Rec(7, 1, 60, d.addDays(-1)),     // 10, pass window only
            JudgementFixture::Rec(7, 1, 119, d.addDays(-10)),   // 5, outside both windows
            JudgementFixture::Rec(7, 1, 99999, d),              // time limit: nothing but the record
            JudgementFixture::Rec(7, 1, 5000, d),               // abandoned: 0 points, not finished
            JudgementFixture::Rec(7, 2, 32, d),                 // 10 x 1.5 = 15 (exact half of 63 is 31.5)
            JudgementFixture::Rec(8, 1, 10, d),                 // another pupil
            JudgementFixture::Rec(0, 1, 10, d),                 // pupil 0 is never counted
        });
        const Status s = RecomputeLevelStats(f.app);
        QVERIFY2(s.ok(), qPrintable(s.error()));

        const PupilLevelStats& a = std::as_const(f.app).stats.At(7, 1);
        QCOMPARE(a.totalCount, std::int16_t(3));
        QCOMPARE(a.totalPoints, 35);
        QCOMPARE(a.passWindowCount, std::int16_t(2));
        QCOMPARE(a.passWindowPoints, 30);
        QCOMPARE(a.overuseWindowCount, std::int16_t(1));
        QCOMPARE(a.overuseWindowPoints, 20);
        // todayCount is a float, unlike the other counts.
        QCOMPARE(a.todayCount, 1.0f);
        QCOMPARE(a.todayPoints, 20);

        const PupilLevelStats& b = std::as_const(f.app).stats.At(7, 2);
        QCOMPARE(b.totalCount, std::int16_t(1));
        QCOMPARE(b.totalPoints, 15);
        QCOMPARE(b.todayPoints, 15);
        QCOMPARE(std::as_const(f.app).stats.At(8, 1).todayCount, 1.0f);
        // Pupil 0's record is in the file, yet its entry stays at zero.
        QCOMPARE(std::as_const(f.app).stats.At(0, 1).totalCount, std::int16_t(0));
        QCOMPARE(std::as_const(f.app).stats.At(0, 1).todayPoints, 0);
    }

    // Two recomputations in a row give 20, not 40, so each one starts its sums from an empty
    // table.
    void recomputeStartsFromZeroEachTime()
    {
        JudgementFixture f;
        f.SetLevel(1, 60, 90, 0, 0, 1.0f, {}, {}, u"7"_s, u"1"_s);
        f.WriteScores({JudgementFixture::Rec(7, 1, 30, f.Today()), JudgementFixture::Rec(9, 1, 30, f.Today())});
        QVERIFY(RecomputeLevelStats(f.app).ok());
        QVERIFY(RecomputeLevelStats(f.app).ok());
        QCOMPARE(std::as_const(f.app).stats.At(7, 1).totalPoints, 20);

        // Pupil 9's record is gone from the file: nothing of it may survive the next recomputation.
        f.WriteScores({JudgementFixture::Rec(7, 1, 60, f.Today())});
        QVERIFY(RecomputeLevelStats(f.app).ok());
        QCOMPARE(std::as_const(f.app).stats.At(7, 1).totalPoints, 10);
        QCOMPARE(std::as_const(f.app).stats.At(9, 1).totalCount, std::int16_t(0));
        QCOMPARE(std::as_const(f.app).stats.At(9, 1).todayPoints, 0);
    }

    // The statistics and the best times number their entries alike after a recomputation; entries
    // added to either afterwards must not move or disturb the other's.
    void entriesAddedAfterRecomputeStayApart()
    {
        JudgementFixture f;
        f.SetLevel(1, 60, 90, 0, 0, 1.0f, {}, {}, u"7"_s, u"1"_s);
        f.SetLevel(2, 60, 90, 0, 0, 1.0f, {}, {}, u"7"_s, u"1"_s);
        f.WriteScores({JudgementFixture::Rec(7, 1, 30, f.Today()), JudgementFixture::Rec(9, 1, 60, f.Today())});
        // Each round recomputes from the file, which by then holds one more 45-second run of pupil
        // 11 for every earlier round. The hand-made edits of the previous round are dropped, so
        // (7, 1) is 20 + 1 again.
        for (int round = 0; round < 3; ++round) {
            QVERIFY(RecomputeLevelStats(f.app).ok());
            // A writer that adds statistics entries of its own.
            f.app.stats.At(8, 2).totalPoints += 5;
            f.app.stats.At(7, 1).totalPoints += 1;
            // A run of a pupil and level the file did not hold adds a best time.
            f.app.pupilId = 11;
            f.app.currentLevel = 2;
            f.app.seconds = 45;
            // The run is stored and the best times change at once, but as round 0's zero shows,
            // the statistics do not; its 10 points appear only after the next recomputation.
            QVERIFY(RecordRunResult(f.app, 2).ok());
            // Later rounds only equal the stored 45, and an equal time is no new best.
            QCOMPARE(f.app.newPersonalBest, round == 0);
            // Cleared by hand so that the next round checks a value the call itself set.
            f.app.newPersonalBest = false;

            QCOMPARE(std::as_const(f.app).stats.At(7, 1).totalPoints, 21);
            QCOMPARE(std::as_const(f.app).stats.At(9, 1).totalPoints, 10);
            QCOMPARE(std::as_const(f.app).stats.At(8, 2).totalPoints, 5);
            QCOMPARE(std::as_const(f.app).stats.At(11, 2).totalPoints, round * 10);
            QCOMPARE(BestSeconds(f.app.scores, 7, 1), 30);
            QCOMPARE(BestSeconds(f.app.scores, 9, 1), 60);
            QCOMPARE(BestSeconds(f.app.scores, 11, 2), 45);
            // A pupil and level with no record report 99999 as their best.
            QCOMPARE(BestSeconds(f.app.scores, 8, 2), 99999);
        }
    }

    // The day counted as today comes from the clock's date; the windows from its date and time.
    void todayComesFromTodayWindowsFromNow()
    {
        // Today() gives 12-10 while Now() gives 12-12 10:00. So a run on 12-10 counts as today but
        // lies outside the one-day pass window, and a run on 12-12 is the reverse.
        class SplitClock final : public Clock {
        public:
            double SecondsSinceMidnight() const override { return 36000; }
            QDate Today() const override { return QDate(2026, 12, 10); }
            QDateTime Now() const override { return QDateTime(QDate(2026, 12, 12), QTime(10, 0)); }
            qint64 MonotonicMs() const override { return 0; }
        } clock;
        JudgementFixture f;
        // clock is declared before f, so it outlives the AppState that points at it.
        f.app.clock = &clock;
        f.SetLevel(1, 60, 90, 0, 0, 1.0f, {}, {}, u"1"_s, u"1"_s);
        f.WriteScores({JudgementFixture::Rec(7, 1, 30, QDate(2026, 12, 10)),
                       JudgementFixture::Rec(8, 1, 30, QDate(2026, 12, 12))});
        QVERIFY(RecomputeLevelStats(f.app).ok());
        QCOMPARE(std::as_const(f.app).stats.At(7, 1).todayCount, 1.0f);
        QCOMPARE(std::as_const(f.app).stats.At(7, 1).passWindowCount, std::int16_t(0));
        QCOMPARE(std::as_const(f.app).stats.At(8, 1).todayCount, 0.0f);
        QCOMPARE(std::as_const(f.app).stats.At(8, 1).passWindowCount, std::int16_t(1));
    }

    void clearedAndOverdone_data()
    {
        QTest::addColumn<int>("clearCount");
        QTest::addColumn<int>("clearPoints");
        QTest::addColumn<QString>("passDays");
        QTest::addColumn<QString>("overuseCount");
        QTest::addColumn<QString>("overusePoints");
        QTest::addColumn<int>("runsAgo");   // days before today of the three 10-point runs; -1: no runs
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<bool>("overdone");
        // Every row uses three 60-second runs against T60, 10 points each. Clearing needs at least
        // clearCount runs and clearPoints points inside the pass window.
        QTest::newRow("three 10-point runs in the window clear") << 3 << 30 << u"7"_s << u"0"_s << u"0"_s << 2 << true << false;
        QTest::newRow("the same runs before the window do not") << 3 << 30 << u"7"_s << u"0"_s << u"0"_s << 7 << false << false;
        QTest::newRow("one point short") << 3 << 31 << u"7"_s << u"0"_s << u"0"_s << 0 << false << false;
        QTest::newRow("one run short") << 4 << 30 << u"7"_s << u"0"_s << u"0"_s << 0 << false << false;
        QTest::newRow("empty pass window never clears") << 3 << 30 << QString() << u"0"_s << u"0"_s << 0 << false << false;
        // An empty pass window sums nothing, so only zero targets clear, and they clear even with
        // no runs.
        QTest::newRow("empty pass window with zero targets clears") << 0 << 0 << QString() << u"0"_s << u"0"_s << 0 << true << false;
        QTest::newRow("no runs, zero targets: cleared from the start") << 0 << 0 << QString() << QString() << QString() << -1 << true << false;
        // An overuse limit of 0, empty or text is off. A numeric limit is reached at an equal
        // count or point total within the one-day overuse window.
        QTest::newRow("overuse 0 and 0 never overdone") << 3 << 30 << u"7"_s << u"0"_s << u"0"_s << 0 << true << false;
        QTest::newRow("empty overuse limits never overdone") << 3 << 30 << u"7"_s << QString() << QString() << 0 << true << false;
        QTest::newRow("text overuse limits never overdone") << 3 << 30 << u"7"_s << u"なし"_s << u"なし"_s << 0 << true << false;
        QTest::newRow("overuse count reached") << 3 << 30 << u"7"_s << u"3"_s << u"0"_s << 0 << true << true;
        QTest::newRow("overuse count not reached") << 3 << 30 << u"7"_s << u"4"_s << u"0"_s << 0 << true << false;
        QTest::newRow("overuse points reached") << 3 << 30 << u"7"_s << u"0"_s << u"30"_s << 0 << true << true;
        QTest::newRow("overuse points not reached") << 3 << 30 << u"7"_s << u"0"_s << u"31"_s << 0 << true << false;
        // Yesterday's runs clear the seven-day pass window but lie outside the one-day overuse
        // window, so count 3 is not reached.
        QTest::newRow("overuse window holds only today") << 3 << 30 << u"7"_s << u"3"_s << u"0"_s << 1 << true << false;
    }
    void clearedAndOverdone()
    {
        QFETCH(int, clearCount);
        QFETCH(int, clearPoints);
        QFETCH(QString, passDays);
        QFETCH(QString, overuseCount);
        QFETCH(QString, overusePoints);
        QFETCH(int, runsAgo);
        QFETCH(bool, cleared);
        QFETCH(bool, overdone);
        JudgementFixture f;
        // The overuse window is one day in every row.
        f.SetLevel(1, 60, 90, clearPoints, clearCount, 1.0f, overuseCount, overusePoints, passDays, u"1"_s);
        std::vector<ScoreRecord> runs;
        if (runsAgo >= 0) {
            for (int i = 0; i < 3; ++i)
                runs.push_back(JudgementFixture::Rec(7, 1, 60, f.Today().addDays(-runsAgo)));
        }
        f.WriteScores(runs);
        QVERIFY(RecomputeLevelStats(f.app).ok());
        QCOMPARE(IsCleared(f.app, 7, 1), cleared);
        QCOMPARE(IsOverdone(f.app, 7, 1), overdone);
    }

    void recordRunResultFlags_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("personalBest");
        QTest::addColumn<bool>("levelBest");
        // Pupil 7 has a best of 50, pupil 8 the level best of 40 (see below).
        QTest::newRow("slower than own best") << 55 << false << false;
        QTest::newRow("own best, not the level's") << 45 << true << false;
        QTest::newRow("faster than every pupil") << 35 << true << true;
        QTest::newRow("equal to own best is no new best") << 50 << false << false;
        // A time-limit run is stored but never a best.
        QTest::newRow("time limit") << 99999 << false << false;
    }
    // Pupil 7 has only one earlier run, so alreadyCleared stays false against a target of three
    // runs.
    void recordRunResultFlags()
    {
        QFETCH(int, seconds);
        QFETCH(bool, personalBest);
        QFETCH(bool, levelBest);
        JudgementFixture f;
        f.SetLevel(1, 60, 90, 30, 3, 1.0f, {}, {}, u"7"_s, u"1"_s);
        f.WriteScores({JudgementFixture::Rec(7, 1, 50, f.Today()), JudgementFixture::Rec(8, 1, 40, f.Today())});
        QVERIFY(RecomputeLevelStats(f.app).ok());
        f.app.pupilId = 7;
        f.app.currentLevel = 1;
        f.app.seconds = seconds;
        const Status s = RecordRunResult(f.app, 1);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QCOMPARE(f.app.newPersonalBest, personalBest);
        QCOMPARE(f.app.newLevelBest, levelBest);
        QCOMPARE(f.app.alreadyCleared, false);

        // The record is stored, and the next recomputation counts it.
        QCOMPARE(ScoreRecordCount(f.app).value(), 3);
        QVERIFY(RecomputeLevelStats(f.app).ok());
        // After the recomputation the new record is the last entry of the loaded score arrays.
        QCOMPARE(f.app.scores.recSeconds.back(), seconds);
        QCOMPARE(f.app.scores.recPupil.back(), std::int16_t(7));
        QCOMPARE(std::as_const(f.app).stats.At(7, 1).totalCount, std::int16_t(seconds < 5000 ? 2 : 1));
    }

    // With no earlier run of its own, even a slow 300 seconds is pupil 7's best, but pupil 8's 40
    // keeps the level best.
    void firstRunIsPersonalBest()
    {
        JudgementFixture f;
        f.SetLevel(1, 60, 90, 30, 3, 1.0f, {}, {}, u"7"_s, u"1"_s);
        f.WriteScores({JudgementFixture::Rec(8, 1, 40, f.Today())});
        QVERIFY(RecomputeLevelStats(f.app).ok());
        f.app.pupilId = 7;
        f.app.currentLevel = 1;
        f.app.seconds = 300;
        QVERIFY(RecordRunResult(f.app, 1).ok());
        QCOMPARE(f.app.newPersonalBest, true);
        QCOMPARE(f.app.newLevelBest, false);
    }

    // Cleared before the run counts every loaded run, also those long out of the pass window.
    void alreadyClearedUsesAllLoadedRuns_data()
    {
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("alreadyCleared");
        QTest::newRow("three old runs") << 3 << true;
        QTest::newRow("two old runs") << 2 << false;
    }
    // Three old 10-point runs meet the three-run, 30-point target even though all lie outside the
    // seven-day window, which is why IsCleared gives false. The new run is not added, since two
    // old runs plus it still give false.
    void alreadyClearedUsesAllLoadedRuns()
    {
        QFETCH(int, runs);
        QFETCH(bool, alreadyCleared);
        JudgementFixture f;
        f.SetLevel(1, 60, 90, 30, 3, 1.0f, {}, {}, u"7"_s, u"1"_s);
        std::vector<ScoreRecord> old;
        for (int i = 0; i < runs; ++i)
            old.push_back(JudgementFixture::Rec(7, 1, 60, f.Today().addDays(-100)));
        f.WriteScores(old);
        QVERIFY(RecomputeLevelStats(f.app).ok());
        QCOMPARE(IsCleared(f.app, 7, 1), false);
        f.app.pupilId = 7;
        f.app.currentLevel = 1;
        f.app.seconds = 60;
        QVERIFY(RecordRunResult(f.app, 1).ok());
        QCOMPARE(f.app.alreadyCleared, alreadyCleared);
    }

    // No score file is written, and the recomputation still succeeds. The append then fails on the
    // missing folder, with a non-empty error and no level-best flag set.
    void failedAppendIsReported()
    {
        JudgementFixture f;
        f.SetLevel(1, 60, 90, 30, 3, 1.0f, {}, {}, u"7"_s, u"1"_s);
        QVERIFY(RecomputeLevelStats(f.app).ok());
        f.app.paths.dataFolder = f.dir.path() + u"/no such folder/"_s;
        f.app.pupilId = 7;
        f.app.currentLevel = 1;
        f.app.seconds = 40;
        const Status s = RecordRunResult(f.app, 1);
        QVERIFY(!s.ok());
        QVERIFY(!s.error().isEmpty());
        QCOMPARE(f.app.newLevelBest, false);
    }

    void finalLevelRules_data()
    {
        QTest::addColumn<int>("finalLevel");
        QTest::addColumn<bool>("alreadyCleared");
        QTest::addColumn<int>("otherClearCount");   // clearCount of level 5
        QTest::addColumn<bool>("banner");
        QTest::addColumn<bool>("passSound");
        // Pupil 7's one 10-point run clears level 1. The banner needs level 1 to be the final
        // level and level 5 not to have clearCount 9999, even though level 5 has no runs. The pass
        // sound also needs the level not to have been cleared before.
        QTest::newRow("final level newly cleared") << 1 << false << 3 << true << true;
        QTest::newRow("final level cleared before") << 1 << true << 3 << true << false;
        QTest::newRow("9999 elsewhere: sound, no banner") << 1 << false << 9999 << false << true;
        QTest::newRow("not the final level") << 2 << false << 3 << false << false;
    }
    void finalLevelRules()
    {
        QFETCH(int, finalLevel);
        QFETCH(bool, alreadyCleared);
        QFETCH(int, otherClearCount);
        QFETCH(bool, banner);
        QFETCH(bool, passSound);
        JudgementFixture f;
        f.SetLevel(1, 60, 90, 10, 1, 1.0f, {}, {}, u"7"_s, u"1"_s);
        f.SetLevel(5, 60, 90, 10, otherClearCount, 1.0f, {}, {}, u"7"_s, u"1"_s);
        f.WriteScores({JudgementFixture::Rec(7, 1, 60, f.Today())});
        QVERIFY(RecomputeLevelStats(f.app).ok());
        f.app.finalLevel = finalLevel;
        // Set directly, without a run, to drive the sound rule.
        f.app.alreadyCleared = alreadyCleared;
        QCOMPARE(ShowsFinalLevelBanner(f.app, 7, 1), banner);
        QCOMPARE(PlaysFinalLevelPassSound(f.app, 7, 1), passSound);
    }

    // The table stores only written entries; growing it must keep every value and reference.
    void statsTableKeepsEntriesAcrossGrowth()
    {
        LevelStatsTable table;
        // The reference is taken before thousands of entries are added and is read again
        // afterwards, so growing the table must not move stored entries.
        PupilLevelStats& first = table.At(9999, 100);
        first.totalPoints = 4242;
        for (int level = 1; level <= 5; ++level) {
            for (int pupil = 0; pupil < kMaxPupils; ++pupil)
                table.At(pupil, level).totalPoints += pupil + level;
        }
        QCOMPARE(first.totalPoints, 4242);
        QCOMPARE(std::as_const(table).At(9999, 100).totalPoints, 4242);
        // 1237 shows that the loop reached pupil 1234, so kMaxPupils is above it; level 100 is
        // never touched by the loop.
        QCOMPARE(std::as_const(table).At(1234, 3).totalPoints, 1237);
        QCOMPARE(std::as_const(table).At(0, 5).totalPoints, 5);
        // Level 6 is never written, and a const lookup of an unwritten entry gives zeros.
        QCOMPARE(std::as_const(table).At(1234, 6).totalPoints, 0);

        table.Clear();
        QCOMPARE(std::as_const(table).At(1234, 3).totalPoints, 0);
        QCOMPARE(std::as_const(table).At(9999, 100).totalPoints, 0);
        // The const lookups just above stored nothing.
        QCOMPARE(table.StoredEntries(), 0);
        // An entry written again after a clear starts from zero.
        QCOMPARE(table.At(1234, 3).totalPoints, 0);
        QCOMPARE(table.StoredEntries(), 1);
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestJudgement)
#include "tst_judgement.moc"
