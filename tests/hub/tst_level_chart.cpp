/*
 * Tests the panel report pipeline. ComputePanelFigures and CollectChartRuns turn a ReportSchool
 * fixture's pupils, bests, points and score records into figures and runs. ChartSummaryLines and
 * AppendLevelChart turn those into text and DrawStep lists, BuildPanelReport lays level charts out
 * on pages, and a ReportPrinter writes or prints the steps. Most checks read the DrawStep list
 * directly, while the PDF tests write through QtReportPrinter and read the file back with pdfinfo
 * and pdftotext. OutputPanelReport and PanelReportPdfPath are checked for the choice between
 * printer and PDF and for file names that do not overwrite.
 */
#include "hub/gui/report_printer_gui.h"
#include "hub/level_chart.h"
#include "hub/panel_figures.h"
#include "hub/report_printer.h"
#include "report_fixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Records calls instead of drawing. Print adds "Print" and WritePdf adds the target path. fail
// turns either call into a Failure whose message the output test looks for.
class FakePrinter final : public ReportPrinter {
public:
    QString name;
    bool fail = false;
    QStringList calls;
    QString PrinterName() const override { return name; }
    Status Print(const std::vector<DrawStep>&) override
    {
        calls << u"Print"_s;
        return fail ? Status::Failure(u"紙がありません。"_s) : Status();
    }
    Status WritePdf(const QString& path, const std::vector<DrawStep>&) override
    {
        calls << path;
        return fail ? Status::Failure(u"書き込めません。"_s) : Status();
    }
};

// Keeps the text of Text steps only, in drawing order, so page contents can be compared as
// strings.
QStringList Texts(const std::vector<DrawStep>& steps)
{
    QStringList out;
    for (const DrawStep& s : steps)
        if (s.kind == DrawStep::Kind::Text)
            out << s.text;
    return out;
}

// Runs a poppler tool; the set-up installs them.
QString Run(const QString& tool, const QStringList& args)
{
    // A missing tool gives an empty string and a warning, so the later contains checks fail and
    // print that empty text.
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        qWarning("%s is missing: run scripts/setup.sh", qPrintable(tool));
        return {};
    }
    QProcess p;
    p.start(tool, args);
    // Waits up to thirty seconds. Output read after a timeout may be partial.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestLevelChart : public QObject {
    Q_OBJECT
private slots:
    void figuresByPupilNumber()
    {
        // "山田" is the start of "山田花子": each gets their own figures all the same.
        ReportSchool s;
        s.AddPupil(1, u"山田"_s, 5);
        s.AddPupil(2, u"山田花子"_s, 5);
        s.AddPupil(3, u"中学生"_s, 8);
        s.SetBest(1, 1, 50);
        s.SetBest(2, 1, 30);
        s.SetBest(3, 1, 20);
        s.SetPoints(1, 1, 40, 0);
        s.SetPoints(2, 1, 100, 0);
        // Pupils 1 and 2 are in the fifth-grade group, and pupil 3 (grade 8) is not. The time
        // ranks still come out as 3 and 2 because pupil 3's 20 seconds counts ahead of both.
        // Points cover pupils 1 and 2 only, giving a count of 2 and a sum of 40 + 100 = 140.
        const PanelFigures f1 = ComputePanelFigures(s.app, 1, 1, 1, u"小５"_s);
        QCOMPARE(f1.timeRank, 3);
        QCOMPARE(f1.pointsRank, 2);
        QCOMPARE(f1.pointsOfPupil, 40);
        QCOMPARE(f1.pointsPupilCount, 2);
        QCOMPARE(f1.pointsSum, 140);
        const PanelFigures f2 = ComputePanelFigures(s.app, 1, 2, 1, u"小５"_s);
        QCOMPARE(f2.timeRank, 2);
        QCOMPARE(f2.pointsRank, 1);
        QCOMPARE(f2.pointsOfPupil, 100);
        // Outside the group: blanks, not the figures of the pupil drawn before.
        const PanelFigures f3 = ComputePanelFigures(s.app, 1, 3, 1, u"小５"_s);
        // Pupil 3's grade is outside 小５, so both listed flags are false and the rank and points
        // fields of the summary print blank.
        QVERIFY(!f3.timeListed);
        QVERIFY(!f3.pointsListed);
        const QStringList lines = ChartSummaryLines(ChartRuns{}, f3);
        QCOMPARE(lines[2], u"　　順位　　　　     位"_s);
        QCOMPARE(lines[5], u"　　順位　　　　     位"_s);
        QCOMPARE(lines[6], u"　　獲得ポイント     点"_s);
    }

    void summaryLines()
    {
        ReportSchool s;
        s.AddPupil(1, u"一"_s, 4);
        s.AddPupil(2, u"二"_s, 4);
        s.SetBest(1, 1, 40);
        s.SetBest(2, 1, 30);
        s.SetPoints(1, 1, 40, 0);
        s.SetPoints(2, 1, 100, 0);
        const std::vector<ScoreRecordFields> records = {
            ReportSchool::Record(1, 1, 50, s.Today(2)),
            ReportSchool::Record(2, 1, 30, s.Today(2)),
            ReportSchool::Record(1, 1, 40, s.Today(1)),
            ReportSchool::Record(1, 1, 1800, s.Today(1)),   // too slow for the chart and the averages
            ReportSchool::Record(1, 2, 10, s.Today(1)),     // another level
        };
        // The 1800-second run and the level-2 run drop out. That leaves pupil 1 two runs (50 and
        // 40) and the school three (50, 30 and 40). The bests are then 40 against 30, and the
        // averages are (50+40)/2 = 45 and (50+30+40)/3 = 40. The school points average is
        // (40+100)/2 = 70. scaleTop comes out at 60 for a slowest kept run of 50.
        const ChartRuns runs = CollectChartRuns(s.app, records, 1, 1);
        QCOMPARE(runs.pupilRuns.size(), std::size_t{2});
        QCOMPARE(runs.schoolCount, 3);
        QCOMPARE(runs.scaleTop, 60);
        QCOMPARE(ChartSummaryLines(runs, ComputePanelFigures(s.app, 1, 1, 1, u"全学年"_s)),
                 (QStringList{u"回数　　　　　　　  2回"_s, u"タイム  　　 　    本人 / 塾全体"_s,
                              u"　　順位　　　　    2位"_s, u"　　最高　　　　   40秒 /   30秒"_s,
                              u"　　平均　　　　   45秒 /   40秒"_s, u"ポイント  　　　"_s, u"　　順位　　　　    2位"_s,
                              u"　　獲得ポイント   40点"_s, u"　　　　　　　　　　　　/   70点"_s,
                              u"　　　　　　　　　　　　 (塾平均)"_s}));
    }

    void noRunsAndNoPoints()
    {
        // A lone pupil with nothing recorded still ranks 1 on points, while the time rank prints
        // as dashes.
        ReportSchool s;
        s.AddPupil(1, u"一"_s, 4);
        const QStringList lines = ChartSummaryLines(CollectChartRuns(s.app, {}, 1, 1),
                                                    ComputePanelFigures(s.app, 1, 1, 1, u"全学年"_s));
        // No average line, no school average, and no school best rather than 99999.
        QCOMPARE(lines, (QStringList{u"回数　　　　　　　まだ記録がありません"_s, u"タイム  　　 　    本人 / 塾全体"_s,
                                     u"　　順位　　　　  ---位"_s, u"　　最高　　　　       /     秒"_s,
                                     u"ポイント  　　　"_s, u"　　順位　　　　    1位"_s, u"　　獲得ポイント     点"_s}));
    }

    // Each row gives one pupil's run times in order and which of them are personal bests. A run
    // counts only when it is strictly faster than every earlier run, and the first run counts in
    // each row.
    void personalBests_data()
    {
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QList<bool>>("bests");
        QTest::newRow("steadily faster") << QList<int>{50, 45, 40, 39} << QList<bool>{true, true, true, true};
        QTest::newRow("first the fastest") << QList<int>{30, 40, 35, 31} << QList<bool>{true, false, false, false};
        QTest::newRow("equal is no best") << QList<int>{40, 40, 39} << QList<bool>{true, false, true};
    }
    void personalBests()
    {
        QFETCH(QList<int>, times);
        QFETCH(QList<bool>, bests);
        ReportSchool s;
        s.AddPupil(1, u"一"_s, 4);
        std::vector<ScoreRecordFields> records;
        for (int t : times)
            records.push_back(ReportSchool::Record(1, 1, t, s.Today(1)));
        const ChartRuns runs = CollectChartRuns(s.app, records, 1, 1);
        QList<bool> got;
        for (const ChartRuns::Run& r : runs.pupilRuns)
            got << r.personalBest;
        QCOMPARE(got, bests);
        std::vector<DrawStep> steps;
        // Draws the chart with a band top of 0.05 on A4. Each Point step is one run: red marks a
        // personal best, and any other colour is counted as blue.
        AppendLevelChart(steps, s.app, runs, PanelFigures{}, 1, 1, 0.05, A4Surface());
        int red = 0;
        int blue = 0;
        for (const DrawStep& st : steps) {
            if (st.kind != DrawStep::Kind::Point)
                continue;
            (st.colour == 0xFF0000 ? red : blue) += 1;
            // Slower runs stand higher, inside the band's chart.
            QVERIFY(st.y1 > 0.05 && st.y1 < 0.35);
            // The x bound allows a tiny rounding margin at the right edge of 0.45.
            QVERIFY(st.x1 > 0.1 && st.x1 <= 0.45 + 1e-9);
        }
        QCOMPARE(red, static_cast<int>(bests.count(true)));
        QCOMPARE(blue, static_cast<int>(bests.count(false)));
    }

    // Rows give the number of chosen levels, the number of pupils and the expected page count.
    // Three level charts fit on a page, each pupil starts a new page, and levels beyond the
    // school's five add nothing.
    void threeChartsToAPage_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("pupils");
        QTest::addColumn<int>("pages");
        QTest::newRow("two levels") << 2 << 1 << 1;
        QTest::newRow("three levels") << 3 << 1 << 1;
        QTest::newRow("four levels") << 4 << 1 << 2;
        QTest::newRow("two pupils") << 2 << 2 << 2;
        QTest::newRow("beyond the levels") << 7 << 1 << 2;   // levels 6 and 7 do not exist
    }
    void threeChartsToAPage()
    {
        QFETCH(int, levels);
        QFETCH(int, pupils);
        QFETCH(int, pages);
        ReportSchool s(5);
        s.AddPupil(1, u"一"_s, 4);
        s.AddPupil(2, u"二"_s, 4);
        std::vector<int> chosen;
        for (int i = 1; i <= levels; ++i)
            chosen.push_back(i);
        std::vector<int> who = {1, 2};
        // Resizing to 1 drops pupil 2, so the last page must then belong to pupil 1.
        who.resize(static_cast<std::size_t>(pupils));
        const std::vector<DrawStep> steps = BuildPanelReport(s.app, {}, who, chosen, 1, u"全学年"_s, A4Surface());
        QCOMPARE(PageCount(steps), pages);
        const QStringList last = Texts(LastPage(steps));
        QVERIFY(last.contains(pupils == 2 ? u"二"_s : u"一"_s));
    }

    void pdfOfFourCharts()
    {
        QTemporaryDir dir;
        ReportSchool s(4);
        s.AddPupil(1, u"山田花子"_s, 5);
        s.SetBest(1, 1, 40);
        const std::vector<ScoreRecordFields> records = {ReportSchool::Record(1, 1, 40, s.Today(1)),
                                                        ReportSchool::Record(1, 4, 57, s.Today(1))};
        const std::vector<DrawStep> steps =
            BuildPanelReport(s.app, records, {1}, {1, 2, 3, 4}, 1, u"全学年"_s, A4Surface());
        const QString path = dir.filePath(u"report.pdf"_s);
        QtReportPrinter printer;
        const Status written = printer.WritePdf(path, steps);
        QVERIFY2(written.ok(), qPrintable(written.error()));
        QVERIFY(QFile(path).size() > 0);
        const QString info = Run(u"pdfinfo"_s, {path});
        QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+2\\b"_s)), qPrintable(info));
        // pdfinfo reports A4 either as its size in points or by name, so either form is accepted.
        QVERIFY2(info.contains(u"595.276 x 841.89"_s) || info.contains(u"(A4)"_s), qPrintable(info));
        const QString page1 = Run(u"pdftotext"_s, {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, path, u"-"_s});
        const QString page2 = Run(u"pdftotext"_s, {u"-f"_s, u"2"_s, u"-l"_s, u"2"_s, path, u"-"_s});
        QVERIFY2(page1.contains(u"ケタワザ筆算 レベル1"_s), qPrintable(page1));
        QVERIFY(page1.contains(u"ケタワザ筆算 レベル3"_s));
        QVERIFY(!page1.contains(u"レベル4"_s));
        QVERIFY2(page2.contains(u"ケタワザ筆算 レベル4"_s), qPrintable(page2));
        QVERIFY(page2.contains(u"山田花子"_s));
        QVERIFY(page2.contains(u"57秒"_s));
    }

    // The printed chart says whose it is and when on every page; a pupil without runs gets that
    // line and the bands, never an empty count.
    void printHeadingOnEveryPage()
    {
        QTemporaryDir dir;
        ReportSchool s(4);
        s.app.schoolName = u"みどり塾"_s;
        s.AddPupil(1, u"髙橋一郎"_s, 5);
        const QDate printed(2026, 12, 13);
        // Passing the print date adds the heading. The later call without a date must produce no
        // heading at all.
        const std::vector<DrawStep> steps =
            BuildPanelReport(s.app, {}, {1}, {1, 2, 3, 4}, 1, u"全学年"_s, A4Surface(), printed);
        const QString heading = u"みどり塾　髙橋一郎　印刷日 2026/12/13"_s;
        QCOMPARE(ChartPrintHeading(s.app, 1, printed), heading);
        // Four charts give two pages, so the heading appears exactly twice, once per page.
        QCOMPARE(Texts(steps).count(heading), 2);
        QVERIFY(!Texts(BuildPanelReport(s.app, {}, {1}, {1, 2, 3, 4}, 1, u"全学年"_s, A4Surface())).contains(heading));
        const QString path = dir.filePath(u"heading.pdf"_s);
        QVERIFY(QtReportPrinter().WritePdf(path, steps).ok());
        for (const QString& page : {u"1"_s, u"2"_s}) {
            QString text = Run(u"pdftotext"_s, {u"-f"_s, page, u"-l"_s, page, path, u"-"_s});
            // Ideographic spaces are turned into ASCII spaces before the date part is matched.
            text.replace(QChar(0x3000), u' ');
            // pdftotext gives the heading's three parts back as separate blocks.
            QVERIFY2(text.contains(u"みどり塾"_s) && text.contains(u"印刷日 2026/12/13"_s), qPrintable(text));
            QVERIFY(text.count(u"髙橋一郎"_s) >= 2);   // the heading and the first band's header
            QVERIFY(text.contains(u"まだ記録がありません"_s));
            // A count line with no number would read 回数 followed directly by 回; the no-record text
            // must stand in its place.
            QVERIFY(!QRegularExpression(u"回数\\s+回"_s).match(text).hasMatch());
        }
    }

    // An empty printer name means PDF output, fail makes the recording printer fail, and message
    // is text that the result's value or error must contain.
    void output_data()
    {
        QTest::addColumn<QString>("printerName");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer: PDF") << QString() << false << true << u"PDFファイルに保存しました"_s;
        QTest::newRow("PDF fails") << QString() << true << false << u"PDFファイルに保存できませんでした"_s;
        QTest::newRow("printer") << u"職員室"_s << false << true << u"プリンター「職員室」に印刷しました。"_s;
        QTest::newRow("printer fails") << u"職員室"_s << true << false << u"紙がありません。"_s;
    }
    void output()
    {
        QFETCH(QString, printerName);
        QFETCH(bool, fail);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QTemporaryDir dir;
        ReportSchool s;
        s.app.paths.dataFolder = dir.path() + u"/"_s;
        FakePrinter printer;
        printer.name = printerName;
        printer.fail = fail;
        const Result<QString> out = OutputPanelReport(s.app, printer, {});
        QCOMPARE(out.ok(), ok);
        QVERIFY2((ok ? out.value() : out.error()).contains(message), qPrintable(ok ? out.value() : out.error()));
        // A PDF goes to the data folder under a name built from date and time. With a printer
        // named, only Print is called and no path is recorded.
        const QString pdf = dir.path() + u"/成績グラフ_20261212_100000.pdf"_s;
        QCOMPARE(printer.calls, printerName.isEmpty() ? QStringList{pdf} : QStringList{u"Print"_s});
        if (printerName.isEmpty())
            QVERIFY((ok ? out.value() : out.error()).contains(pdf));
    }

    void pdfNameNeverOverwrites()
    {
        QTemporaryDir dir;
        ReportSchool s;
        s.app.paths.dataFolder = dir.path() + u"/"_s;
        const QDateTime now(QDate(2026, 12, 12), QTime(10, 0, 0));
        // The first name is the plain stamp. Once that file exists, the next call adds _2 rather
        // than replacing it.
        const QString first = PanelReportPdfPath(s.app, now);
        QCOMPARE(first, dir.path() + u"/成績グラフ_20261212_100000.pdf"_s);
        QFile f(first);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(PanelReportPdfPath(s.app, now), dir.path() + u"/成績グラフ_20261212_100000_2.pdf"_s);
    }
};

QTEST_MAIN(TestLevelChart)
#include "tst_level_chart.moc"
