// The rows of the hub's lists and the lines a view gets from them, one at a time.
#include "hub/report_list_model.h"
#include "report_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// ReportRows has to be a registered metatype so that QTest::addColumn and QFETCH can carry it as a
// data column.
Q_DECLARE_METATYPE(ReportRows)

namespace {

// kViewer is set as the viewer in initTestCase. Rows for that pupil are flagged as viewer rows,
// and the expected lines show them with ● in place of the ⑤ grade mark.
constexpr int kViewer = 7;
constexpr int kOther = 8;

// Builds a grade-5 ranking row. Today and total points default to 0 because the time rankings do
// not show them. The viewer flag follows the pupil id, not the rank.
RankingRow Ranked(int pupil, int rank, int best, int today = 0, int total = 0)
{
    RankingRow r;
    r.pupil = pupil;
    r.rank = rank;
    r.grade = 5;
    r.viewer = pupil == kViewer;
    r.bestSeconds = best;
    r.todayPoints = today;
    r.totalPoints = total;
    return r;
}

// Builds a grade-5 run from a level, a pupil, seconds and a day serial. Points come from
// DisplayPoints against 60 seconds, which the expected lines show as 6 for 40 seconds and 11 for
// 30.
GradeTableRow Run(int level, int pupil, int seconds, double playDate)
{
    GradeTableRow r;
    r.level = level;
    r.pupil = pupil;
    r.playDate = playDate;
    // Every run gets the same clock value, which the expected lines show as 10:00.
    r.playClock = ClockSerial(36000);
    r.seconds = seconds;
    r.points = DisplayPoints(seconds, 60);
    r.grade = 5;
    r.viewer = pupil == kViewer;
    return r;
}

} // namespace

class TestReportListModel : public QObject {
    Q_OBJECT

    ReportSchool school_;

private slots:
    // Only the viewer and one other pupil are added to the school. Pupil 3, used below, is not
    // added, so its name field is expected to be blank.
    void initTestCase()
    {
        school_.AddPupil(kViewer, u"山田花子"_s, 5);
        school_.AddPupil(kOther, u"佐藤一郎"_s, 5);
        school_.app.pupilId = kViewer;
    }

    // Each kind of list: the lines the view is given, byte for byte, and the pupil of each row.
    void linesOfEveryKind_data()
    {
        QTest::addColumn<ReportRows>("rows");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("pupils");
        const double today = school_.Today();
        using K = ReportRows::Kind;
        // In a time ranking, a best of 99998 is expected to show as the failure text. A best of
        // 99999 is expected as dashes, with the rank shown as --.
        QTest::newRow("time ranking")
            << ReportRows::Ranking({Ranked(kViewer, 1, 40), Ranked(kOther, 2, 99998), Ranked(3, 3, 99999)}, RankingKind::Time)
            << QStringList{u"1●山田花子　    40 ●"_s, u"2⑤佐藤一郎　*失敗* 　"_s, u"--⑤　　　　　------ 　"_s}
            << QList<int>{kViewer, kOther, 3};
        // The third argument asks for the panel form of the line. Here the 99999 row is expected
        // with three dashes for its rank.
        QTest::newRow("panel ranking")
            << ReportRows::Ranking({Ranked(kOther, 2, 99999)}, RankingKind::Time, true)
            << QStringList{u"---⑤佐藤一郎　------ 　"_s} << QList<int>{kOther};
        // A points ranking shows today's points and then the total, here 10 and 300.
        QTest::newRow("points ranking")
            << ReportRows::Ranking({Ranked(kOther, 1, 40, 10, 300)}, RankingKind::TotalPoints)
            << QStringList{u"1⑤佐藤一郎　 10/  300"_s} << QList<int>{kOther};
        // A time of 99999 in today's table is expected as × with no points after the viewer mark.
        QTest::newRow("today")
            << ReportRows::Table(K::Today, {Run(1, kOther, 40, today), Run(1, kViewer, 99999, today)})
            << QStringList{u"  40秒 10:00⑤佐藤一郎　⑤6"_s, u"　　× 10:00●山田花子　●"_s} << QList<int>{kOther, kViewer};
        // The last argument of Table chooses the column order. With 1 the time comes first; with 2
        // the points come first and the time goes to the end, as the next row shows.
        QTest::newRow("range, times first")
            << ReportRows::Table(K::Range, {Run(1, kOther, 40, today)}, 1)
            << QStringList{u"  40秒 12/12⑤佐藤一郎　⑤6"_s} << QList<int>{kOther};
        // today - 3 moves the play date three days back, and the date column follows it.
        QTest::newRow("range, points first")
            << ReportRows::Table(K::Range, {Run(1, kOther, 30, today - 3)}, 2)
            << QStringList{u"   11 12/09⑤佐藤一郎　⑤30秒"_s} << QList<int>{kOther};
        QTest::newRow("own times")
            << ReportRows::Table(K::OwnTimes, {Run(1, kViewer, 40, today)})
            << QStringList{u"2026/12/12 10:00:00  40秒"_s} << QList<int>{kViewer};
        // The viewer's name is given padded with spaces and is expected trimmed. Each line ends
        // with the pupil number.
        QTest::newRow("pupils") << ReportRows::Pupils({{kViewer, u"小5"_s, u" 山田花子 "_s}, {kOther, u"小5"_s, u"佐藤一郎"_s}})
                                << QStringList{u"小5 / 山田花子/7"_s, u"小5 / 佐藤一郎/8"_s} << QList<int>{kViewer, kOther};
        // An empty ReportRows still resets the model once and gives no lines.
        QTest::newRow("empty") << ReportRows{} << QStringList{} << QList<int>{};
    }
    void linesOfEveryKind()
    {
        QFETCH(ReportRows, rows);
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, pupils);
        ReportListModel model(school_.app);
        // The spy counts model resets; SetRows and Clear should each emit exactly one.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.SetRows(rows);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.rowCount(), lines.size());
        QStringList shown;
        QList<int> shownPupils;
        for (int i = 0; i < model.rowCount(); ++i) {
            shown << model.index(i, 0).data().toString();
            shownPupils << model.index(i, 0).data(ReportListModel::PupilRole).toInt();
            // ReportLine, used without a model, must give the same text as the model's display
            // role for the same row.
            QCOMPARE(ReportLine(school_.app, rows, i), shown.last());
        }
        QCOMPARE(shown, lines);
        QCOMPARE(shownPupils, pupils);
        // Nothing beyond the rows, and a list has no children.
        QVERIFY(!model.index(model.rowCount(), 0).data().isValid());
        // The model is flat, so no index has child rows under it.
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        model.Clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(reset.size(), 2);
    }

    // A ranking opens with the line just above the viewer's at the top; a table at its top.
    void openingLine_data()
    {
        QTest::addColumn<ReportRows>("rows");
        QTest::addColumn<int>("viewerRow");
        QTest::addColumn<int>("opening");
        std::vector<RankingRow> others;
        // Pupils 10 to 14 take ranks 1 to 5, all at 50 seconds.
        for (int p = 10; p < 15; ++p)
            others.push_back(Ranked(p, p - 9, 50));
        std::vector<RankingRow> viewerSixth = others;
        // Appended after the five others, the viewer is row 5, so the opening line is row 4, the
        // one just above it.
        viewerSixth.push_back(Ranked(kViewer, 6, 60));
        std::vector<RankingRow> viewerFirst = others;
        viewerFirst.insert(viewerFirst.begin(), Ranked(kViewer, 1, 10));
        const double today = school_.Today();
        QTest::newRow("viewer sixth") << ReportRows::Ranking(viewerSixth, RankingKind::Time) << 5 << 4;
        // With the viewer at row 0 there is no line above it, so OpeningLine gives -1.
        QTest::newRow("viewer leads") << ReportRows::Ranking(viewerFirst, RankingKind::Time) << 0 << -1;
        QTest::newRow("viewer not listed") << ReportRows::Ranking(others, RankingKind::Time) << -1 << -1;
        // A table still reports the viewer's row, 1, but it opens at its top, which OpeningLine
        // gives as -1.
        QTest::newRow("table") << ReportRows::Table(ReportRows::Kind::Today, {Run(1, kOther, 40, today), Run(1, kViewer, 40, today)})
                               << 1 << -1;
    }
    void openingLine()
    {
        QFETCH(ReportRows, rows);
        QFETCH(int, viewerRow);
        QFETCH(int, opening);
        QCOMPARE(rows.ViewerRow(), viewerRow);
        QCOMPARE(OpeningLine(rows), opening);
    }

    // A table's rows go to the list of their level in record order; other levels stay empty.
    void tableRowsByLevel()
    {
        const double today = school_.Today();
        const std::vector<GradeTableRow> rows = {Run(2, kOther, 41, today), Run(1, kViewer, 42, today),
                                                 Run(2, kViewer, 43, today), Run(9, kOther, 44, today)};
        // Asking for three levels gives four lists, so that a list's index equals its level. The
        // level-9 run is expected in none of lists 1, 2 or 3.
        const std::vector<ReportRows> byLevel = TableRowsByLevel(ReportRows::Kind::Range, 3, rows, 2);
        QCOMPARE(byLevel.size(), std::size_t{4});
        QCOMPARE(byLevel[1].Count(), 1);
        QCOMPARE(byLevel[1].tableRows[0].seconds, 42);
        QCOMPARE(byLevel[2].Count(), 2);
        QCOMPARE(byLevel[2].tableRows[0].seconds, 41);
        QCOMPARE(byLevel[2].tableRows[1].seconds, 43);
        // Level 3 has no run but still gets a list of the same kind.
        QCOMPARE(byLevel[3].Count(), 0);
        QCOMPARE(byLevel[3].kind, ReportRows::Kind::Range);
        // The ranking mode passed in, 2, is carried into the lists.
        QCOMPARE(byLevel[2].rankingMode, 2);
    }
};

QTEST_GUILESS_MAIN(TestReportListModel)
#include "tst_report_list_model.moc"
