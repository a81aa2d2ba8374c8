// `ketawaza --worksheet ...` and `ketawaza --report ...`: the arguments, and the real program run on
// a data tree without a display.
#include "printing/print_command.h"
#include "printing/pdf_tools.h"
#include "printing/report_school.h"

#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// One PrintSchool serves every slot. initTestCase builds it once with two December runs of pupil
// 21 and copies the built program beside its data, so every process test after it depends on that
// step having passed. All output files are written into the same tree root.
class TestPrintCommand : public QObject {
    Q_OBJECT

    PrintSchool school_;

    // exitCode stays -1 when the process timed out or did not exit normally, so a hung or crashed
    // run fails any comparison against 0, 1 or 2; out and err stay empty after a time-out.
    struct Run {
        int exitCode = -1;
        QString out, err;
    };

    // The built program, copied into the fixture's program folder (it finds its data from there),
    // started with no display and no platform named: it must find its own way to fonts.
    Run Start(const QStringList& args)
    {
        QProcess p;
        // A copy of the system environment with DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM
        // removed names neither a display server nor a platform plugin, which is the case the
        // print command has to cope with on its own.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.remove(u"QT_QPA_PLATFORM"_s);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(school_.tree.root());
        p.start(school_.tree.programFolder() + u"/ketawaza"_s, args);
        Run r;
        // After 60 seconds the child is killed and waited on, so it does not outlive the test; the
        // Run then goes back with its defaults.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        // A crash gives -1 rather than whatever exitCode() holds after an abnormal exit.
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private slots:
    void initTestCase()
    {
        // Pupil 21 has one run at level 1 and one at level 2 in December 2026; reportOfAPupil
        // relies on both levels appearing on the single page.
        QVERIFY(school_.Build({PrintSchool::Run(21, 1, 30, QDate(2026, 12, 3)),
                               PrintSchool::Run(21, 2, 45, QDate(2026, 12, 4))}));
        // If KETAWAZA_BINARY_DIR is unset the path becomes "/ketawaza", and the check below
        // reports it as not built.
        const QString built = qEnvironmentVariable("KETAWAZA_BINARY_DIR") + u"/ketawaza"_s;
        QVERIFY2(QFile::exists(built), qPrintable(built + u" is not built"_s));
        // QFile::copy does not overwrite an existing file, so this succeeds only because
        // initTestCase runs once, into a fresh tree.
        QVERIFY(QFile::copy(built, school_.tree.programFolder() + u"/ketawaza"_s));
    }

    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        // Fields are joined by single spaces, and an empty group leaves two spaces side by side.
        // For example, "W 1 10 0  0 - a.pdf" reads as level 1, count 10, pupil 0, no group, aim
        // off, no seed ("-"), output a.pdf.
        QTest::addColumn<QString>("summary");   // kind level count pupil group aim seed output
        QTest::newRow("plain sheet") << QStringList{u"--worksheet"_s, u"--level"_s, u"1"_s, u"--count"_s, u"10"_s, u"a.pdf"_s}
                                     << true << u"W 1 10 0  0 - a.pdf"_s;
        QTest::newRow("group, aim, seed")
            << QStringList{u"--worksheet"_s, u"--level"_s, u"2"_s, u"--count"_s, u"30"_s, u"--group"_s, u"小５"_s,
                           u"--aim"_s, u"--seed"_s, u"123"_s, u"b.pdf"_s}
            << true << u"W 2 30 0 小５ 1 123 b.pdf"_s;
        // Report summaries carry only month, pupil, group and output: "R 2026-12 21  r.pdf" is
        // pupil 21 with an empty group.
        QTest::newRow("report of a pupil") << QStringList{u"--report"_s, u"2026-12"_s, u"--pupil"_s, u"21"_s, u"r.pdf"_s}
                                           << true << u"R 2026-12 21  r.pdf"_s;
        QTest::newRow("report of everyone") << QStringList{u"--report"_s, u"2026-11"_s, u"r.pdf"_s} << true
                                            << u"R 2026-11 0  r.pdf"_s;
        // Only 10, 20 and 30 are accepted as counts (see the message in refusals_data), so 15 is
        // refused at parse time.
        QTest::newRow("15 problems") << QStringList{u"--worksheet"_s, u"--level"_s, u"1"_s, u"--count"_s, u"15"_s, u"a.pdf"_s}
                                     << false << QString();
        QTest::newRow("no count") << QStringList{u"--worksheet"_s, u"--level"_s, u"1"_s, u"a.pdf"_s} << false << QString();
        QTest::newRow("no output") << QStringList{u"--worksheet"_s, u"--level"_s, u"1"_s, u"--count"_s, u"10"_s} << false
                                   << QString();
        QTest::newRow("pupil and group") << QStringList{u"--report"_s, u"2026-12"_s, u"--pupil"_s, u"3"_s, u"--group"_s,
                                                        u"小５"_s, u"r.pdf"_s}
                                         << false << QString();
        QTest::newRow("no month") << QStringList{u"--report"_s, u"--pupil"_s, u"3"_s, u"r.pdf"_s} << false << QString();
        QTest::newRow("bad seed") << QStringList{u"--worksheet"_s, u"--level"_s, u"1"_s, u"--count"_s, u"10"_s, u"--seed"_s,
                                                 u"x1"_s, u"a.pdf"_s}
                                  << false << QString();
        QTest::newRow("aim on a report") << QStringList{u"--report"_s, u"2026-12"_s, u"--aim"_s, u"r.pdf"_s} << false
                                         << QString();
    }
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        QFETCH(QString, summary);
        // Every row, valid or not, must first be recognised as a print command, so malformed print
        // arguments are answered with usage text rather than treated as other arguments.
        QVERIFY(IsPrintCommand(args));
        const Result<PrintCommand> c = ParsePrintCommand(args);
        QCOMPARE(c.ok(), ok);
        if (!ok) {
            QVERIFY(c.error().contains(u"使い方"_s));
            return;
        }
        const PrintCommand& v = c.value();
        // The last two placeholders are filled by one multi-argument arg() call, so the seed text
        // and output path are substituted together and not rescanned for markers. A missing seed
        // prints as "-".
        const QString got = v.kind == PrintCommand::Kind::Worksheet
            ? u"W %1 %2 %3 %4 %5 %6 %7"_s.arg(v.worksheet.level).arg(v.worksheet.count).arg(v.worksheet.audience.pupil)
                  .arg(v.worksheet.audience.group).arg(v.worksheet.aim ? 1 : 0)
                  .arg(v.seed ? QString::number(*v.seed) : u"-"_s, v.output)
            : u"R %1 %2 %3 %4"_s.arg(v.month.toString(u"yyyy-MM"_s)).arg(v.audience.pupil).arg(v.audience.group, v.output);
        QCOMPARE(got, summary);
    }

    void otherArgumentsStartTheProgram()
    {
        QVERIFY(!IsPrintCommand({}));
        QVERIFY(!IsPrintCommand({u"--export-csv"_s, u"x.csv"_s}));
    }

    void sheetsOfAGroup()
    {
        const QString out = school_.tree.root() + u"/sheets.pdf"_s;
        // Group 小５ holds two pupils. The checks below expect both seed 77 and seed 78 in the text,
        // one for each pupil.
        const Run r = Start({u"--worksheet"_s, u"--level"_s, u"2"_s, u"--count"_s, u"30"_s, u"--group"_s, u"小５"_s,
                             u"--aim"_s, u"--seed"_s, u"77"_s, out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(out));
        // Two pupils of 小５, each with three sheet pages and three key pages.
        QCOMPARE(PdfPages(out), 12);
        const QString text = PdfText(out);
        QVERIFY(text.contains(u"髙橋 一郎"_s));
        QVERIFY(text.contains(u"佐藤 花子"_s));
        QVERIFY(!text.contains(u"鈴木 次郎"_s));
        QVERIFY(HasText(text, u"シード 77"_s));
        QVERIFY(HasText(text, u"シード 78"_s));
        // "(30) " shows that the numbering reaches the thirtieth problem.
        QVERIFY(HasText(text, u"(30) "_s));
    }

    void reportOfAPupil()
    {
        const QString out = school_.tree.root() + u"/report.pdf"_s;
        const Run r = Start({u"--report"_s, u"2026-12"_s, u"--pupil"_s, u"21"_s, out});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(PdfPages(out), 1);
        const QString text = PdfText(out);
        QVERIFY(text.contains(u"髙橋 一郎 さん"_s));
        QVERIFY(text.contains(u"レベル１"_s));
        QVERIFY(text.contains(u"レベル２"_s));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // These rows carry no output path, and refusals() appends one. The rows expect exit code 1
        // for an unknown pupil or level and exit code 2 for a count outside 10, 20 and 30.
        QTest::newRow("unknown pupil") << QStringList{u"--report"_s, u"2026-12"_s, u"--pupil"_s, u"99"_s} << 1
                                       << u"番号 99 の生徒は名簿にいません。"_s;
        QTest::newRow("no such level") << QStringList{u"--worksheet"_s, u"--level"_s, u"7"_s, u"--count"_s, u"10"_s} << 1
                                       << u"レベル 7 はありません。"_s;
        QTest::newRow("20 or 30, not 25") << QStringList{u"--worksheet"_s, u"--level"_s, u"1"_s, u"--count"_s, u"25"_s}
                                          << 2 << u"問題の数は 10、20、30 のどれかにしてください。"_s;
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const QString out = school_.tree.root() + u"/refused.pdf"_s;
        const Run r = Start(args << out);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // A refusal must leave no file behind, not even an empty or partial one.
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_MAIN(TestPrintCommand)
#include "tst_print_command.moc"
