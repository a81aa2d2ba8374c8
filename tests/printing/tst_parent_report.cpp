// The monthly report for parents: its figures against the statistics worked out over the same
// month, a pupil without runs, a level not touched, a name with 髙, and its pages as pictures.
#include "hub/gui/report_printer_gui.h"
#include "printing/parent_report.h"
#include "printing/parent_report_layout.h"
#include "printing/print_jobs.h"
#include "results/judgement.h"
#include "startup/gui/screen_gui.h"
#include "printing/pdf_tools.h"
#include "printing/report_school.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QDate kDec(2026, 12, 1);
const QDate kNov(2026, 11, 1);

// The records of the fixture school: December and November for 髙橋 (level 2 only in November),
// only October for 佐藤, both levels in December for 鈴木, and runs of a hidden pupil.
std::vector<ScoreRecord> SchoolRecords()
{
    using S = PrintSchool;
    std::vector<ScoreRecord> r;
    // 髙橋, level 1 in December: finished runs of 25 (20 points), 55 (10), 61 (5), 200 (3), an
    // abandoned run of 5000 and a time-up 99999 (no finished run, 0 points).
    for (int s : {25, 55, 61, 200, 5000, 99999})
        r.push_back(S::Run(21, 1, s, kDec.addDays(2)));
    r.push_back(S::Run(21, 1, 40, kDec.addDays(30)));   // the 31st
    r.push_back(S::Run(21, 1, 58, kDec.addDays(11)));
    // November: level 1 and level 2.
    for (int s : {70, 130, 59})
        r.push_back(S::Run(21, 1, s, kNov.addDays(5)));
    r.push_back(S::Run(21, 2, 35, kNov.addDays(29)));
    // 佐藤: October only.
    r.push_back(S::Run(22, 1, 45, QDate(2026, 10, 20)));
    // 鈴木: both levels in December, level 2 with its 1.5 multiplier.
    r.push_back(S::Run(23, 1, 90, kDec.addDays(3)));
    r.push_back(S::Run(23, 2, 39, kDec.addDays(3)));
    r.push_back(S::Run(23, 2, 150, kDec.addDays(4)));
    r.push_back(S::Run(23, 2, 700, kDec.addDays(4)));
    // January: outside the month.
    r.push_back(S::Run(21, 1, 20, QDate(2027, 1, 2)));
    // Level 0 and a hidden pupil: never on a page.
    r.push_back(S::Run(21, 0, 30, kDec.addDays(2)));
    r.push_back(S::Run(24, 1, 30, kDec.addDays(2)));
    return r;
}

struct LevelLine {
    int runs = 0, previousRuns = 0, points = 0, previousPoints = 0;
};

QList<LevelLine> LevelLines(const QString& page)
{
    static const QRegularExpression runs(u"練習した回数\\s*(\\d+)回（先月 (\\d+)回）"_s);
    static const QRegularExpression points(u"ポイント\\s*(\\d+)点（先月 (\\d+)点）"_s);
    QList<LevelLine> out;
    auto r = runs.globalMatch(page);
    auto p = points.globalMatch(page);
    while (r.hasNext() && p.hasNext()) {
        const auto a = r.next();
        const auto b = p.next();
        out.append({a.captured(1).toInt(), a.captured(2).toInt(), b.captured(1).toInt(), b.captured(2).toInt()});
    }
    return out;
}

} // namespace

class TestParentReport : public QObject {
    Q_OBJECT

    // The statistics of the month: the score file of another installation holding only that
    // month's records, recomputed the way every screen recomputes them.
    static bool MonthStatistics(const QDate& month, PrintSchool& into)
    {
        std::vector<ScoreRecord> only;
        for (const ScoreRecord& r : SchoolRecords()) {
            const QDate d = DateFromSerial(r.playDate);
            if (d.year() == month.year() && d.month() == month.month())
                only.push_back(r);
        }
        return into.Build(only) && RecomputeLevelStats(into.app).ok();
    }

private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void figuresEqualTheMonthsStatistics()
    {
        PrintSchool school;
        QVERIFY(school.Build(SchoolRecords()));
        QVERIFY(school.LogMistakes(21, u"Point"_s, kDec.addDays(3), 3));
        QVERIFY(school.LogMistakes(21, u"Addition"_s, kDec.addDays(4), 1));
        QVERIFY(school.LogMistakes(21, u"Digits"_s, kNov.addDays(4), 9));   // last month: not this report's
        const auto steps = BuildReportDocument(school.app, kDec, PrintAudience{}, A4Surface());
        QVERIFY2(steps.ok(), qPrintable(steps.error()));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"report.pdf"_s);
        QVERIFY(QtReportPrinter(u"保護者レポート"_s).WritePdf(pdf, steps.value()).ok());
        // One page for each listed pupil, in roster order; the hidden pupil and the teacher's own
        // line have none.
        QCOMPARE(PdfPages(pdf), 3);

        PrintSchool december, november;
        QVERIFY(MonthStatistics(kDec, december));
        QVERIFY(MonthStatistics(kNov, november));
        const PupilLevelStats& takahashi1 = december.app.stats.At(21, 1);
        QVERIFY(takahashi1.totalCount > 0);   // the fixture does hold runs

        const QString first = PdfText(pdf, 1);
        QVERIFY(first.contains(u"髙橋 一郎 さん"_s));
        QVERIFY(first.contains(u"2026年12月"_s));
        QVERIFY(first.contains(u"ケタワザ塾"_s));
        // Level 2 was touched in November only: nothing of it this month.
        QVERIFY(first.contains(u"レベル１"_s));
        QVERIFY(!first.contains(u"レベル２"_s));
        QList<LevelLine> lines = LevelLines(first);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].runs, int(takahashi1.totalCount));
        QCOMPARE(lines[0].points, takahashi1.totalPoints);
        QCOMPARE(lines[0].previousRuns, int(november.app.stats.At(21, 1).totalCount));
        QCOMPARE(lines[0].previousPoints, november.app.stats.At(21, 1).totalPoints);
        // The fastest finished run against the target, and the runs within it (25 and 55 and 58 and 40).
        QVERIFY2(HasText(first, u"いちばん速いタイム　25秒（目標タイム 60秒）"_s), qPrintable(first));
        QVERIFY(HasText(first, u"目標タイム以内　　4回（先月 1回）"_s));
        QVERIFY(HasText(first, u"今月いちばん多かったまちがい：小数点（3回）"_s));
        QVERIFY(first.contains(MistakeAdvice(MistakeKind::Point)));

        // 佐藤 ran only in October: one line says so, and no field stands empty.
        const QString second = PdfText(pdf, 2);
        QVERIFY(second.contains(u"佐藤 花子 さん"_s));
        QVERIFY(HasText(second, NoRunsLine(kDec)));
        QVERIFY(!second.contains(u"練習した回数"_s));
        QVERIFY(!second.contains(u"回（"_s));

        // 鈴木: both levels, each equal to the month's statistics.
        const QString third = PdfText(pdf, 3);
        lines = LevelLines(third);
        QCOMPARE(lines.size(), 2);
        for (int level : {1, 2}) {
            const LevelLine& l = lines[level - 1];
            QCOMPARE(l.runs, int(december.app.stats.At(23, level).totalCount));
            QCOMPARE(l.points, december.app.stats.At(23, level).totalPoints);
            QCOMPARE(l.previousRuns, 0);
        }
        QVERIFY(HasText(third, u"今月いちばん多かったまちがい：記録されたまちがいはありません。"_s));
    }

    void onePupilOrAGroup_data()
    {
        QTest::addColumn<int>("pupil");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error");
        QTest::newRow("one pupil") << 23 << QString() << QStringList{u"鈴木 次郎"_s} << QString();
        QTest::newRow("小５") << 0 << u"小５"_s << QStringList{u"髙橋 一郎"_s, u"佐藤 花子"_s} << QString();
        QTest::newRow("nobody in 中１") << 0 << u"中１"_s << QStringList{} << u"「中１」の生徒は名簿にいません。"_s;
        QTest::newRow("hidden pupil") << 24 << QString() << QStringList{} << u"番号 24 の生徒は名簿にいません。"_s;
    }
    void onePupilOrAGroup()
    {
        QFETCH(int, pupil);
        QFETCH(QString, group);
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        PrintSchool school;
        QVERIFY(school.Build(SchoolRecords()));
        const auto steps = BuildReportDocument(school.app, kDec, PrintAudience{pupil, group}, A4Surface());
        if (!error.isEmpty()) {
            QVERIFY(!steps.ok());
            QCOMPARE(steps.error(), error);
            return;
        }
        QVERIFY(steps.ok());
        QCOMPARE(PageCount(steps.value()), names.size());
        QStringList found;
        for (const DrawStep& s : steps.value()) {
            if (s.text.endsWith(u" さん"_s))
                found << s.text.chopped(3);
        }
        QCOMPARE(found, names);
    }

    // The page as a picture: heading and the chart of the month drawn, nothing outside the margins.
    void pageAsPicture()
    {
        PrintSchool school;
        QVERIFY(school.Build(SchoolRecords()));
        const auto steps = BuildReportDocument(school.app, kDec, PrintAudience{21, {}}, A4Surface());
        QVERIFY(steps.ok());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"one.pdf"_s);
        QVERIFY(QtReportPrinter(u"保護者レポート"_s).WritePdf(pdf, steps.value()).ok());
        const PagePicture page = RenderPage(pdf, 1);
        QVERIFY(page.valid());
        const double m = 10.0 / 210.0, mh = 10.0 / 297.0;
        QVERIFY(page.Ink(m, mh, 0.5, mh + 0.03) > 0.02);   // the month and title
        QCOMPARE(page.Ink(0, 0, 1, mh * 0.8), 0.0);
        QCOMPARE(page.Ink(0, 0, m * 0.8, 1), 0.0);
        QCOMPARE(page.Ink(1 - m * 0.8, 0, 1, 1), 0.0);
        QCOMPARE(page.Ink(0, 1 - mh * 0.8, 1, 1), 0.0);
        // The bars of the 3rd (four runs of points) stand in the right part of the level's block.
        QVERIFY(page.Ink(0.58, 0.12, 0.98, 0.25) > 0.01);
    }

    void monthText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("month");
        QTest::newRow("2026-12") << u"2026-12"_s << QDate(2026, 12, 1);
        QTest::newRow("2027/1") << u"2027/1"_s << QDate(2027, 1, 1);
        QTest::newRow("month 13") << u"2026-13"_s << QDate();
        QTest::newRow("words") << u"12月"_s << QDate();
    }
    void monthText()
    {
        QFETCH(QString, text);
        QFETCH(QDate, month);
        QCOMPARE(ParseReportMonth(text), month);
    }
};

QTEST_MAIN(TestParentReport)
#include "tst_parent_report.moc"
