/*
 * Checks the pure list-building side of name selection: the fixed-width statistic texts, the
 * lines, hidden keys and pupil order that BuildNameList makes in each of the four display modes,
 * the grade filters, and ListBoxCompare's order. Each case builds a SelectionFixture, writes a
 * roster through it and, where figures are needed, fills fx.app->stats directly, so no score file
 * is read. BuildNameList takes the AppState, a mode and a filter text and returns list1 (a header
 * plus the shown lines), list2 (sorted keys), list3 (lines tagged with the pupil number),
 * pupilNumbers and rosterStatus.
 */
#include "results/level_stats.h"
#include "selection/name_list.h"
#include "selection/roster.h"
#include "selection_fixture.h"

#include <QTest>

namespace {

// Builds n full-width spaces (U+3000), each two half-width columns wide; expected lines use it for
// the padding after names.
QString FS(int n) { return QString(n, QChar(0x3000)); }

// Five pupils in school year 2009 with statistics put straight into the table.
void SmallRoster(SelectionFixture& fx)
{
    // Every status is left at 0, and the pupils are written in number order, so any other order in
    // the results comes from the sort.
    fx.WriteRoster({
        RosterLine(1, 2001, QStringLiteral("山田太郎")),  // 小2
        RosterLine(2, 2001, QStringLiteral("阿部花子")),  // 小2, no results
        RosterLine(3, 1995, QStringLiteral("佐藤一")),    // 中2
        RosterLine(4, 2004, QStringLiteral("小林")),      // 幼2
        RosterLine(5, 1990, QStringLiteral("先生")),      // 大+
    });
    // At(pupil, level) addresses one cell, and a line sums one pupil's levels: pupil 1 has 5+1+1 =
    // 7 runs and 45+3+0 = 48 points in all, and 2 runs and 20 points today.
    LevelStatsTable& s = fx.app->stats;
    s.At(1, 1).todayCount = 2;
    s.At(1, 1).totalCount = 5;
    s.At(1, 1).todayPoints = 20;
    s.At(1, 1).totalPoints = 45;
    s.At(1, 2).totalCount = 1;
    s.At(1, 2).totalPoints = 3;
    // Level 100 is still counted: it gives pupil 1 the seventh run of its total.
    s.At(1, 100).totalCount = 1;
    s.At(1, 0).totalCount = 50;   // level 0 is no level and never counts
    s.At(1, 0).todayPoints = 50;
    // Pupil 3 has totals only, so its today fields come out blank in every mode.
    s.At(3, 2).totalCount = 123;
    s.At(3, 2).totalPoints = 1234;
    // Pupil 5 has one run today worth 9 points, so its today and total figures agree.
    s.At(5, 1).todayCount = 1;
    s.At(5, 1).totalCount = 1;
    s.At(5, 1).todayPoints = 9;
    s.At(5, 1).totalPoints = 9;
}

}  // namespace

class TestNameList : public QObject {
    Q_OBJECT
private slots:
    void statisticTexts_data();
    void statisticTexts();
    void linesInEveryMode_data();
    void linesInEveryMode();
    void filters_data();
    void filters();
    void longNameIsNotPadded();
    void asciiNamesSortWithoutCase();
    void sortsAsJapaneseWindowsDoes_data();
    void sortsAsJapaneseWindowsDoes();
    void missingRosterListsNobody();
};

// Each row gives the function to call (0 today count, 1 total count, 2 today points, 3 total
// points), a value and the exact text. Each function right-aligns in a fixed width: 3 digits plus
// 回, 5 digits plus 回, 4 digits, and 7 digits. Zero gives a blank of the same display width, with
// U+3000 taking two columns.
void TestNameList::statisticTexts_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("today count 0") << 0 << 0 << QStringLiteral("     ");
    QTest::newRow("today count 3") << 0 << 3 << QStringLiteral("  3回");
    QTest::newRow("today count 123") << 0 << 123 << QStringLiteral("123回");
    // Total count 0 is five spaces and one full-width space, seven columns, the same as "   12回"
    // where 回 takes two.
    QTest::newRow("total count 0") << 1 << 0 << QStringLiteral("     　");
    QTest::newRow("total count 12") << 1 << 12 << QStringLiteral("   12回");
    // The largest values here fill their field exactly, with no leading space left.
    QTest::newRow("total count 99999") << 1 << 99999 << QStringLiteral("99999回");
    // Today points 0 is two spaces and one full-width space, four columns, like "  40".
    QTest::newRow("today points 0") << 2 << 0 << QStringLiteral("  　");
    QTest::newRow("today points 40") << 2 << 40 << QStringLiteral("  40");
    QTest::newRow("today points 1234") << 2 << 1234 << QStringLiteral("1234");
    QTest::newRow("total points 0") << 3 << 0 << QStringLiteral("       ");
    QTest::newRow("total points 120") << 3 << 120 << QStringLiteral("    120");
    QTest::newRow("total points 1234567") << 3 << 1234567 << QStringLiteral("1234567");
}

void TestNameList::statisticTexts()
{
    QFETCH(int, which);
    QFETCH(int, value);
    QFETCH(QString, text);
    // The row's index picks the function; any value past 2 falls to TotalPointsText.
    const QString got = which == 0 ? TodayCountText(value)
                      : which == 1 ? TotalCountText(value)
                      : which == 2 ? TodayPointsText(value)
                                   : TotalPointsText(value);
    QCOMPARE(got, text);
}

// Each mode shows two fields around "/": 0 today count and total count, 1 today and total points,
// 2 today points and today count, 3 total points and total count. A blank field keeps its width.
void TestNameList::linesInEveryMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("lines");  // without the header, in list order
    // Pupil 1's level-0 entries are left out, so mode 0 shows 2 runs today and 7 in all.
    QTest::newRow("0 counts") << 0 << QStringList{
        QStringLiteral("幼2 小林") + FS(6) + QStringLiteral("     /     　"),
        QStringLiteral("小2 山田太郎") + FS(2) + QStringLiteral("  2回/    7回"),
        QStringLiteral("小2 阿部花子") + FS(2) + QStringLiteral("     /     　"),
        QStringLiteral("中2 佐藤一") + FS(3) + QStringLiteral("     /  123回"),
        QStringLiteral("大+ 先生") + FS(4) + QStringLiteral("  1回/    1回")};
    QTest::newRow("1 points") << 1 << QStringList{
        QStringLiteral("幼2 小林") + FS(4) + QStringLiteral("  　/       "),
        QStringLiteral("小2 山田太郎") + FS(2) + QStringLiteral("  20/     48"),
        QStringLiteral("小2 阿部花子") + FS(2) + QStringLiteral("  　/       "),
        QStringLiteral("中2 佐藤一") + FS(3) + QStringLiteral("  　/   1234"),
        QStringLiteral("大+ 先生") + FS(4) + QStringLiteral("   9/      9")};
    QTest::newRow("2 today") << 2 << QStringList{
        QStringLiteral("幼2 小林") + FS(6) + QStringLiteral("  　/     "),
        QStringLiteral("小2 山田太郎") + FS(2) + QStringLiteral("  20/  2回"),
        QStringLiteral("小2 阿部花子") + FS(2) + QStringLiteral("  　/     "),
        QStringLiteral("中2 佐藤一") + FS(3) + QStringLiteral("  　/     "),
        QStringLiteral("大+ 先生") + FS(4) + QStringLiteral("   9/  1回")};
    QTest::newRow("3 ever") << 3 << QStringList{
        QStringLiteral("幼2 小林") + FS(6) + QStringLiteral("       /     　"),
        QStringLiteral("小2 山田太郎") + FS(2) + QStringLiteral("     48/    7回"),
        QStringLiteral("小2 阿部花子") + FS(2) + QStringLiteral("       /     　"),
        QStringLiteral("中2 佐藤一") + FS(3) + QStringLiteral("   1234/  123回"),
        QStringLiteral("大+ 先生") + FS(4) + QStringLiteral("      9/    1回")};
}

void TestNameList::linesInEveryMode()
{
    QFETCH(int, mode);
    QFETCH(QStringList, lines);
    SelectionFixture fx;
    SmallRoster(fx);
    // Takes the mode from the row and the all-grades filter text, so every roster line is listed.
    const NameList list = BuildNameList(*fx.app, mode, QStringLiteral("全学年"));
    QVERIFY(list.rosterStatus.ok());
    // The first entry of list1 is the dashed header, so the shown rows sit one place below their
    // pupilNumbers entries.
    QCOMPARE(list.list1.first(), QStringLiteral("－－－－－－"));
    QCOMPARE(list.list1.mid(1), lines);
    // Within a cohort the lines walk down in JIS order: 山 (8E52) comes after 阿 (88A2) there.
    QCOMPARE(list.pupilNumbers, (std::vector<int>{4, 1, 2, 3, 5}));
    // list3 has no header: its entries match the shown lines one for one, each with "*" and the
    // pupil number added.
    QCOMPARE(list.list3.size(), lines.size());
    QCOMPARE(list.list3.at(1), lines.at(1) + QStringLiteral("*1"));
    // The hidden sorted list holds the keys oldest cohort first.
    QCOMPARE(list.list2.first(), QStringLiteral("1990") + lines.at(4) + QStringLiteral("*5"));
    QCOMPARE(list.list2.last(), QStringLiteral("2004") + lines.at(0) + QStringLiteral("*4"));
}

void TestNameList::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<std::vector<int>>("numbers");
    // Single-grade texts use full-width digits and match one cohort; neither group filter takes
    // pupil 4 or 5, and an unknown text matches nobody.
    QTest::newRow("全学年") << QStringLiteral("全学年") << std::vector<int>{4, 1, 2, 3, 5};
    QTest::newRow("小学生全体") << QStringLiteral("小学生全体") << std::vector<int>{1, 2};
    QTest::newRow("小２") << QStringLiteral("小２") << std::vector<int>{1, 2};
    QTest::newRow("小３") << QStringLiteral("小３") << std::vector<int>{};
    QTest::newRow("中学生全体") << QStringLiteral("中学生全体") << std::vector<int>{3};
    QTest::newRow("中２") << QStringLiteral("中２") << std::vector<int>{3};
    QTest::newRow("中１") << QStringLiteral("中１") << std::vector<int>{};
    QTest::newRow("unknown text") << QStringLiteral("高校生") << std::vector<int>{};
}

void TestNameList::filters()
{
    QFETCH(QString, filter);
    QFETCH(std::vector<int>, numbers);
    SelectionFixture fx;
    SmallRoster(fx);
    // Mode 1 is used for every row; only the filter changes.
    const NameList list = BuildNameList(*fx.app, 1, filter);
    QCOMPARE(list.pupilNumbers, numbers);
    // One header line plus one line per matched pupil; an empty match still keeps the header.
    QCOMPARE(list.list1.size(), static_cast<qsizetype>(numbers.size()) + 1);
    QCOMPARE(list.list1.first(), QStringLiteral("－－－－－－"));
    // Filtering never changes the roster tables.
    QCOMPARE(fx.app->roster.rosterCount, 5);
}

void TestNameList::longNameIsNotPadded()
{
    SelectionFixture fx;
    // A ten-character name is longer than the padded width, so nothing is added and the statistics
    // follow the name directly; the 2004 pupil still comes first.
    fx.WriteRoster({RosterLine(1, 2001, QStringLiteral("あいうえおかきくけこ")), RosterLine(2, 2004, QStringLiteral("幼稚園児"))});
    const NameList list = BuildNameList(*fx.app, 0, QStringLiteral("全学年"));
    QCOMPARE(list.list1.mid(1), (QStringList{
        QStringLiteral("幼2 幼稚園児") + FS(4) + QStringLiteral("     /     　"),
        QStringLiteral("小2 あいうえおかきくけこ     /     　")}));
}

void TestNameList::asciiNamesSortWithoutCase()
{
    // Case is ignored, a prefix sorts before the longer text, and an ASCII letter sorts before a
    // kanji.
    QVERIFY(ListBoxCompare(QStringLiteral("alice"), QStringLiteral("Bob")) < 0);
    QVERIFY(ListBoxCompare(QStringLiteral("ABC"), QStringLiteral("abc")) == 0);
    QVERIFY(ListBoxCompare(QStringLiteral("abc"), QStringLiteral("abcd")) < 0);
    QVERIFY(ListBoxCompare(QStringLiteral("Z"), QStringLiteral("山")) < 0);

    SelectionFixture fx;
    fx.WriteRoster({RosterLine(8, 2001, QStringLiteral("alice")), RosterLine(9, 2001, QStringLiteral("Bob"))});
    const NameList list = BuildNameList(*fx.app, 1, QStringLiteral("全学年"));
    // Bob sorts after alice, so a list that walks down puts pupil 9 first.
    QCOMPARE(list.pupilNumbers, (std::vector<int>{9, 8}));
}

// A sorted list box on a Japanese Windows PC compares CP932 bytes: JIS order puts the common kanji
// by reading, where UTF-16 order puts them by radical.
void TestNameList::sortsAsJapaneseWindowsDoes_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("阿部 before 山田 (88A2 < 8E52)") << QStringLiteral("阿部") << QStringLiteral("山田");
    QTest::newRow("高橋 before 鈴木 (8D82 < 9790)") << QStringLiteral("高橋") << QStringLiteral("鈴木");
    QTest::newRow("hiragana before half-width kana") << QStringLiteral("あおい") << QStringLiteral("ｱｵｲ");
    QTest::newRow("hiragana before kanji") << QStringLiteral("さくら") << QStringLiteral("阿部");
    QTest::newRow("digits before letters, any case") << QStringLiteral("2001") << QStringLiteral("Abe");
}

void TestNameList::sortsAsJapaneseWindowsDoes()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // ListBoxCompare gives exactly -1 or 1 for unequal texts, not just any negative or positive
    // number.
    QCOMPARE(ListBoxCompare(first, second), -1);
    QCOMPARE(ListBoxCompare(second, first), 1);

    // Two pupils of one cohort: the list walks down, so the later name comes first.
    SelectionFixture fx;
    fx.WriteRoster({RosterLine(8, 2001, first), RosterLine(9, 2001, second)});
    const NameList list = BuildNameList(*fx.app, 1, QStringLiteral("全学年"));
    QCOMPARE(list.pupilNumbers, (std::vector<int>{9, 8}));
}

void TestNameList::missingRosterListsNobody()
{
    SelectionFixture fx;
    // No roster is written, so 新名簿.txt is absent; the status carries an error naming that file and
    // the list keeps only its header.
    const NameList list = BuildNameList(*fx.app, 1, QStringLiteral("全学年"));
    QVERIFY(!list.rosterStatus.ok());
    QVERIFY(list.rosterStatus.error().contains(QStringLiteral("新名簿.txt")));
    QCOMPARE(list.list1, QStringList{QStringLiteral("－－－－－－")});
    QVERIFY(list.pupilNumbers.empty());
}

QTEST_GUILESS_MAIN(TestNameList)
#include "tst_name_list.moc"
