// The hub and the results screen recompute the statistics on every showing. A load that finds the
// same bytes keeps the tables it holds, and sums that the moving clock has not changed are kept too;
// in every case the tables must be exactly what a fresh program would work out.
#include "tst_judgement_fixture.h"

#include "results/judgement.h"
#include "results/level_stats.h"
#include "results/store/score_spool.h"
#include "results/stats_basis.h"

#include <QDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The criteria and data folder of `from`, in a program that has never loaded anything.
struct FreshProgram {
    // app.clock and app.shell point at these two members, so they last exactly as long as app
    // does.
    FakeClock clock;
    RecordingShell shell;
    AppState app;
    // Only the clock time, the paths and the criteria are taken from `from`; whatever it has
    // loaded or summed is not, so this program's tables come from its own load alone.
    explicit FreshProgram(const AppState& from, const FakeClock& at)
    {
        clock.now = at.now;
        app.clock = &clock;
        app.shell = &shell;
        // The same paths make it read the very score file the kept program reads.
        app.paths = from.paths;
        app.criteria = from.criteria;
    }
};

// Lists each way two programs disagree, one line per difference; an empty string means the kept
// program matches the fresh one.
QString Differences(const AppState& kept, const AppState& fresh)
{
    QString out;
    // All eight sums of one pupil and level are compared, but the message shows only the pass and
    // overuse counts and points and today's points.
    const auto compare = [&](int pupil, int level) {
        const PupilLevelStats& a = kept.stats.At(pupil, level);
        const PupilLevelStats& b = fresh.stats.At(pupil, level);
        if (a.totalCount != b.totalCount || a.totalPoints != b.totalPoints || a.passWindowCount != b.passWindowCount
            || a.passWindowPoints != b.passWindowPoints || a.overuseWindowCount != b.overuseWindowCount
            || a.overuseWindowPoints != b.overuseWindowPoints || a.todayCount != b.todayCount
            || a.todayPoints != b.todayPoints)
            out += u"pupil %1 level %2: pass %3/%4 against %5/%6, overuse %7/%8 against %9/%10, today %11 against %12\n"_s
                       .arg(pupil).arg(level)
                       .arg(a.passWindowCount).arg(a.passWindowPoints).arg(b.passWindowCount).arg(b.passWindowPoints)
                       .arg(a.overuseWindowCount).arg(a.overuseWindowPoints).arg(b.overuseWindowCount).arg(b.overuseWindowPoints)
                       .arg(a.todayPoints).arg(b.todayPoints);
    };
    // Walking both tables catches a pupil and level stored in only one of them; a pair stored in
    // both is compared twice, which can only repeat a line.
    fresh.stats.ForEachStored([&](int pupil, int level, const PupilLevelStats&) { compare(pupil, level); });
    kept.stats.ForEachStored([&](int pupil, int level, const PupilLevelStats&) { compare(pupil, level); });
    // Best times are compared for levels 1 to 3 and pupils 1 to 1000, the range the records in
    // this file use.
    for (int level = 1; level <= 3; ++level) {
        for (int pupil = 1; pupil <= 1000; ++pupil) {
            if (BestSeconds(kept.scores, pupil, level) != BestSeconds(fresh.scores, pupil, level))
                out += u"best of pupil %1 on level %2\n"_s.arg(pupil).arg(level);
        }
        if (kept.scores.levelBestSeconds[std::size_t(level)] != fresh.scores.levelBestSeconds[std::size_t(level)])
            out += u"best of level %1\n"_s.arg(level);
    }
    return out;
}

} // namespace

class TestStatsReuse : public QObject {
    Q_OBJECT
private slots:
    // A load decodes again exactly when the bytes or the held best times changed, and always ends
    // holding what a fresh load holds.
    void loadDecodesAgainOnlyAfterAChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("decodes");
        // Only an unchanged file with unchanged best times is expected to skip the decode.
        QTest::newRow("nothing") << u"nothing"_s << false;
        QTest::newRow("a record rewritten in place, same length") << u"rewrite"_s << true;
        QTest::newRow("a record added") << u"append"_s << true;
        QTest::newRow("a best time lowered in memory") << u"lower"_s << true;
        QTest::newRow("a run waiting on this PC") << u"spool"_s << true;
        QTest::newRow("the file removed") << u"remove"_s << true;
    }
    void loadDecodesAgainOnlyAfterAChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, decodes);
        JudgementFixture f;
        QVERIFY(QDir(f.dir.path()).mkpath(u"prog"_s));
        f.app.paths.appFolder = f.dir.path() + u"/prog/"_s;
        const QDate d = f.Today();
        // Pupil 7 ran level 1 in 80 s and level 2 in 90 s, pupil 8 ran level 1 in 70 s; the first
        // two are dated today, the last one yesterday.
        std::vector<ScoreRecord> records{JudgementFixture::Rec(7, 1, 80, d), JudgementFixture::Rec(8, 1, 70, d),
                                         JudgementFixture::Rec(7, 2, 90, d.addDays(-1))};
        f.WriteScores(records);
        QVERIFY(LoadScoreRecords(f.app).ok());
        QCOMPARE(BestSeconds(f.app.scores, 7, 1), 80);
        // decodedLoads counts the loads that decoded; its rise over this baseline shows whether
        // the next load decoded.
        const std::uint64_t before = f.app.scores.decodedLoads;

        if (change == u"rewrite"_s) {
            // The record count is unchanged, so the file keeps its length and only its bytes
            // differ; the load must notice that.
            records[0].seconds = 50;
            f.WriteScores(records);
        } else if (change == u"append"_s) {
            records.push_back(JudgementFixture::Rec(7, 1, 40, d));
            f.WriteScores(records);
        } else if (change == u"lower"_s) {
            // Only the best time held in memory drops, from 80 to 10, with the file untouched, and
            // the load must still decode to bring it back to what the bytes give.
            QVERIFY(f.app.scores.best.Lower(7, 1, 10));
        } else if (change == u"spool"_s) {
            QVERIFY(SpoolScoreRecord(f.app, EncodeScoreRecord(JudgementFixture::Rec(7, 1, 30, d))).ok());
        } else if (change == u"remove"_s) {
            QVERIFY(QFile::remove(ScoreFilePath(f.app)));
        }
        QVERIFY(LoadScoreRecords(f.app).ok());
        QCOMPARE(int(f.app.scores.decodedLoads - before), decodes ? 1 : 0);

        // A program that has never loaded reads the same folder at the same time; the kept program
        // must now hold what it holds.
        FreshProgram fresh(f.app, f.clock);
        QVERIFY(LoadScoreRecords(fresh.app).ok());
        QCOMPARE(f.app.scores.recordCount, fresh.app.scores.recordCount);
        QCOMPARE(f.app.scores.recSeconds, fresh.app.scores.recSeconds);
        for (const auto& [pupil, level] : {std::pair{7, 1}, std::pair{8, 1}, std::pair{7, 2}})
            QCOMPARE(BestSeconds(f.app.scores, pupil, level), BestSeconds(fresh.app.scores, pupil, level));
        QCOMPARE(f.app.scores.levelBestSeconds, fresh.app.scores.levelBestSeconds);

        // Whichever buffer that load read into, the next one on the same bytes keeps what it holds,
        // and one after a further record decodes it.
        const std::uint64_t settled = f.app.scores.decodedLoads;
        // A second load of the same bytes decodes nothing, whichever buffer the load just before
        // read into.
        QVERIFY(LoadScoreRecords(f.app).ok());
        QCOMPARE(f.app.scores.decodedLoads, settled);
        // The part that adds a record is skipped once the score file has been removed.
        if (change != u"remove"_s) {
            // Pupil 8 on level 1 drops from 70 s to 20 s, so the best time below shows that the
            // load really decoded.
            records.push_back(JudgementFixture::Rec(8, 1, 20, d));
            f.WriteScores(records);
            QVERIFY(LoadScoreRecords(f.app).ok());
            QCOMPARE(f.app.scores.decodedLoads, settled + 1);
            FreshProgram later(f.app, f.clock);
            QVERIFY(LoadScoreRecords(later.app).ok());
            QCOMPARE(f.app.scores.recSeconds, later.app.scores.recSeconds);
            QCOMPARE(BestSeconds(f.app.scores, 8, 1), 20);
            QCOMPARE(f.app.scores.levelBestSeconds, later.app.scores.levelBestSeconds);
        }
    }

    // The clock walks three days in steps of 97 minutes past window starts of whole and part days;
    // criteria and records change on the way. After every recompute the tables equal a fresh
    // program's, and both kinds of pass (sums kept, sums worked out again) have happened.
    void sumsEqualAFreshPassAsTheClockMoves()
    {
        JudgementFixture f;
        // Starting at midnight puts window starts of whole days exactly on the records' dates.
        f.clock.now = QDateTime(QDate(2026, 12, 10), QTime(0, 0));
        // The criteria texts mix whole numbers with fractions such as 7.5 and 0.25.
        f.SetLevel(1, 60, 90, 0, 0, 1.0f, {}, {}, u"7.5"_s, u"3"_s);
        f.SetLevel(2, 63, 90, 0, 0, 1.5f, {}, {}, u"2"_s, u"0.25"_s);
        f.SetLevel(3, 40, 90, 0, 0, 1.0f, {}, {}, u"1"_s, {});
        const QDate start = f.clock.now.date();
        std::vector<ScoreRecord> records;
        // One record per level for each day from ten days back to two ahead; the pupil cycles
        // through 1 to 4 and the time grows 7 s a day, e.g. day -10 gives pupil 1 in 25 s and day
        // 2 gives pupil 1 in 109 s.
        for (int day = -10; day <= 2; ++day) {
            for (int level = 1; level <= 3; ++level)
                records.push_back(JudgementFixture::Rec(1 + (day + 10) % 4, level, 25 + 7 * (day + 10), start.addDays(day)));
        }
        // A damaged record dated in the middle of a day.
        ScoreRecord odd = JudgementFixture::Rec(2, 1, 33, start);
        // 0.6 of a day puts this record's date inside a day, where a window start of part days can
        // cross it.
        odd.playDate += 0.6;
        records.push_back(odd);
        f.WriteScores(records);

        // Counts recomputes that left statsSummed unchanged, that is, the ones that kept their
        // sums.
        std::uint64_t kept = 0;
        // 45 steps of 97 minutes come to 4365 minutes, about three days; 97 does not divide a day,
        // so the clock lands at a different time of day on each step.
        for (int step = 0; step < 45; ++step) {
            // Level 2's multiplier goes from 1.5 to 2.0, which must force the sums to be worked
            // out again.
            if (step == 20)
                f.SetLevel(2, 63, 90, 0, 0, 2.0f, {}, {}, u"2"_s, u"0.25"_s);
            // A new record dated on the current day makes the file grow, which forces a new
            // decode.
            if (step == 30) {
                records.push_back(JudgementFixture::Rec(4, 3, 20, f.clock.now.date()));
                f.WriteScores(records);
            }
            const std::uint64_t summed = f.app.statsSummed;
            QVERIFY(RecomputeLevelStats(f.app).ok());
            kept += f.app.statsSummed == summed ? 1 : 0;
            FreshProgram fresh(f.app, f.clock);
            QVERIFY(RecomputeLevelStats(fresh.app).ok());
            const QString differences = Differences(f.app, fresh.app);
            QVERIFY2(differences.isEmpty(), qPrintable(f.clock.now.toString(Qt::ISODate) + u"\n"_s + differences));
            f.clock.Advance(97 * 60);
        }
        // The run only tests reuse if at least one recompute kept its sums.
        QVERIFY2(kept > 0, "the sums were never kept");
        QVERIFY2(f.app.statsSummed > 5, "the sums were never worked out again as the windows moved");
    }

    // The judgement itself: what keeps the sums and what does not.
    void sumsStillHold_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("holds");
        QTest::newRow("nothing") << u"nothing"_s << true;
        QTest::newRow("starts moved, no record between") << u"move a little"_s << true;
        QTest::newRow("a start moved past a record") << u"move past"_s << false;
        QTest::newRow("another load") << u"load"_s << false;
        QTest::newRow("another day") << u"day"_s << false;
        QTest::newRow("another target") << u"target"_s << false;
        QTest::newRow("other points") << u"points"_s << false;
        QTest::newRow("a start no longer a number") << u"nan"_s << false;
        QTest::newRow("never summed") << u"invalid"_s << false;
    }
    void sumsStillHold()
    {
        QFETCH(QString, change);
        QFETCH(bool, holds);
        // Two records, dated 46000 and 46003.
        LoadedScores scores;
        scores.recDate = {46000.0, 46003.0};
        scores.recordCount = 2;
        // The basis the sums were made under: valid, from decoded load 4, with today 46003.
        StatsBasis made;
        made.valid = true;
        made.decodedLoad = 4;
        made.today = 46003.0;
        // Every rule starts its pass window at 45995.4 and its overuse window at 46001.4, so the
        // record of 46000 lies only in the pass window and the one of 46003 in both.
        for (LevelRule& rule : made.rules) {
            rule.target = 60;
            rule.passFrom = 45995.4;
            rule.overuseFrom = 46001.4;
            rule.rowPoints = {20, 10, 5, 3, 1, 0};
        }
        StatsBasis now = made;
        // Each single-rule row changes only rules[5]; one rule that differs is enough to drop the
        // sums.
        LevelRule& rule = now.rules[5];
        if (change == u"move a little"_s) {
            for (LevelRule& r : now.rules) {
                // Half a day moves the starts to 45995.9 and 46001.9; no record lies between an
                // old start and its new one, so every window holds the same records and the sums
                // still hold.
                r.passFrom += 0.5;
                r.overuseFrom += 0.5;
            }
        } else if (change == u"move past"_s) {
            rule.passFrom = 46000.0;   // the record of 46000 leaves the window
        } else if (change == u"load"_s) {
            now.decodedLoad = 5;
        } else if (change == u"day"_s) {
            now.today = 46004.0;
        } else if (change == u"target"_s) {
            rule.target = 61;
        } else if (change == u"points"_s) {
            rule.rowPoints[2] = 7;
        } else if (change == u"nan"_s) {
            // A NaN start is false in every comparison, so it cannot show that no record crossed
            // it.
            rule.overuseFrom = std::numeric_limits<double>::quiet_NaN();
        } else if (change == u"invalid"_s) {
            // A basis marked invalid was never summed, so nothing is kept whatever `now` holds.
            made.valid = false;
        }
        QCOMPARE(SumsStillHold(made, now, scores), holds);
    }
};

QTEST_GUILESS_MAIN(TestStatsReuse)
#include "tst_stats_reuse.moc"
