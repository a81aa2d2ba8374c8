// How a run ends other than by its last answer: recording that fails or is kept on this PC, the pause,
// and the give-up button with its daily limit.
#include "drill_rig.h"

#include "drill/give_up_file.h"
#include "results/store/score_spool.h"

#include <QTemporaryDir>
#include <QTest>

class TestDrillRunEnd : public QObject {
    Q_OBJECT
private slots:
    // Failing the recording status makes the fifth answer's one attempt to record end the program
    // with 1. The failure text is the only message, and neither the waiting screen nor the results
    // screen appears.
    void failedRecordingEndsTheProgram()
    {
        DrillRig rig;
        rig.recordStatus = Status::Failure(u"成績累積データ.dat に書き込めません。"_s);
        rig.Start();
        // Five right answers finish the run, and that is what starts the recording.
        for (int i = 0; i < 5; ++i)
            rig.AnswerRight();
        QCOMPARE(rig.Records(), 1);
        QCOMPARE(rig.shell.endedWith, 1);
        QVERIFY(rig.app.programEnded);
        QCOMPARE(rig.shell.messages.size(), 1);
        QVERIFY(rig.shell.messages[0].text.contains(u"成績累積データ.dat に書き込めません。"_s));
        QVERIFY(!rig.calls.contains(u"showWaiting"_s));
        QVERIFY(!rig.calls.contains(u"showResults"_s));
    }

    void pauseEndsEvenIfTheCounterStands()
    {
        DrillRig rig;
        // A pause step of zero milliseconds keeps the pause's counter from ever moving, yet the
        // run must still end on the results screen and record once.
        rig.pauseStepMs = 0;
        rig.Start();
        for (int i = 0; i < 5; ++i)
            rig.AnswerRight();
        QCOMPARE(rig.calls.last(), u"showResults"_s);
        QCOMPARE(rig.Records(), 1);
    }

    void unwritableScoreFileEndsTheProgram()
    {
        DrillRig rig;
        // A data folder that does not exist makes the score file unwritable, so the program ends
        // with 1 under a single message titled for score recording.
        rig.app.paths.dataFolder = rig.dir.path() + u"/no such folder/"_s;
        rig.Start();
        for (int i = 0; i < 5; ++i)
            rig.AnswerRight();
        QCOMPARE(rig.shell.endedWith, 1);
        QCOMPARE(rig.shell.messages.size(), 1);
        QCOMPARE(rig.shell.messages[0].title, u"成績記録エラー"_s);
        QVERIFY(!rig.calls.contains(u"showResults"_s));
    }

    void runKeptOnThisPcGoesOnToResults()
    {
        // The shared data folder is away, but this PC can keep the run: the pupil is told and
        // sees the results as usual.
        DrillRig rig;
        QTemporaryDir programFolder;
        // A fresh temporary program folder gives this PC a writable place for the spool while the
        // data folder is missing.
        rig.app.paths.appFolder = programFolder.path() + u"/"_s;
        rig.app.paths.dataFolder = rig.dir.path() + u"/no such folder/"_s;
        rig.Start();
        for (int i = 0; i < 5; ++i)
            rig.AnswerRight();
        // An end code of -1 shows the shell was never told to end.
        QCOMPARE(rig.shell.endedWith, -1);
        QVERIFY(!rig.app.programEnded);
        QCOMPARE(rig.calls.last(), u"showResults"_s);
        QCOMPARE(rig.shell.messages.size(), 1);
        QVERIFY2(rig.shell.messages[0].text.contains(u"このパソコンに保存しました"_s), qPrintable(rig.shell.messages[0].text));
        // The run is kept as exactly one spooled record on this PC.
        QCOMPARE(SpooledRecordCount(rig.app), 1);
    }

    void giveUpButton_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        // An absent file and entries for earlier days both leave all five give-ups. Four entries
        // for today leave one, and five disable the button and drop the count from its caption. LF
        // line ends with no final line end still count two entries for today, leaving three.
        QTest::newRow("no file") << QByteArray() << u"ギブアップ（後5回）"_s << true;
        QTest::newRow("earlier days only") << QByteArray("#2026-12-11#\r\n#2025-12-12#\r\n#2026-11-12#\r\n")
                                           << u"ギブアップ（後5回）"_s << true;
        QTest::newRow("four today") << QByteArray("#2026-12-11#\r\n#2026-12-12#\r\n#2026-12-12#\r\n#2026-12-12#\r\n#2026-12-12#\r\n")
                                    << u"ギブアップ（後1回）"_s << true;
        QTest::newRow("five today") << QByteArray("#2026-12-12#\r\n#2026-12-12#\r\n#2026-12-12#\r\n#2026-12-12#\r\n#2026-12-12#\r\n")
                                    << u"ギブアップ"_s << false;
        QTest::newRow("LF line ends and no final line end") << QByteArray("#2026-12-12#\n#2026-12-12#")
                                                            << u"ギブアップ（後3回）"_s << true;
    }
    void giveUpButton()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        DrillRig rig;
        // An empty row writes no file at all, yet after Start the file must exist and be empty.
        if (!file.isEmpty())
            rig.WriteGiveUpFile(file);
        const DrillView& v = rig.Start().View();
        QCOMPARE(v.command2Caption, caption);
        QCOMPARE(v.command2Enabled, enabled);
        QVERIFY(QFile::exists(rig.GiveUpPath()));
        // Start never rewrites the file: its bytes stay exactly as written.
        QCOMPARE(rig.GiveUpFile(), file);
    }

    void fifthGiveUpThenNoMore()
    {
        // One entry for an earlier day and four for the rig's today, so one give-up remains.
        const QByteArray four = "#2026-12-11#\r\n#2026-12-12#\r\n#2026-12-12#\r\n#2026-12-12#\r\n#2026-12-12#\r\n";
        DrillRig rig;
        rig.WriteGiveUpFile(four);
        rig.Start();
        rig.Seconds(3);
        rig.run->GiveUpClick();
        QCOMPARE(rig.shell.messages.size(), 1);
        QCOMPARE(rig.shell.messages[0].text, u"ギブアップできるのはあと0回です"_s);
        // The click appends one CRLF-ended line for today; the 400 seconds that pass later still
        // bring no record.
        QCOMPARE(rig.GiveUpFile(), four + "#2026-12-12#\r\n");
        QCOMPARE(rig.calls.last(), u"showHubAfterGiveUp"_s);
        QCOMPARE(rig.Records(), 0);
        // A given-up run stops its tick timer.
        QVERIFY(!rig.run->View().tickEnabled);
        rig.Seconds(400);
        QCOMPARE(rig.Records(), 0);

        // The next run of the day.
        rig.calls.clear();
        // Starting again on the same rig reads five entries for today, so the button is disabled
        // and its caption has no count.
        const DrillView& v = rig.Start().View();
        QCOMPARE(v.command2Caption, u"ギブアップ"_s);
        QVERIFY(!v.command2Enabled);
        // A click anyway only shows the limit message: the file is unchanged and the run keeps
        // ticking.
        rig.run->GiveUpClick();
        QCOMPARE(rig.shell.messages.size(), 2);
        QCOMPARE(rig.shell.messages[1].text, u"本日5回ギブアップしたので、もうギブアップできません"_s);
        QCOMPARE(rig.GiveUpFile(), four + "#2026-12-12#\r\n");
        QVERIFY(!rig.calls.contains(u"showHubAfterGiveUp"_s));
        QVERIFY(rig.run->View().tickEnabled);  // the run goes on

        // The next day counts again.
        rig.clock.now = rig.clock.now.addDays(1);
        // A new rig sharing the data folder, with its clock one day on, counts none of the five
        // entries.
        DrillRig nextDay;
        nextDay.clock.now = rig.clock.now;
        nextDay.app.paths.dataFolder = rig.app.paths.dataFolder;
        QCOMPARE(nextDay.Start().View().command2Caption, u"ギブアップ（後5回）"_s);
    }

    void giveUpAppendsAfterAFileWithoutFinalLineEnd()
    {
        DrillRig rig;
        // A file without a final line end gets one added before the new entry, so the old entry
        // and today's each count once.
        rig.WriteGiveUpFile("#2026-12-10#");
        rig.Start();
        rig.run->GiveUpClick();
        QCOMPARE(rig.GiveUpFile(), QByteArray("#2026-12-10#\r\n#2026-12-12#\r\n"));
        QCOMPARE(CountGiveUpsOn(rig.GiveUpPath(), QDate(2026, 12, 12)).value(), 1);
        QCOMPARE(CountGiveUpsOn(rig.GiveUpPath(), QDate(2026, 12, 10)).value(), 1);
    }

    void noGiveUpOnceTheRunIsBeingRecorded()
    {
        DrillRig rig;
        rig.Start();
        for (int i = 0; i < 4; ++i)
            rig.AnswerRight();
        // The hook clears itself before clicking, so the give-up click is made just once, while
        // the fifth answer is being recorded.
        rig.onEvents = [&] { rig.onEvents = nullptr; rig.run->GiveUpClick(); };
        rig.AnswerRight();
        QCOMPARE(rig.Records(), 1);
        // That late click writes nothing, shows no message and does not leave for the hub.
        QCOMPARE(rig.GiveUpFile(), QByteArray());
        QVERIFY(!rig.calls.contains(u"showHubAfterGiveUp"_s));
        QVERIFY(rig.shell.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDrillRunEnd)
#include "tst_drill_run_end.moc"
