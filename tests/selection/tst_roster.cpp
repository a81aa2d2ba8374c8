/*
 * Qt Test cases for the roster reader: how the school year and grade labels follow from the clock
 * and a pupil's cohort year, which grade filters pass which grades, and what LoadRoster and
 * ParseRoster hand to the listing callback compared with what they register by pupil number. Most
 * cases build a SelectionFixture, set its clock and AppState fields, write the roster file with
 * WriteRoster, then load and inspect fx.app->roster. The tables live on across loads of the same
 * AppState, so later cases check what a second load keeps, replaces or clears, and that a failed
 * load empties the listing.
 */
#include "selection/roster.h"
#include "selection_fixture.h"

#include <QTest>

class TestRoster : public QObject {
    Q_OBJECT
private slots:
    void schoolYearAndGrade_data();
    void schoolYearAndGrade();
    void gradeLabels_data();
    void gradeLabels();
    void filters_data();
    void filters();
    void loadListsAndRegisters_data();
    void loadListsAndRegisters();
    void shortLineDoesNotShiftNextLine();
    void reloadKeepsUnmentionedNumbers();
    void tooManySlotsStopsListing();
    void missingFileNamesIt();
    void repeatedLoadListsWhatTheFileHolds_data();
    void repeatedLoadListsWhatTheFileHolds();
    void deviceInPlaceOfTheFileIsRefused();
};

// Each row pairs a start month and a date with the expected school year. With an April start,
// 2009-03-31 still falls in 2008, so the cohort-2001 pupil is in grade 2008 − 2001 − 6 = 1, 小1.
// From 2009-04-01 both the year and the grade step up.
void TestRoster::schoolYearAndGrade_data()
{
    QTest::addColumn<int>("startMonth");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("schoolYear");
    QTest::addColumn<QString>("label");  // of a pupil of cohort 2001
    QTest::addColumn<QString>("shortLabel");
    QTest::newRow("april start, february") << 4 << QDate(2009, 2, 15) << 2008 << QStringLiteral("小1") << QStringLiteral("小１");
    QTest::newRow("april start, last day of march") << 4 << QDate(2009, 3, 31) << 2008 << QStringLiteral("小1") << QStringLiteral("小１");
    QTest::newRow("april start, april") << 4 << QDate(2009, 4, 1) << 2009 << QStringLiteral("小2") << QStringLiteral("小２");
    // With a January start the school year equals the calendar year for the whole year, from the
    // first day to the last.
    QTest::newRow("january start, new year") << 1 << QDate(2009, 1, 1) << 2009 << QStringLiteral("小2") << QStringLiteral("小２");
    QTest::newRow("january start, december") << 1 << QDate(2009, 12, 31) << 2009 << QStringLiteral("小2") << QStringLiteral("小２");
}

void TestRoster::schoolYearAndGrade()
{
    QFETCH(int, startMonth);
    QFETCH(QDate, today);
    QFETCH(int, schoolYear);
    QFETCH(QString, label);
    QFETCH(QString, shortLabel);
    SelectionFixture fx;
    fx.clock.now = QDateTime(today, QTime(12, 0));
    fx.app->schoolYearStartMonth = startMonth;
    fx.WriteRoster({RosterLine(7, 2001, QStringLiteral("山田太郎"))});

    QStringList labels;
    // The grade label reaches the test only through the listing callback, while the short label is
    // read back from the by-number table.
    QVERIFY(LoadRoster(*fx.app, [&](const ListedPupil& p) { labels << p.gradeLabel; }).ok());
    // SchoolYear and the year stored in the tables must agree, so the stored year reflects this
    // load's clock.
    QCOMPARE(SchoolYear(*fx.app), schoolYear);
    QCOMPARE(fx.app->roster.schoolYear, schoolYear);
    QCOMPARE(labels, QStringList{label});
    QCOMPARE(fx.app->roster.gradeShortByNumber[7], shortLabel);
}

// Grades from −3 down collapse to 幼-, and grades from 13 up to 大+. Short labels, written with
// full-width digits, exist only for grades 0 through 10 and are empty elsewhere, including 高2 and
// 高3.
void TestRoster::gradeLabels_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shortLabel");
    QTest::newRow("-5") << -5 << QStringLiteral("幼-") << QString();
    QTest::newRow("-3") << -3 << QStringLiteral("幼-") << QString();
    QTest::newRow("-2") << -2 << QStringLiteral("幼1") << QString();
    QTest::newRow("-1") << -1 << QStringLiteral("幼2") << QString();
    QTest::newRow("0") << 0 << QStringLiteral("幼3") << QStringLiteral("幼３");
    QTest::newRow("1") << 1 << QStringLiteral("小1") << QStringLiteral("小１");
    QTest::newRow("6") << 6 << QStringLiteral("小6") << QStringLiteral("小６");
    QTest::newRow("7") << 7 << QStringLiteral("中1") << QStringLiteral("中１");
    QTest::newRow("9") << 9 << QStringLiteral("中3") << QStringLiteral("中３");
    QTest::newRow("10") << 10 << QStringLiteral("高1") << QStringLiteral("高１");
    QTest::newRow("11") << 11 << QStringLiteral("高2") << QString();
    QTest::newRow("12") << 12 << QStringLiteral("高3") << QString();
    QTest::newRow("13") << 13 << QStringLiteral("大+") << QString();
    QTest::newRow("40") << 40 << QStringLiteral("大+") << QString();
}

void TestRoster::gradeLabels()
{
    QFETCH(int, grade);
    QFETCH(QString, label);
    QFETCH(QString, shortLabel);
    QCOMPARE(GradeLabel(grade), label);
    QCOMPARE(GradeShortLabel(grade), shortLabel);
}

// Filters match whole names written with full-width digits. The half-width 小3, the empty string
// and 高１, which is not among the offered filters, pass no grade at all.
void TestRoster::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("passing");  // grade numbers -3..14 that pass
    QList<int> all;
    for (int g = -3; g <= 14; ++g)
        all << g;
    QTest::newRow("全学年") << QStringLiteral("全学年") << all;
    QTest::newRow("小学生全体") << QStringLiteral("小学生全体") << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("中学生全体") << QStringLiteral("中学生全体") << QList<int>{7, 8, 9};
    QTest::newRow("小１") << QStringLiteral("小１") << QList<int>{1};
    QTest::newRow("小３") << QStringLiteral("小３") << QList<int>{3};
    QTest::newRow("小６") << QStringLiteral("小６") << QList<int>{6};
    QTest::newRow("中１") << QStringLiteral("中１") << QList<int>{7};
    QTest::newRow("中３") << QStringLiteral("中３") << QList<int>{9};
    QTest::newRow("half-width digit") << QStringLiteral("小3") << QList<int>{};
    QTest::newRow("empty") << QString() << QList<int>{};
    QTest::newRow("高１ is not offered") << QStringLiteral("高１") << QList<int>{};
}

void TestRoster::filters()
{
    QFETCH(QString, filter);
    QFETCH(QList<int>, passing);
    QList<int> seen;
    // Sweeps grades −3..14, so the result also shows that no filter passes grades outside its own
    // range.
    for (int g = -3; g <= 14; ++g) {
        if (PassesFilter(filter, g))
            seen << g;
    }
    QCOMPARE(seen, passing);
    // Pins the number of offered filters at 12, whatever the row.
    QCOMPARE(GradeFilters().size(), 12);
}

// Pupil 2 (status 1) is hidden in both rows, while pupil 4 (status 2) is listed only when
// includeFlaggedPupils is set. The listed numbers keep the file's order.
void TestRoster::loadListsAndRegisters_data()
{
    QTest::addColumn<int>("includeFlagged");
    QTest::addColumn<QList<int>>("listed");
    QTest::newRow("flagged hidden") << 0 << QList<int>{1, 3, 5, 9};
    QTest::newRow("flagged listed") << 1 << QList<int>{1, 3, 4, 5, 9};
}

void TestRoster::loadListsAndRegisters()
{
    QFETCH(int, includeFlagged);
    QFETCH(QList<int>, listed);
    SelectionFixture fx;  // school year 2009
    fx.app->includeFlaggedPupils = includeFlagged;
    // In school year 2009, cohort 2001 is 小2, 1992 is 2009 − 1992 − 6 = 11 (高2), and 2000 is 小3.
    // The three lines after pupil 5 carry a non-numeric, a too-large and a negative number. The
    // last line has spaces around its numeric fields and inside its quoted name.
    fx.WriteRoster({
        RosterLine(1, 2001, QStringLiteral("山田太郎")),
        RosterLine(2, 2001, QStringLiteral("休会中"), 1),
        RosterLine(3, 1992, QStringLiteral("高橋二郎")),                           // 高2
        RosterLine(4, 2000, QStringLiteral("印付き"), 2),
        RosterLine(5, 2000, QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねの")),  // 25
        QStringLiteral("abc,2001,0,0,\"文字番号\",0,\"\",\"\""),
        QStringLiteral("10000,2001,0,0,\"大きすぎ\",0,\"\",\"\""),
        QStringLiteral("-1,2001,0,0,\"負の番号\",0,\"\",\"\""),
        QStringLiteral("9,2001 , 3 , 4 ,\"  空白付き  \",0,\"メモ1\",\"メモ2\""),
    });

    QList<int> handed;
    QVERIFY(LoadRoster(*fx.app, [&](const ListedPupil& p) { handed << p.entry.number; }).ok());
    const RosterTables& t = fx.app->roster;
    QCOMPARE(handed, listed);
    // rosterCount, the records and pupilNumberByLine all count listed pupils only, so they match
    // the callback in size and order.
    QCOMPARE(t.rosterCount, static_cast<int>(listed.size()));
    QCOMPARE(static_cast<int>(t.rosterRecords.size()), static_cast<int>(listed.size()));
    QList<int> byLine(t.pupilNumberByLine.begin(), t.pupilNumberByLine.end());
    QCOMPARE(byLine, listed);

    // Hidden pupils stay registered by number.
    QCOMPARE(t.pupilNameByNumber[2], QStringLiteral("休会中"));
    QCOMPARE(t.gradeShortByNumber[2], QStringLiteral("小２"));
    QCOMPARE(t.pupilNameByNumber[4], QStringLiteral("印付き"));
    QCOMPARE(t.cohortYearByNumber[4], std::int16_t(2000));
    // A 高2 pupil has no short label.
    QCOMPARE(t.pupilNameByNumber[3], QStringLiteral("高橋二郎"));
    QCOMPARE(t.gradeShortByNumber[3], QString());
    // Names are cut to 20 characters, padded in the record and trimmed by number.
    QCOMPARE(t.pupilNameByNumber[5], QStringLiteral("あいうえおかきくけこさしすせそたちつてと"));
    const RosterEntry& nine = t.rosterRecords.back();
    QCOMPARE(nine.number, std::int16_t(9));
    // The record keeps the leading spaces inside the quotes and pads the name to 20: two spaces,
    // plus four characters, plus 14 spaces.
    QCOMPARE(nine.name, QStringLiteral("  空白付き") + QString(14, u' '));
    QCOMPARE(nine.name.size(), 20);
    // The by-number table holds the same name with spaces trimmed on both sides.
    QCOMPARE(t.pupilNameByNumber[9], QStringLiteral("空白付き"));
    // Spaces around the numeric fields do not stop them from reading as 3 and 4.
    QCOMPARE(nine.extra1, std::int16_t(3));
    QCOMPARE(nine.extra2, std::int16_t(4));
    // Notes are padded to 20 like names: three characters plus 17 spaces.
    QCOMPARE(nine.note1, QStringLiteral("メモ1") + QString(17, u' '));
    QCOMPARE(nine.note2.size(), 20);
    // Bad numbers are skipped and never reach a table.
    QCOMPARE(t.pupilNameByNumber[0], QString());
    // Checks that the 10000 line did not end up in the table's last slot.
    QVERIFY(!t.pupilNameByNumber.back().contains(QStringLiteral("大きすぎ")));
}

void TestRoster::shortLineDoesNotShiftNextLine()
{
    SelectionFixture fx;
    // The first line stops after the name, with no status or notes. In school year 2009, pupil 11
    // (cohort 2001) must still read as 小2, and the next line must stay its own pupil: 12, in grade
    // 2009 − 1998 − 6 = 5, 小5.
    fx.WriteRoster({
        QStringLiteral("11,2001,0,0,\"短い行\""),  // status and notes missing
        RosterLine(12, 1998, QStringLiteral("次の行")),
    });
    QStringList names;
    // Record names come padded, so they are trimmed before the grade label is appended.
    QVERIFY(LoadRoster(*fx.app, [&](const ListedPupil& p) { names << p.entry.name.trimmed() + p.gradeLabel; }).ok());
    QCOMPARE(names, (QStringList{QStringLiteral("短い行小2"), QStringLiteral("次の行小5")}));
    QCOMPARE(fx.app->roster.pupilNameByNumber[12], QStringLiteral("次の行"));
}

void TestRoster::reloadKeepsUnmentionedNumbers()
{
    SelectionFixture fx;
    // The first file registers numbers 20 and 21; the second file written below drops 20.
    fx.WriteRoster({RosterLine(20, 1998, QStringLiteral("一回目")), RosterLine(21, 1998, QStringLiteral("高一"))});
    fx.clock.now = QDateTime(QDate(2015, 3, 1), QTime(8, 0));  // 21 is 高1 in school year 2014
    QVERIFY(LoadRoster(*fx.app).ok());
    // Cohort 1998 in school year 2014 is in grade 2014 − 1998 − 6 = 10, 高1, which still has a
    // short label.
    QCOMPARE(fx.app->roster.gradeShortByNumber[21], QStringLiteral("高１"));

    fx.WriteRoster({RosterLine(21, 1998, QStringLiteral("高一"))});
    fx.clock.now = QDateTime(QDate(2015, 4, 1), QTime(8, 0));  // now 高2
    QVERIFY(LoadRoster(*fx.app).ok());
    // Only the pupil in the new file is listed, yet number 20 keeps its name from the first load,
    // because the by-number tables are not cleared between loads.
    QCOMPARE(fx.app->roster.rosterCount, 1);
    QCOMPARE(fx.app->roster.pupilNameByNumber[20], QStringLiteral("一回目"));
    // In school year 2015 pupil 21 is in grade 11, 高2, whose short label is empty, so the old 高１
    // is overwritten rather than kept.
    QCOMPARE(fx.app->roster.gradeShortByNumber[21], QString());
}

void TestRoster::tooManySlotsStopsListing()
{
    QString text;
    // 10000 lines numbered 0 through 9999, each ending in CR LF.
    for (int i = 0; i < 10000; ++i)
        text += RosterLine(i, 2001, QStringLiteral("P%1").arg(i)) + QStringLiteral("\r\n");
    RosterTables tables;
    int handed = 0;
    // ParseRoster is called directly on the text, with school year 2009 and flagged pupils
    // excluded, so no file is involved.
    ParseRoster(text, 2009, false, tables, [&](const ListedPupil&) { ++handed; });
    // The listing stops at 9999 pupils, which leaves the line numbered 9999 as the one not listed.
    QCOMPARE(tables.rosterCount, 9999);
    QCOMPARE(handed, 9999);
    QCOMPARE(static_cast<int>(tables.pupilNumberByLine.size()), 9999);
    // The line past the last slot is still registered by number.
    QCOMPARE(tables.pupilNameByNumber[9999], QStringLiteral("P9999"));
}

void TestRoster::missingFileNamesIt()
{
    SelectionFixture fx;
    fx.WriteRoster({RosterLine(1, 2001, QStringLiteral("山田太郎"))});
    QVERIFY(LoadRoster(*fx.app).ok());
    // Removes the roster after a successful load, so the second load starts with filled tables.
    QFile::remove(fx.app->paths.dataRoot + QStringLiteral("新名簿.txt"));
    int handed = 0;
    const Status s = LoadRoster(*fx.app, [&](const ListedPupil&) { ++handed; });
    QVERIFY(!s.ok());
    QVERIFY2(s.error().contains(fx.app->paths.dataRoot + QStringLiteral("新名簿.txt")), qPrintable(s.error()));
    QVERIFY(s.error().contains(QStringLiteral("見つかりません")));
    QCOMPARE(handed, 0);
    // The failed load also empties the listing left by the first load.
    QCOMPARE(fx.app->roster.rosterCount, 0);
    QVERIFY(fx.app->roster.rosterRecords.empty());
}

// A second load of an unchanged file takes the tables already read; whatever changed in between
// (the bytes, even at the same length, the school year, the flag rule) must still show.
void TestRoster::repeatedLoadListsWhatTheFileHolds_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("nothing changed") << 0;
    QTest::newRow("a name of the same length") << 1;
    QTest::newRow("a new school year") << 2;
    QTest::newRow("flagged pupils included") << 3;
}

void TestRoster::repeatedLoadListsWhatTheFileHolds()
{
    QFETCH(int, change);
    SelectionFixture fx;
    fx.clock.now = QDateTime(QDate(2015, 3, 1), QTime(8, 0));
    fx.WriteRoster({RosterLine(1, 2003, QStringLiteral("山田太郎")), RosterLine(2, 2004, QStringLiteral("鈴木花子")),
                    RosterLine(3, 2005, QStringLiteral("佐藤次郎"), 2)});
    // Loads the roster and renders each listed pupil as number, trimmed name, grade number and
    // label. A failed load returns its error text as the only entry, so the failure shows up in
    // the comparison.
    auto listed = [&fx] {
        QStringList out;
        const Status s = LoadRoster(*fx.app, [&](const ListedPupil& p) {
            out << QStringLiteral("%1 %2 %3 %4").arg(p.entry.number).arg(TrimSpaces(p.entry.name)).arg(p.gradeNumber).arg(p.gradeLabel);
        });
        return s.ok() ? out : QStringList{s.error()};
    };
    const QStringList first = listed();
    // In school year 2014, pupils 1 and 2 are listed (cohorts 2003 and 2004, grades 5 and 4).
    // Pupil 3 carries status 2 and stays hidden.
    QCOMPARE(first.size(), 2);

    if (change == 1)
        fx.WriteRoster({RosterLine(1, 2003, QStringLiteral("山田太朗")), RosterLine(2, 2004, QStringLiteral("鈴木花子")),
                        RosterLine(3, 2005, QStringLiteral("佐藤次郎"), 2)});
    else if (change == 2)
        fx.clock.now = QDateTime(QDate(2015, 4, 1), QTime(8, 0));
    else if (change == 3)
        fx.app->includeFlaggedPupils = 1;
    const QStringList again = listed();

    // What a load from scratch gives for the file as it now stands.
    SelectionFixture fresh;
    fresh.clock.now = fx.clock.now;
    fresh.app->paths = fx.app->paths;
    fresh.app->includeFlaggedPupils = fx.app->includeFlaggedPupils;
    QStringList expected;
    QVERIFY(LoadRoster(*fresh.app, [&](const ListedPupil& p) {
                expected << QStringLiteral("%1 %2 %3 %4").arg(p.entry.number).arg(TrimSpaces(p.entry.name)).arg(p.gradeNumber).arg(p.gradeLabel);
            }).ok());
    QCOMPARE(again, expected);
    // Each of the three changes alters the listing, so equality with the first listing holds only
    // in the unchanged row.
    QCOMPARE(again == first, change == 0);
    QCOMPARE(fx.app->roster.rosterCount, fresh.app->roster.rosterCount);
    QCOMPARE(fx.app->roster.pupilNameByNumber[1], fresh.app->roster.pupilNameByNumber[1]);
}

void TestRoster::deviceInPlaceOfTheFileIsRefused()
{
    // A device reads as an empty roster; a pipe would hold the name screen for good.
    SelectionFixture fx;
    fx.WriteRoster({RosterLine(1, 2001, QStringLiteral("山田太郎"))});
    const QString path = fx.app->paths.dataRoot + QStringLiteral("新名簿.txt");
    QFile::remove(path);
    // The roster path becomes a symbolic link to /dev/null. The error must name the link's path,
    // not its target.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    const Status s = LoadRoster(*fx.app);
    QVERIFY(!s.ok());
    QVERIFY2(s.error().contains(path), qPrintable(s.error()));
    QVERIFY2(s.error().contains(QStringLiteral("ファイルではありません")), qPrintable(s.error()));
}

QTEST_GUILESS_MAIN(TestRoster)
#include "tst_roster.moc"
