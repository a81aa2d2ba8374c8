/*
 * Tests how level criteria text is read into a CriteriaTable. The heading row fills row 0 and each
 * later row holds one level. Commas and line ends both separate values. Quotes and surrounding
 * blanks are stripped. Number fields read leading digits, round half to even and cap at 32767,
 * while text fields are kept as written. Further tests check that a shorter reload leaves later
 * rows alone, that values past level 100 are counted rather than stored, that a CP932 file in the
 * data tree loads, and that a missing file fails without touching the table.
 */
#include "../startup/data_tree_fixture.h"

#include "results/criteria_table.h"
#include "startup/app_state.h"

#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Twelve values: the first five are number columns and the last three are blank, so this line
// alone fills row 0 and gives rowsRead 1.
const QString kHeader = u"目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n"_s;

// A row as text, for comparing whole rows in one line of the test report.
QString RowText(const LevelCriteria& r)
{
    // The multiplier is passed as a double, so a fraction such as 1.5 prints in full. The seven
    // text fields go through ToString.
    return u"%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12"_s.arg(r.targetTime)
        .arg(r.lowestPassTime)
        .arg(r.clearPoints)
        .arg(r.clearCount)
        .arg(static_cast<double>(r.pointMultiplier))
        .arg(r.overuseCount.ToString(), r.overusePoints.ToString(), r.passWindowDays.ToString(),
             r.overuseWindowDays.ToString(), r.spare10.ToString(), r.spare11.ToString(), r.spare12.ToString());
}

} // namespace

class TestCriteriaTable : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("rowsRead");
        QTest::newRow("header only leaves level 1 empty") << kHeader << 1 << u"0|0|0|0|0|||||||"_s << 1;
        // Row 0 keeps only the headings of its text fields; its five number columns read as 0
        // because the headings hold no digits.
        QTest::newRow("header row keeps its headings") << kHeader << 0 << u"0|0|0|0|0|禁回|禁点|判期間|禁期間|||"_s << 1;
        QTest::newRow("plain level")
            << kHeader + u"60,90,100,5,1,20,400,7,1,,,\r\n"_s << 1 << u"60|90|100|5|1|20|400|7|1|||"_s << 2;
        QTest::newRow("decimal multiplier")
            << kHeader + u"60,90,100,5,1.5,20,400,7,1,,,\r\n"_s << 1 << u"60|90|100|5|1.5|20|400|7|1|||"_s << 2;
        QTest::newRow("quotes removed")
            << kHeader + u"\"60\",\"90\",100,5,1,\"20\",\"4,00\",7,1,,,\r\n"_s << 1 << u"60|90|100|5|1|20|4,00|7|1|||"_s << 2;
        // Each number field reads its leading digits: "abc" gives 0, "9x" gives 9, and "x" as the
        // multiplier gives 0.
        QTest::newRow("non-numeric in number fields is 0, kept in the others")
            << kHeader + u"abc,9x,,5,x,なし,,7日,1,メモ,,\r\n"_s << 1 << u"0|9|0|5|0|なし||7日|1|メモ||"_s << 2;
        QTest::newRow("blanks around values")
            << kHeader + u"  60 , 90 ,100,5,1, 20 ,400,7,1,,,\r\n"_s << 1 << u"60|90|100|5|1|20|400|7|1|||"_s << 2;
        QTest::newRow("no final line end")
            << kHeader + u"60,90,100,5,1,20,400,7,1,,,\r\n70,95,100,5,1,20,400,7,1,a,b,c"_s << 2 << u"70|95|100|5|1|20|400|7|1|a|b|c"_s << 3;
        // Line ends separate values like commas, so a short line borrows from the next one.
        QTest::newRow("eleven values: next line's first value becomes the twelfth")
            << kHeader + u"60,90,100,5,1,20,400,7,1,,\r\n70,95,100,5,1,20,400,7,1,,,\r\n"_s << 1 << u"60|90|100|5|1|20|400|7|1|||70"_s << 3;
        // There are 12 + 11 + 12 = 35 values, so row 1 takes "70" and row 2 starts at "95" with
        // only eleven values. That unfinished row still counts, which makes rowsRead 3.
        QTest::newRow("eleven values: the next row is shifted by one")
            << kHeader + u"60,90,100,5,1,20,400,7,1,,\r\n70,95,100,5,1,20,400,7,1,,,\r\n"_s << 2 << u"95|100|5|1|20|400|7|1||||"_s << 3;
        // A row cut short still counts as read, so rowsRead is 2.
        QTest::newRow("text ends inside a row: missing values are empty")
            << kHeader + u"60,90,100"_s << 1 << u"60|90|100|0|0|||||||"_s << 2;
        // 60.5 rounds down to the even 60 and 61.5 rounds up to 62. 99999 is capped at 32767.
        QTest::newRow("whole fields round half to even")
            << kHeader + u"60.5,61.5,-3,99999,2,,,,,,,\r\n"_s << 1 << u"60|62|-3|32767|2|||||||"_s << 2;
        // The extra line ends add no empty values, so level 1 still starts at 60.
        QTest::newRow("blank lines hold no values")
            << kHeader + u"\r\n60,90,100,5,1,20,400,7,1,,,\r\n\r\n"_s << 1 << u"60|90|100|5|1|20|400|7|1|||"_s << 2;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, level);
        QFETCH(QString, row);
        QFETCH(int, rowsRead);
        auto table = std::make_unique<CriteriaTable>();
        const CriteriaParse parse = ParseLevelCriteria(text, *table);
        QCOMPARE(RowText((*table)[static_cast<std::size_t>(level)]), row);
        QCOMPARE(parse.rowsRead, rowsRead);
    }

    // A parse writes only the rows its text reaches, so row 2 keeps its values from the first
    // load.
    void shorterReloadKeepsRows()
    {
        auto table = std::make_unique<CriteriaTable>();
        ParseLevelCriteria(kHeader + u"60,90,100,5,1,20,400,7,1,,,\r\n80,120,150,6,2,30,500,14,2,,,\r\n"_s, *table);
        ParseLevelCriteria(kHeader + u"65,95,100,5,1,20,400,7,1,,,\r\n"_s, *table);
        QCOMPARE(RowText((*table)[1]), u"65|95|100|5|1|20|400|7|1|||"_s);
        QCOMPARE(RowText((*table)[2]), u"80|120|150|6|2|30|500|14|2|||"_s);
    }

    // The table ends at level 100: a longer file is read up to there and the rest ignored.
    void surplusRowsIgnored()
    {
        // The heading plus 103 levels makes 104 rows: rows 0 to 100 are read and the last three
        // rows' values are counted as surplus.
        QString text = kHeader;
        for (int level = 1; level <= 103; ++level)
            text += u"%1,90,100,5,1,20,400,7,1,,,\r\n"_s.arg(level);
        auto table = std::make_unique<CriteriaTable>();
        const CriteriaParse parse = ParseLevelCriteria(text, *table);
        QCOMPARE(parse.rowsRead, 101);
        QCOMPARE(parse.surplusValues, 3 * kCriteriaValuesPerRow);
        QCOMPARE((*table)[100].targetTime, 100);
    }

    void loadsCp932File()
    {
        DataTreeFixture tree;
        QVERIFY(tree.dir.isValid());
        // The line ends in a bare line feed, and the half-width kana note must come back unchanged
        // after reading as CP932.
        QVERIFY(WriteCp932(tree.criteriaFile(), kHeader + u"60,90,100,5,1,20,400,7,1,ﾒﾓ,,\n"_s));
        auto app = std::make_unique<AppState>();
        app->paths.dataFolder = tree.dataRoot() + u"ケタワザ/"_s;
        const Status st = LoadLevelCriteria(*app);
        QVERIFY2(st.ok(), qPrintable(st.error()));
        QCOMPARE(RowText(app->criteria[1]), u"60|90|100|5|1|20|400|7|1|ﾒﾓ||"_s);
        QCOMPARE(app->criteria[0].overuseCount.ToString(), u"禁回"_s);
    }

    void missingFileNamesIt()
    {
        DataTreeFixture tree;
        QVERIFY(tree.dir.isValid());
        auto app = std::make_unique<AppState>();
        app->paths.dataFolder = tree.dataRoot() + u"ケタワザ/"_s;
        // This marker value shows that a failed load leaves the table as it was.
        app->criteria[1].targetTime = 42;
        const Status st = LoadLevelCriteria(*app);
        QVERIFY(!st.ok());
        QVERIFY2(st.error().contains(tree.criteriaFile()), qPrintable(st.error()));
        QCOMPARE(app->criteria[1].targetTime, 42);
    }
};

QTEST_GUILESS_MAIN(TestCriteriaTable)
#include "tst_criteria_table.moc"
