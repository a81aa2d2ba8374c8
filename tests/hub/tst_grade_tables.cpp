/*
 * Tests the grade tables built from score records. It covers the points shown for a time against a
 * target, and how a range code becomes a count of days back from today. It also covers which
 * records each table keeps or drops, and how a table row is rendered as a text line. Most tests
 * build records in memory through ReportSchool, whose fake clock fixes today. One test writes a
 * score file into a temporary folder and reads back its latest records.
 */
#include "hub/grade_tables.h"
#include "hub/report_lines.h"
#include "report_fixture.h"
#include "results/store/score_file.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Lists the pupil of each row in table order, so a test can check both which pupils made it and
// how many rows there are.
QList<int> Pupils(const std::vector<GradeTableRow>& rows)
{
    QList<int> out;
    for (const GradeTableRow& r : rows)
        out << r.pupil;
    return out;
}

} // namespace

class TestGradeTables : public QObject {
    Q_OBJECT
private slots:
    void displayPoints_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("points");
        // Points fall as the time grows against the target and reach 0 at ten times the target.
        // They stay 0 for 99999, for 99998 even under a larger target, and whenever the target is
        // 0.
        QTest::newRow("half the target") << 30 << 60 << 11;
        QTest::newRow("the target") << 60 << 60 << 5;
        QTest::newRow("below twice") << 90 << 60 << 4;
        QTest::newRow("below ten times") << 300 << 60 << 1;
        QTest::newRow("ten times") << 600 << 60 << 0;
        QTest::newRow("instant") << 0 << 60 << 55;
        QTest::newRow("time limit") << 99999 << 60 << 0;
        QTest::newRow("failure") << 99998 << 200000 << 0;
        QTest::newRow("first three digits") << 1500 << 2000 << 44;   // v = 150
        QTest::newRow("no target") << 0 << 0 << 0;
        QTest::newRow("no target, slow") << 40 << 0 << 0;
    }
    void displayPoints()
    {
        QFETCH(int, seconds);
        QFETCH(int, target);
        QFETCH(int, points);
        QCOMPARE(DisplayPoints(seconds, target), points);
    }

    // Every weekday, both week ranges: the first day listed and the day before it.
    void weekRanges_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("range");
        QTest::addColumn<QDate>("firstListed");
        // A Monday, so the seven rows cover Monday through Sunday of one week.
        const QDate monday(2026, 12, 7);
        for (int d = 0; d < 7; ++d) {
            const QDate today = monday.addDays(d);
            const QString day = today.toString(u"ddd"_s);
            QTest::addRow("this week, %s", qPrintable(day)) << today << 1 << monday;
            QTest::addRow("since last week, %s", qPrintable(day)) << today << 2 << monday.addDays(-7);
        }
    }
    void weekRanges()
    {
        QFETCH(QDate, today);
        QFETCH(int, range);
        QFETCH(QDate, firstListed);
        ReportSchool s;
        s.AddPupil(1, u"一"_s, 4);
        s.clock.now = QDateTime(today, QTime(15, 30));
        // Range 1 starts at this week's Monday and range 2 at the Monday before, whatever weekday
        // today is.
        const int daysBack = DaysBack(range, today);
        // One record on the day before the first listed day, one on that day and one today; only
        // the last two may appear, in record order.
        const std::vector<ScoreRecordFields> records = {
            ReportSchool::Record(1, 1, 50, DateSerial(firstListed.addDays(-1))),
            ReportSchool::Record(1, 1, 51, DateSerial(firstListed)),
            ReportSchool::Record(1, 1, 52, DateSerial(today)),
        };
        const std::vector<GradeTableRow> rows = RangeTable(s.app, records, daysBack, u"全学年"_s);
        QCOMPARE(rows.size(), std::size_t{2});
        QCOMPARE(rows[0].seconds, 51);
        QCOMPARE(rows[1].seconds, 52);
    }

    void weekdaysFromSunday()
    {
        // Weekdays count from Sunday as 1 to Saturday as 7; range codes 3, 4 and 5 give spans of
        // 30, 365 and 3650 days.
        QCOMPARE(WeekdayFromSunday(QDate(2026, 12, 13)), 1);   // Sunday
        QCOMPARE(WeekdayFromSunday(QDate(2026, 12, 14)), 2);   // Monday
        QCOMPARE(WeekdayFromSunday(QDate(2026, 12, 12)), 7);   // Saturday
        QCOMPARE(DaysBack(3, QDate(2026, 12, 12)), 30);
        QCOMPARE(DaysBack(4, QDate(2026, 12, 12)), 365);
        QCOMPARE(DaysBack(5, QDate(2026, 12, 12)), 3650);
    }

    void monthRangeEdges()
    {
        ReportSchool s;
        s.AddPupil(1, u"一"_s, 4);
        const std::vector<ScoreRecordFields> records = {
            ReportSchool::Record(1, 1, 30, s.Today(30)),
            ReportSchool::Record(1, 1, 29, s.Today(29)),
        };
        // With 30 days back, a record exactly 30 days old is left out and one 29 days old is kept.
        QCOMPARE(Pupils(RangeTable(s.app, records, 30, u"全学年"_s)).size(), 1);
        QCOMPARE(RangeTable(s.app, records, 30, u"全学年"_s)[0].seconds, 29);
    }

    void todayTableReadsTheLatestThousand()
    {
        QTemporaryDir dir;
        ReportSchool s;
        s.app.paths.dataFolder = dir.path() + u"/"_s;
        s.AddPupil(1, u"一"_s, 4);
        s.AddPupil(2, u"二"_s, 4);
        // All 1500 records start as yesterday's runs of pupil 2, so only the two changed below can
        // be today's.
        std::vector<ScoreRecord> records(1500);
        for (int i = 0; i < 1500; ++i) {
            records[static_cast<std::size_t>(i)].playDate = s.Today(1);
            records[static_cast<std::size_t>(i)].pupilNumber = 2;
            records[static_cast<std::size_t>(i)].level = 1;
            records[static_cast<std::size_t>(i)].seconds = 50;
        }
        // Record 400 and record 1400 are today's; only the later lies in the window.
        records[399].playDate = s.Today();
        records[399].pupilNumber = 1;
        records[1399].playDate = s.Today();
        records[1399].seconds = 44;
        QVERIFY(WriteScoreRecords(ScoreFilePath(s.app), records).ok());
        // The window takes the last 1000 records, indices 500..1499. Index 1399 falls inside it
        // and index 399 does not, so pupil 1 never shows and pupil 2 appears with 44 seconds.
        const auto read = ReadTableRecords(s.app, kTodayTableWindow);
        QVERIFY(read.ok());
        QCOMPARE(read->size(), std::size_t{1000});
        const std::vector<GradeTableRow> rows = TodayTable(s.app, read.value(), u"全学年"_s);
        QCOMPARE(rows.size(), std::size_t{1});
        QCOMPARE(rows[0].pupil, 2);
        QCOMPARE(rows[0].seconds, 44);
    }

    void recordsOutOfRangeAreSkipped()
    {
        ReportSchool s(2);
        s.AddPupil(1, u"一"_s, 4);
        const double today = s.Today();
        // With two levels, levels 0, 3 and -1 and pupil -5 are out of range. Only pupil 1's level
        // 2 run at 43 seconds is valid, and each of the three tables keeps just that one.
        const std::vector<ScoreRecordFields> records = {
            ReportSchool::Record(1, 0, 40, today),  ReportSchool::Record(1, 3, 41, today),
            ReportSchool::Record(-5, 1, 42, today), ReportSchool::Record(1, 2, 43, today),
            ReportSchool::Record(1, -1, 44, today),
        };
        const std::vector<GradeTableRow> rows = TodayTable(s.app, records, u"全学年"_s);
        QCOMPARE(rows.size(), std::size_t{1});
        QCOMPARE(rows[0].seconds, 43);
        QCOMPARE(RangeTable(s.app, records, 3650, u"全学年"_s).size(), std::size_t{1});
        s.app.pupilId = 1;
        QCOMPARE(OwnTimesTable(s.app, records, u"全学年"_s).size(), std::size_t{1});
    }

    void ownTimesFollowTheGroup()
    {
        ReportSchool s;
        s.AddPupil(1, u"一"_s, 4);
        s.AddPupil(2, u"二"_s, 4);
        s.app.pupilId = 1;
        const std::vector<ScoreRecordFields> records = {
            ReportSchool::Record(1, 1, 40, s.Today(3649)),
            ReportSchool::Record(2, 1, 41, s.Today()),
            ReportSchool::Record(1, 1, 42, s.Today(3650)),
        };
        // Pupil 1 is in grade 4, so the group 小４ holds them. Only the run 3649 days back survives;
        // pupil 2's run and the one 3650 days back are dropped.
        QCOMPARE(Pupils(OwnTimesTable(s.app, records, u"小４"_s)), QList<int>{1});
        // A viewer outside the chosen group sees none of their own lines either.
        QVERIFY(OwnTimesTable(s.app, records, u"小５"_s).empty());
    }

    void lines()
    {
        ReportSchool s;
        // Pupil 3 is in grade 5 and is the viewer; pupil 4 is in grade 8.
        s.AddPupil(3, u"山田花子"_s, 5);
        s.AddPupil(4, u"佐々木ひとみ"_s, 8);
        s.app.pupilId = 3;
        const double today = s.Today();
        // The first clock value is a quarter day plus five minutes, shown as 06:05; a time of
        // 99999 seconds is drawn as ×.
        const std::vector<ScoreRecordFields> records = {
            ReportSchool::Record(4, 1, 30, today, 0.25 + 5.0 / 1440),
            ReportSchool::Record(3, 1, 99999, today, 0.5),
            ReportSchool::Record(4, 1, 12345, today, 0.75),
            ReportSchool::Record(0, 1, 60, today, 0.75),
        };
        const std::vector<GradeTableRow> rows = TodayTable(s.app, records, u"全学年"_s);
        QCOMPARE(rows.size(), std::size_t{4});
        // The trailing number is the points for the time against the target of 60: 30 seconds
        // gives 11 and 12345 seconds gives 0. The name is cut to five characters.
        QCOMPARE(TodayLine(s.app, rows[0]), u"  30秒 06:05Ⅱ佐々木ひとⅡ11"_s);
        QCOMPARE(TodayLine(s.app, rows[1]), u"　　× 12:00●山田花子　●"_s);
        QCOMPARE(TodayLine(s.app, rows[2]), u"12345秒 18:00Ⅱ佐々木ひとⅡ0"_s);
        // Pupil 0 is not on the roster, so the name field is blank, yet the line is still listed
        // with its points.
        QCOMPARE(TodayLine(s.app, rows[3]), u"  60秒 18:00　　　　　　　5"_s);
        // Range lines show month/day in place of the clock; mode 2 puts the points first and the
        // seconds last.
        QCOMPARE(RangeLine(s.app, rows[0], 1), u"  30秒 12/12Ⅱ佐々木ひとⅡ11"_s);
        QCOMPARE(RangeLine(s.app, rows[0], 2), u"   11 12/12Ⅱ佐々木ひとⅡ30秒"_s);
        QCOMPARE(RangeLine(s.app, rows[1], 2), u"　　× 12/12●山田花子　●"_s);
        QCOMPARE(OwnTimeLine(rows[0]), u"2026/12/12 6:05:00  30秒"_s);
        // The viewer's own run at 99999 seconds shows the date and clock but no seconds.
        QCOMPARE(OwnTimeLine(rows[1]), u"2026/12/12   12:00:00"_s);
    }
};

QTEST_GUILESS_MAIN(TestGradeTables)
#include "tst_grade_tables.moc"
