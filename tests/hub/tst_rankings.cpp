/*
 * Tests the ranking code. InGradeGroup filters by grade and GradeMark picks grade marks, SortByKey
 * stable-sorts RankKey pairs together with a payload, BuildRanking and BuildRankings produce
 * ordered rows with shared ranks, and RankingLine produces the fixed-width text of one row. Data
 * comes from the ReportSchool fixture: its AddPupil calls form the roster lines in order, and
 * SetBest and SetPoints store results per pupil and level. Expected lines are whole strings, so
 * spacing, marks and dash counts are all checked exactly.
 */
#include "hub/rankings.h"
#include "hub/report_lines.h"
#include "report_fixture.h"

#include <QTest>
#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Builds a ranking and renders every row with the same kind and panel flag, giving the text a list
// would show.
QStringList Lines(const AppState& app, int level, RankingKind kind, const QString& group, bool panel = false)
{
    QStringList out;
    for (const RankingRow& r : BuildRanking(app, level, kind, group))
        out << RankingLine(app, r, kind, panel);
    return out;
}

} // namespace

// Lets RankingKind be used as a QTest data column.
Q_DECLARE_METATYPE(RankingKind)

class TestRankings : public QObject {
    Q_OBJECT
private slots:
    // In these rows grades 1 to 6 are elementary and 7 to 9 are junior high. 全学年 and 家族 accept
    // even 11 and -2, and an unknown group text accepts nothing.
    void gradeGroups_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("grade");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("all") << u"全学年"_s << 11 << true;
        QTest::newRow("family") << u"家族"_s << -2 << true;
        QTest::newRow("junior high") << u"中学生全体"_s << 7 << true;
        QTest::newRow("junior high no 6") << u"中学生全体"_s << 6 << false;
        QTest::newRow("elementary") << u"小学生全体"_s << 1 << true;
        QTest::newRow("elementary no 7") << u"小学生全体"_s << 7 << false;
        QTest::newRow("fifth") << u"小５"_s << 5 << true;
        QTest::newRow("fifth no 4") << u"小５"_s << 4 << false;
        QTest::newRow("third of junior high") << u"中３"_s << 9 << true;
        QTest::newRow("unknown text") << u"高１"_s << 10 << false;
    }
    void gradeGroups()
    {
        QFETCH(QString, group);
        QFETCH(int, grade);
        QFETCH(bool, accepted);
        QCOMPARE(InGradeGroup(group, grade), accepted);
    }

    void gradeMarks()
    {
        // Grades 1 to 6 map to circled digits and 7 to 9 to Roman numerals. Grades 0 and 10 give
        // an ideographic space.
        QCOMPARE(GradeMark(1), u"①"_s);
        QCOMPARE(GradeMark(6), u"⑥"_s);
        QCOMPARE(GradeMark(7), u"Ⅰ"_s);
        QCOMPARE(GradeMark(9), u"Ⅲ"_s);
        QCOMPARE(GradeMark(0), u"　"_s);
        QCOMPARE(GradeMark(10), u"　"_s);
    }

    // order lists the original indexes after an ascending sort by key, with equal keys keeping
    // their input order. For example, keys 40, 55, 40, 40 give 0, 2, 3, 1.
    void sortIsStable_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QList<int>>("order");   // payloads after the sort
        QTest::newRow("empty") << QList<int>{} << QList<int>{};
        QTest::newRow("one") << QList<int>{5} << QList<int>{0};
        QTest::newRow("ties keep input order") << QList<int>{40, 55, 40, 40} << QList<int>{0, 2, 3, 1};
        QTest::newRow("descending") << QList<int>{3, 2, 1} << QList<int>{2, 1, 0};
        QTest::newRow("odd length") << QList<int>{2, 1, 2, 1, 2} << QList<int>{1, 3, 0, 2, 4};
    }
    void sortIsStable()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QList<int>, order);
        std::vector<RankKey> k;
        std::vector<int> payload;
        for (int i = 0; i < keys.size(); ++i) {
            k.push_back({keys[i], 0});
            payload.push_back(i);
        }
        SortByKey(k, payload);
        QCOMPARE(QList<int>(payload.begin(), payload.end()), order);
        // The keys must also end sorted, having moved together with their payloads.
        for (std::size_t i = 1; i < k.size(); ++i)
            QVERIFY(!(k[i] < k[i - 1]));
    }

    // Against a plain stable sort over random keys of every shape the rankings make: negative
    // points, second words that decide ties, extremes of both words and many equal keys.
    void sortMatchesAStableSortOnRandomKeys()
    {
        // The fixed seed makes any failure repeat. Sizes run from 0 to 299, so empty input is
        // included.
        std::mt19937_64 gen(20261213);
        const std::int64_t extremes[] = {std::numeric_limits<std::int64_t>::min(), -1, 0, 1,
                                         std::numeric_limits<std::int64_t>::max()};
        for (int round = 0; round < 200; ++round) {
            const std::size_t n = gen() % 300;
            std::vector<RankKey> keys(n);
            for (RankKey& k : keys) {
                // There are four key shapes: small positive first words, small negatives with
                // tie-breaking second words, full-range random pairs, and picks from the extremes
                // that give many exact ties.
                switch (gen() % 4) {
                case 0: k = {static_cast<std::int64_t>(gen() % 100000), 0}; break;
                case 1: k = {-static_cast<std::int64_t>(gen() % 50), -static_cast<std::int64_t>(gen() % 5)}; break;
                case 2: k = {static_cast<std::int64_t>(gen()), static_cast<std::int64_t>(gen())}; break;
                default: k = {extremes[gen() % 5], extremes[gen() % 5]}; break;
                }
            }
            std::vector<int> payload(n);
            std::iota(payload.begin(), payload.end(), 0);
            std::vector<int> expected = payload;
            std::stable_sort(expected.begin(), expected.end(),
                             [&](int a, int b) { return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]; });
            // Comparing against the saved copy shows that each key still sits beside its own
            // payload after the sort.
            const std::vector<RankKey> original = keys;
            SortByKey(keys, payload);
            QCOMPARE(payload, expected);
            for (std::size_t i = 0; i < n; ++i)
                QCOMPARE(keys[i], original[static_cast<std::size_t>(payload[i])]);
        }
    }

    // One line per row: the rank as the digits of its number (no padding to two characters, a
    // long rank kept whole), the marks, the name field and the figures.
    void lineTexts_data()
    {
        QTest::addColumn<int>("rank");
        QTest::addColumn<int>("grade");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<int>("bestSeconds");
        QTest::addColumn<int>("todayPoints");
        QTest::addColumn<int>("totalPoints");
        QTest::addColumn<RankingKind>("kind");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<QString>("line");
        using K = RankingKind;
        // Adds one row with every column in declaration order.
        const auto row = [](const char* name, int rank, int grade, bool viewer, int best, int today, int total,
                            K kind, bool panel, const QString& line) {
            QTest::newRow(name) << rank << grade << viewer << best << today << total << kind << panel << line;
        };
        row("rank 1, time", 1, 5, false, 40, 0, 0, K::Time, false, u"1⑤山田花子　    40 　"_s);
        // The viewer's row replaces both the grade mark and the trailing space with ●.
        row("rank 1, viewer", 1, 5, true, 40, 0, 0, K::Time, false, u"1●山田花子　    40 ●"_s);
        row("rank 9", 9, 7, false, 123, 0, 0, K::Time, false, u"9Ⅰ山田花子　   123 　"_s);
        row("rank 10", 10, 7, false, 123, 0, 0, K::Time, false, u"10Ⅰ山田花子　   123 　"_s);
        row("rank 99", 99, 0, false, 4999, 0, 0, K::Time, false, u"99　山田花子　  4999 　"_s);
        row("rank 100 stays whole", 100, 3, false, 55, 0, 0, K::Time, false, u"100③山田花子　    55 　"_s);
        row("rank 1234 stays whole", 1234, 3, false, 55, 0, 0, K::Time, false, u"1234③山田花子　    55 　"_s);
        // A best of 99998 prints as *失敗* and keeps its rank. 99999 prints dashes for both the
        // figure and the rank: two dashes in the normal list and three in the panel.
        row("a failure", 3, 3, false, 99998, 0, 0, K::Time, false, u"3③山田花子　*失敗* 　"_s);
        row("no record", 4, 3, false, 99999, 0, 0, K::Time, false, u"--③山田花子　------ 　"_s);
        row("no record, panel", 4, 3, false, 99999, 0, 0, K::Time, true, u"---③山田花子　------ 　"_s);
        row("rank 2, panel", 2, 3, false, 60, 0, 0, K::Time, true, u"2③山田花子　    60 　"_s);
        // Points kinds print today's points, a slash and the total, each right-aligned in a fixed
        // width.
        row("total points", 1, 4, false, 99999, 10, 300, K::TotalPoints, false, u"1④山田花子　 10/  300"_s);
        row("total points, rank 12", 12, 4, true, 99999, 0, 0, K::TotalPoints, false, u"12●山田花子　  0/    0"_s);
        row("today's points", 7, 4, false, 40, 120, 98765, K::TodayPoints, false, u"7④山田花子　120/98765"_s);
    }
    void lineTexts()
    {
        QFETCH(int, rank);
        QFETCH(int, grade);
        QFETCH(bool, viewer);
        QFETCH(int, bestSeconds);
        QFETCH(int, todayPoints);
        QFETCH(int, totalPoints);
        QFETCH(RankingKind, kind);
        QFETCH(bool, panel);
        QFETCH(QString, line);
        ReportSchool s;
        s.AddPupil(7, u"山田花子"_s, grade);
        RankingRow r;
        r.pupil = 7;
        r.rank = rank;
        r.grade = grade;
        r.viewer = viewer;
        r.bestSeconds = bestSeconds;
        r.todayPoints = todayPoints;
        r.totalPoints = totalPoints;
        QCOMPARE(RankingLine(s.app, r, kind, panel), line);
    }

    void tiesShareARankInRosterOrder()
    {
        ReportSchool s;
        s.AddPupil(5, u"青木"_s, 5);
        s.AddPupil(2, u"井上"_s, 5);
        s.AddPupil(9, u"上田"_s, 5);
        s.AddPupil(4, u"江藤"_s, 5);
        // Pupils 5 and 9 tie at 40 and share rank 1 in roster order. Pupil 2 follows at rank 3,
        // because the tie takes up two places. Pupil 4, with no best, comes last.
        s.SetBest(5, 1, 40);
        s.SetBest(2, 1, 55);
        s.SetBest(9, 1, 40);
        const std::vector<RankingRow> rows = BuildRanking(s.app, 1, RankingKind::Time, u"全学年"_s);
        QCOMPARE(rows.size(), std::size_t{4});
        QCOMPARE(rows[0].pupil, 5);
        QCOMPARE(rows[1].pupil, 9);
        QCOMPARE(rows[2].pupil, 2);
        QCOMPARE(rows[0].rank, 1);
        QCOMPARE(rows[1].rank, 1);
        QCOMPARE(rows[2].rank, 3);
        QCOMPARE(Lines(s.app, 1, RankingKind::Time, u"全学年"_s),
                 (QStringList{u"1⑤青木　　　    40 　"_s, u"1⑤上田　　　    40 　"_s, u"3⑤井上　　　    55 　"_s,
                              u"--⑤江藤　　　------ 　"_s}));
        // The larger list of the graph panel writes three dashes for no record.
        QCOMPARE(Lines(s.app, 1, RankingKind::Time, u"全学年"_s, true).last(), u"---⑤江藤　　　------ 　"_s);
    }

    void failureAndViewerLines()
    {
        ReportSchool s;
        // Names fill a five-character field: 山田花子 gets one ideographic space of padding, and the
        // long name is cut to its first five characters.
        s.AddPupil(1, u"長い名前の生徒さん"_s, 8);
        s.AddPupil(2, u"山田花子"_s, 5);
        s.SetBest(1, 1, 99998);
        s.SetBest(2, 1, 12345);
        // Pupil 2 becomes the viewer. Its 12345 seconds ranks ahead of the other pupil's 99998.
        s.app.pupilId = 2;
        QCOMPARE(Lines(s.app, 1, RankingKind::Time, u"全学年"_s),
                 (QStringList{u"1●山田花子　 12345 ●"_s, u"2Ⅱ長い名前の*失敗* 　"_s}));
    }

    void gradeGroupKeepsWholeRosterRanks()
    {
        ReportSchool s;
        // Seven pupils in grade 3 and pupil 8 in grade 5 get bests of 21 to 28. Filtering to 小５
        // keeps only pupil 8, but it keeps rank 8 from the whole roster.
        for (int p = 1; p <= 8; ++p)
            s.AddPupil(p, u"生徒"_s + QString::number(p), p == 8 ? 5 : 3);
        for (int p = 1; p <= 8; ++p)
            s.SetBest(p, 2, 20 + p);
        const std::vector<RankingRow> rows = BuildRanking(s.app, 2, RankingKind::Time, u"小５"_s);
        QCOMPARE(rows.size(), std::size_t{1});
        QCOMPARE(rows[0].pupil, 8);
        QCOMPARE(rows[0].rank, 8);
        QVERIFY(BuildRanking(s.app, 2, RankingKind::Time, u"中１"_s).empty());
    }

    void pointsOrders()
    {
        ReportSchool s;
        s.AddPupil(1, u"一"_s, 4);
        s.AddPupil(2, u"二"_s, 4);
        s.AddPupil(3, u"三"_s, 4);
        s.AddPupil(4, u"四"_s, 4);
        // The total order puts 300 first, then the two 100 totals with 20 today ahead of 0. Both
        // 100 totals still share rank 2, so today's points order the rows without splitting the
        // rank.
        s.SetPoints(1, 1, 100, 0);
        s.SetPoints(2, 1, 100, 20);
        s.SetPoints(3, 1, 300, 10);
        // Pupil 4 has no points at all.
        QCOMPARE(Lines(s.app, 1, RankingKind::TotalPoints, u"全学年"_s),
                 (QStringList{u"1④一　　　　 10/  300"_s.replace(u"一"_s, u"三"_s), u"2④二　　　　 20/  100"_s,
                              u"2④一　　　　  0/  100"_s, u"4④四　　　　  0/    0"_s}));
        // Today's order leaves out whoever has no points today; ranks count today's points only.
        const std::vector<RankingRow> today = BuildRanking(s.app, 1, RankingKind::TodayPoints, u"全学年"_s);
        // Only 二 with 20 and 三 with 10 scored today, so 一 and 四 are left out and 三 ranks 2.
        QCOMPARE(today.size(), std::size_t{2});
        QCOMPARE(today[0].pupil, 2);
        QCOMPARE(today[1].pupil, 3);
        QCOMPARE(today[1].rank, 2);
    }

    void totalOrderBeyondThePackedKey()
    {
        // Today's points of 1000 and more no longer fit in the tie-break: total still comes first.
        ReportSchool s;
        s.AddPupil(1, u"一"_s, 4);
        s.AddPupil(2, u"二"_s, 4);
        s.AddPupil(3, u"三"_s, 4);
        // Totals of 3000 with 1000 today, 3001 with 0, and the int maximum with 5 must sort by
        // total alone. Today's list still puts 1000 above 5.
        s.SetPoints(1, 1, 3000, 1000);
        s.SetPoints(2, 1, 3001, 0);
        s.SetPoints(3, 1, 2147483647, 5);
        const std::vector<RankingRow> rows = BuildRanking(s.app, 1, RankingKind::TotalPoints, u"全学年"_s);
        QCOMPARE(rows[0].pupil, 3);
        QCOMPARE(rows[1].pupil, 2);
        QCOMPARE(rows[2].pupil, 1);
        const std::vector<RankingRow> today = BuildRanking(s.app, 1, RankingKind::TodayPoints, u"全学年"_s);
        QCOMPARE(today[0].pupil, 1);
        QCOMPARE(today[1].pupil, 3);
    }

    void ranksPastNinetyNineStayWhole()
    {
        ReportSchool s;
        // 120 pupils with bests 11 to 130 get ranks 1 to 120 in roster order. Pupil 100 is the
        // viewer, so its line carries ● and a three-digit rank.
        for (int p = 1; p <= 120; ++p) {
            s.AddPupil(p, u"生徒"_s, 3);
            s.SetBest(p, 1, 10 + p);
        }
        s.app.pupilId = 100;
        const QStringList lines = Lines(s.app, 1, RankingKind::Time, u"全学年"_s);
        QCOMPARE(lines.size(), 120);
        QCOMPARE(lines[8], u"9③生徒　　　    19 　"_s);
        QCOMPARE(lines[98], u"99③生徒　　　   109 　"_s);
        QCOMPARE(lines[99], u"100●生徒　　　   110 ●"_s);
        QCOMPARE(lines[119], u"120③生徒　　　   130 　"_s);
    }

    void unsetModeCountsAsTime()
    {
        // 0, 0 and 1, 2 both give Time. Points need a first argument of 2, and a second argument
        // of 2 then picks today's points.
        QCOMPARE(RankingKindFor(0, 0), RankingKind::Time);
        QCOMPARE(RankingKindFor(2, 0), RankingKind::TotalPoints);
        QCOMPARE(RankingKindFor(2, 2), RankingKind::TodayPoints);
        QCOMPARE(RankingKindFor(1, 2), RankingKind::Time);
    }

    // One pass over every level gives each level's ranking exactly as it is built alone: a roster
    // with a pupil on two lines, a line whose number is out of range, failures, no record, points
    // stored for levels and pupils outside the roster, in every kind and a narrowing group.
    void passRankingsMatchEachLevelAlone_data()
    {
        QTest::addColumn<RankingKind>("kind");
        QTest::addColumn<QString>("group");
        // Three kinds times three groups: everybody, fifth grade, and an unknown group that lists
        // no one.
        for (const auto& [name, kind] : {std::pair{"time", RankingKind::Time}, std::pair{"total", RankingKind::TotalPoints},
                                          std::pair{"today", RankingKind::TodayPoints}}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, everybody").arg(QLatin1String(name)))) << kind << u"全学年"_s;
            QTest::newRow(qPrintable(QStringLiteral("%1, fifth grade").arg(QLatin1String(name)))) << kind << u"小５"_s;
            QTest::newRow(qPrintable(QStringLiteral("%1, nobody").arg(QLatin1String(name)))) << kind << u"高１"_s;
        }
    }
    void passRankingsMatchEachLevelAlone()
    {
        QFETCH(RankingKind, kind);
        QFETCH(QString, group);
        constexpr int kLevels = 5;
        ReportSchool s(kLevels);
        std::mt19937 gen(7);
        for (int p = 1; p <= 60; ++p)
            s.AddPupil(p * 3, u"生徒"_s + QString::number(p), 1 + static_cast<int>(gen() % 9));
        s.AddPupil(3, u"生徒1"_s, 5);   // the same pupil on a second line
        s.app.roster.pupilNumberByLine.push_back(kMaxPupils + 5);   // out of range: skipped
        // rosterCount must match the line list, or the extra lines would not be read.
        s.app.roster.rosterCount = static_cast<int>(s.app.roster.pupilNumberByLine.size());
        s.app.pupilId = 30;
        // Sets random bests and points for pupils 3 to 210 at levels 0 to 6, with about one in ten
        // bests being a failure.
        for (int i = 0; i < 400; ++i) {
            const int pupil = 3 * (1 + static_cast<int>(gen() % 70));   // some beyond the roster
            const int level = static_cast<int>(gen() % (kLevels + 2));  // level 0 and one beyond
            const int choice = static_cast<int>(gen() % 10);
            s.SetBest(pupil, level, choice == 0 ? 99998 : 20 + static_cast<int>(gen() % 80));
            s.SetPoints(pupil, level, static_cast<int>(gen() % 50), static_cast<int>(gen() % 4) * 5);
        }
        // One list per level index from 0 to kLevels, with index 0 empty. Each list must equal
        // BuildRanking for that level, row by row.
        const std::vector<std::vector<RankingRow>> pass = BuildRankings(s.app, kLevels, kind, group);
        QCOMPARE(pass.size(), std::size_t{kLevels + 1});
        QVERIFY(pass[0].empty());
        std::size_t listed = 0;
        for (int level = 1; level <= kLevels; ++level) {
            const std::vector<RankingRow> alone = BuildRanking(s.app, level, kind, group);
            QCOMPARE(pass[static_cast<std::size_t>(level)].size(), alone.size());
            for (std::size_t m = 0; m < alone.size(); ++m)
                QVERIFY2(pass[static_cast<std::size_t>(level)][m] == alone[m], qPrintable(QStringLiteral("level %1 line %2").arg(level).arg(m)));
            listed += alone.size();
        }
        // An unknown group lists nobody, so only the other groups must list someone.
        if (group != u"高１"_s)
            QVERIFY(listed > 0);
    }

    void outOfRangeLevelGivesNothing()
    {
        ReportSchool s;
        s.AddPupil(1, u"一"_s, 4);
        // Levels 0 and 101 give no rows. BuildRankings with zero levels still returns the single
        // empty list for index 0.
        QVERIFY(BuildRanking(s.app, 0, RankingKind::Time, u"全学年"_s).empty());
        QVERIFY(BuildRanking(s.app, 101, RankingKind::Time, u"全学年"_s).empty());
        QCOMPARE(BuildRankings(s.app, 0, RankingKind::Time, u"全学年"_s).size(), std::size_t{1});
    }
};

QTEST_GUILESS_MAIN(TestRankings)
#include "tst_rankings.moc"
