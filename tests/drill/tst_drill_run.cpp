/*
 * Tests the drill screen logic through DrillRig, which runs a DrillRun with a fake clock, scripted
 * random draws, recorded sounds and hooks that log where the run went. Each slot builds a rig and
 * calls Start, then drives the run with typed keys, answers and one-second ticks. It checks the
 * DrillView fields, the AppState counters, the hook call order and the score file. Setting
 * onEvents runs code at the points where the run lets events through, so ticks or keys can arrive
 * in the middle of handling an answer or finishing the run.
 */
#include "drill_rig.h"

#include <QTest>

namespace {

// Int(R * 90 + 10) gives two-digit factors 10 to 99, and Int(R * 4) gives 0 to 3 decimal places.
// TwoDigit(47) is 37.5 / 90; times 90 plus 10 that is 47.5, which Int cuts to 47.
double TwoDigit(int v) { return DrawFor(v, 90, 10); }
double Places(int v) { return DrawFor(v, 4, 0); }

// Red countdown cells 30..39 as a string, "1" lit.
QString RedCells(const DrillView& v)
{
    // The cells are read as a row of 1s and 0s, so a whole state can be compared in one check.
    QString s;
    for (int i = 30; i <= 39; ++i)
        s += v.cellVisible[i] ? u'1' : u'0';
    return s;
}

bool GreenAndOliveLit(const DrillView& v)
{
    for (int i = 10; i <= 29; ++i)
        if (!v.cellVisible[i])
            return false;
    return true;
}

bool SolutionShown(const DrillView& v)
{
    // The solution counts as shown only when every part of it is visible, and as hidden only when
    // none is. A half-drawn solution fails both checks.
    return v.label2Visible && v.picture1Visible && v.picture3Visible && v.picture4Visible && v.label3Visible
        && v.partialProductsVisible && v.shape2Visible;
}

bool SolutionHidden(const DrillView& v)
{
    return !v.label2Visible && !v.picture1Visible && !v.picture3Visible && !v.picture4Visible && !v.label3Visible
        && !v.partialProductsVisible && !v.shape2Visible;
}

} // namespace

class TestDrillRun : public QObject {
    Q_OBJECT
private slots:
    void statusStrip()
    {
        DrillRig rig(40, 60, 2);
        rig.app.programTitle = u"ケタワザ筆算ドリル上級編"_s;  // more than nine characters
        rig.app.schoolName = u"本校"_s;
        rig.app.stats.At(12, 1).todayCount = 2;
        rig.app.stats.At(12, 2).todayCount = 3;
        rig.app.stats.At(12, 15).todayCount = 1;
        rig.app.stats.At(12, 16).todayCount = 7;  // beyond the levels counted
        rig.app.stats.At(11, 2).todayCount = 9;   // another pupil
        // The login time lies 300 s before the clock, and 125 s more makes 425 s, which shows as 7
        // whole minutes in sLabel13Text.
        rig.clock.Advance(125);                   // 7 minutes 5 seconds since the name was chosen
        const DrillView& v = rig.Start(3000).View();
        QCOMPARE(rig.calls.value(0), u"unloadHubAndWaiting"_s);
        // The time limit is the five problems times the 60 s pass time, 300 s. The scale is the
        // 3000-wide track over 300 s, 10 per second, so the target 40 s draws 400 wide and the
        // pass time 60 s draws 600.
        QCOMPARE(rig.app.timeLimit, std::int64_t{300});
        QCOMPARE(rig.app.barScale, 10.0);
        QCOMPARE(v.sShape2Width, 0.0);
        QCOMPARE(v.sShape3Width, 400.0);
        QCOMPARE(v.sShape4Width, 600.0);
        QCOMPARE(v.sLabel10Text, u"0"_s);
        QCOMPARE(v.sLabel2Text, rig.app.programTitle);
        QCOMPARE(v.sLabel2PointSize, 14.0);
        QCOMPARE(v.sLabel7Text, u"山田 花子"_s);
        QCOMPARE(v.sLabel8Text, u"レベル２"_s);
        QCOMPARE(v.sLabel14Text, u"本校"_s);
        QCOMPARE(v.sLabel13Text, u"7"_s);
        // Today's runs for pupil 12 on levels 1, 2 and 15 add up to 2 + 3 + 1 = 6. Level 16 and
        // pupil 11 are left out.
        QCOMPARE(rig.app.todayRunsAllLevels, 6);
        QCOMPARE(v.sLabel12Text, u"7"_s);
        QCOMPARE(v.sLabel11Text, u"4"_s);
        QCOMPARE(v.sLabel9Text, u"5"_s);
        QCOMPARE(rig.app.problemsPerRun, 5);
        QVERIFY(v.tickEnabled);
        QCOMPARE(rig.app.drillStartTime, float(rig.clock.SecondsSinceMidnight()));
        QCOMPARE(rig.run->CurrentProblem().problemKind, 2);

        DrillRig shortTitle;
        QCOMPARE(shortTitle.Start().View().sLabel2PointSize, 16.8);
    }

    void firstProblemShowsOnlyTheFactors()
    {
        DrillRig rig;
        // The draws go in this order: multiplicand, multiplier, multiplicand places, multiplier
        // places.
        rig.random.script = {TwoDigit(47), TwoDigit(34), Places(0), Places(2)};
        const DrillView& v = rig.Start().View();
        QCOMPARE(v.label1Text[0], u"47"_s);
        QCOMPARE(v.label1Text[1], u"034"_s);
        QCOMPARE(v.label1Text[2], u"188"_s);
        // The partial products are 47 x 4 = 188 and 47 x 3 = 141. The multiplier is shown with its
        // leading zero.
        QCOMPARE(v.label1Text[3], u"141"_s);
        QCOMPARE(v.label2Text, u"1598"_s);  // 47 x 0.34 = 15.98
        QVERIFY(SolutionHidden(v));
        QCOMPARE(v.shape3Visible, (std::array<bool, 4>{false, false, false, false}));
        QCOMPARE(v.shape4Visible, (std::array<bool, 4>{false, false, true, false}));
        QCOMPARE(v.shape5Visible, (std::array<bool, 7>{false, false, true, false, false, false, false}));
        QCOMPARE(v.label5Visible, (std::array<bool, 3>{false, true, true}));
        QCOMPARE(v.label5Text[1], u"2こ"_s);
        QCOMPARE(v.label5Text[2], u"0+2=2こ"_s);
        QCOMPARE(v.inputText, QString());
        QVERIFY(GreenAndOliveLit(v));
        QCOMPARE(RedCells(v), u"1111111111"_s);
    }

    void fiveRightAnswersFinishTheRun()
    {
        DrillRig rig;
        const DrillView& v = rig.Start().View();
        QStringList remaining;
        for (int i = 0; i < 5; ++i) {
            // Seven seconds for each of five answers makes the 35 s that gets recorded.
            // sLabel9Text counts the problems left.
            rig.Seconds(7);
            rig.AnswerRight();
            remaining << v.sLabel9Text;
        }
        QCOMPARE(remaining, (QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s, u"0"_s}));
        QCOMPARE(rig.Played(u"seikai.wav"_s), 5);
        QCOMPARE(rig.Played(u"machigai.wav"_s), 0);
        QCOMPARE(rig.app.correctCount, 5);
        QCOMPARE(rig.app.runFinished, 1);
        QCOMPARE(rig.app.runFinishing, 1);
        QCOMPARE(rig.app.timeUp, 0);
        QCOMPARE(rig.recordedSeconds, QList<int>{35});
        QCOMPARE(rig.app.seconds, 35);
        QCOMPARE(rig.ScoreRecords(), (QList<QList<int>>{{12, 1, 35}}));
        // Each finished run records once, then shows the waiting form, then the results.
        QCOMPARE(rig.calls, (QStringList{u"unloadHubAndWaiting"_s, u"record 1"_s, u"showWaiting"_s, u"showResults"_s}));
        QVERIFY(v.overlayVisible);
        QVERIFY(v.lblsss1Visible);
        QVERIFY(!v.lblsss2Visible);
        QVERIFY(!v.tickEnabled);
        QVERIFY(!v.command2Enabled);
        // About one second of the millisecond counter between the waiting form and the results.
        QVERIFY2(rig.resultsAtMs - rig.waitingAtMs >= 1000 && rig.resultsAtMs - rig.waitingAtMs < 1020,
                 qPrintable(QString::number(rig.resultsAtMs - rig.waitingAtMs)));
        QCOMPARE(rig.app.answerBusy, 0);

        // Nothing moves any more.
        rig.Answer(u"1"_s);
        // After the run ends, further keys and 400 more ticks add no record, no correct answer and
        // no time-up.
        rig.Seconds(400);
        QCOMPARE(rig.Records(), 1);
        QCOMPARE(rig.app.correctCount, 5);
        QCOMPARE(rig.app.timeUp, 0);
    }

    void wrongAnswerShowsTheSolutionUntilTwoPlusPresses()
    {
        DrillRig rig;
        rig.random.script = {TwoDigit(25), TwoDigit(44), Places(1), Places(1)};
        const DrillView& v = rig.Start().View();
        rig.Seconds(5);
        const float startBefore = rig.app.drillStartTime;
        bool solutionPaintedBeforeSound = false;
        // Checks that the solution is painted and events are let through before the wrong-answer
        // sound starts.
        rig.onEvents = [&] { solutionPaintedBeforeSound = SolutionShown(v) && rig.audio.played.isEmpty(); };
        rig.Answer(u"1.100"_s);
        rig.onEvents = nullptr;
        QVERIFY(solutionPaintedBeforeSound);
        QCOMPARE(rig.Played(u"machigai.wav"_s), 1);
        QCOMPARE(rig.app.answerVerdict, 2);
        QCOMPARE(rig.app.plusKeyState, 1);
        QCOMPARE(rig.app.answerBusy, 0);
        // A wrong answer moves the start 60 s earlier. After 6 real seconds the elapsed label
        // reads 6 + 60 = 66.
        QCOMPARE(rig.app.drillStartTime, startBefore - 60.0f);
        QVERIFY(SolutionShown(v));
        QCOMPARE(v.inputText, u"1.100"_s);
        QCOMPARE(v.sLabel9Text, u"5"_s);
        rig.Seconds(1);
        QCOMPARE(v.sLabel10Text, u"66"_s);

        // "+", "1", "+" are not two consecutive presses.
        rig.Type(u"+1+"_s);
        // plusKeyState is 1 while the solution shows, 2 right after a "+", and back to 1 after any
        // other key. A second "+" in a row returns it to 0.
        QCOMPARE(rig.app.plusKeyState, 2);
        QVERIFY(SolutionShown(v));
        QCOMPARE(rig.run->CurrentProblem().multiplicandDigits, 25);
        QCOMPARE(v.inputText, u"1.100"_s);  // nothing typed meanwhile

        rig.Type(u"+"_s);
        QCOMPARE(rig.app.plusKeyState, 0);
        QVERIFY(SolutionHidden(v));
        QCOMPARE(v.inputText, QString());
        QCOMPARE(rig.run->TypedAnswer(), QString());
        // The new problem comes from the rig's fallback draw 0.37, which gives 43.
        QCOMPARE(rig.run->CurrentProblem().multiplicandDigits, 43);  // a new problem
        QCOMPARE(rig.app.correctCount, 0);
        rig.Type(u"5"_s);
        QCOMPARE(v.inputText, u"5"_s);
    }

    void typing_data()
    {
        QTest::addColumn<QString>("keys");  // "\b" is backspace
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("warnings");
        // Digits and * , - . / are accepted. The answer holds at most twelve characters.
        QTest::newRow("accepted characters") << u"*,-./0"_s << u"*,-./0"_s << 0;
        QTest::newRow("plus, letters and enter ignored") << u"1+a\r2"_s << u"12"_s << 0;
        QTest::newRow("backspace") << u"12\b3"_s << u"13"_s << 0;
        QTest::newRow("backspace on nothing") << u"\b\b7"_s << u"7"_s << 0;
        QTest::newRow("twelfth character accepted") << u"123456789012"_s << u"123456789012"_s << 0;
        QTest::newRow("thirteenth refused") << u"1234567890123"_s << u"123456789012"_s << 1;
        // Once twelve characters are typed, each further key warns, even keys that would be
        // ignored anyway, such as a letter or "+".
        QTest::newRow("any key at the limit warns") << u"123456789012a+"_s << u"123456789012"_s << 2;
        // The refused thirteenth key warns once, then backspace removes the twelfth character and
        // "4" takes its place.
        QTest::newRow("backspace at the limit") << u"1234567890123\b4"_s << u"123456789014"_s << 1;
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(int, warnings);
        DrillRig rig;
        const DrillView& v = rig.Start().View();
        rig.Type(keys);
        QCOMPARE(v.inputText, shown);
        QCOMPARE(rig.run->TypedAnswer(), shown);
        QCOMPARE(rig.Played(u"警告1.wav"_s), warnings);
    }

    void upArrowClearsEvenDuringTheSolution()
    {
        DrillRig rig;
        const DrillView& v = rig.Start().View();
        rig.Type(u"123"_s);
        rig.run->KeyDown(kKeyUp);
        QCOMPARE(v.inputText, QString());
        rig.Answer(u"9"_s);
        QVERIFY(SolutionShown(v));
        QCOMPARE(v.inputText, u"9"_s);
        rig.run->KeyDown(kKeyUp);
        QCOMPARE(v.inputText, QString());
        // The up arrow empties the typed answer but leaves the solution on screen and the "+"
        // count unchanged.
        QCOMPARE(rig.run->TypedAnswer(), QString());
        QVERIFY(SolutionShown(v));
        QCOMPARE(rig.app.plusKeyState, 1);
        rig.run->KeyDown(40);  // down arrow does nothing
        QCOMPARE(rig.app.plusKeyState, 1);
    }

    void answers_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("d");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        // 2.5 x 4.4 = 11.00
        QTest::newRow("11.00") << 25 << 44 << 1 << 1 << u"11.00"_s << true;
        QTest::newRow("11.0") << 25 << 44 << 1 << 1 << u"11.0"_s << true;
        QTest::newRow("11") << 25 << 44 << 1 << 1 << u"11"_s << true;
        QTest::newRow("011") << 25 << 44 << 1 << 1 << u"011"_s << true;
        QTest::newRow("trailing point") << 25 << 44 << 1 << 1 << u"11."_s << true;
        QTest::newRow("1.100") << 25 << 44 << 1 << 1 << u"1.100"_s << false;
        QTest::newRow("comma ends the number") << 25 << 44 << 1 << 1 << u"11,5"_s << true;
        QTest::newRow("empty") << 25 << 44 << 1 << 1 << QString() << false;
        // 0.047 x 3.4 = 0.1598
        QTest::newRow(".1598") << 47 << 34 << 3 << 1 << u".1598"_s << true;
        QTest::newRow("minus after the number") << 47 << 34 << 3 << 1 << u"0.1598-"_s << true;
        QTest::newRow("negative") << 47 << 34 << 3 << 1 << u"-0.1598"_s << false;
        // Without the point, "01598" reads as 1598, not 0.1598.
        QTest::newRow("digits without the point") << 47 << 34 << 3 << 1 << u"01598"_s << false;
        // 0.47 x 3.4 = 1.598
        QTest::newRow("1,598 reads as 1") << 47 << 34 << 2 << 1 << u"1,598"_s << false;
        QTest::newRow("1.598") << 47 << 34 << 2 << 1 << u"1.598"_s << true;
        // 0.999 x 0.099 = 0.098901 (three-digit kind on level 2 is drawn the same way)
        QTest::newRow("six places") << 99 << 99 << 3 << 3 << u"0.009801"_s << true;
    }
    void answers()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, d);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        DrillRig rig;
        rig.random.script = {TwoDigit(a), TwoDigit(b), Places(c), Places(d)};
        rig.Start();
        QCOMPARE(rig.run->CurrentProblem().multiplicandDigits, a);
        const float start = rig.app.drillStartTime;
        rig.Answer(typed);
        QCOMPARE(rig.app.correctCount, right ? 1 : 0);
        QCOMPARE(rig.app.plusKeyState, right ? 0 : 1);
        // A right answer leaves the start time alone, and a wrong one moves it back 60 s.
        QCOMPARE(rig.app.drillStartTime, right ? start : start - 60.0f);
        QCOMPARE(rig.Played(u"seikai.wav"_s), right ? 1 : 0);
        QCOMPARE(rig.Played(u"machigai.wav"_s), right ? 0 : 1);
    }

    // Five times a huge 最低Time once wrapped around 32 bits and ended every run at its first tick.
    void aHugeLowestPassTimeDoesNotWrapTheTimeLimit()
    {
        DrillRig rig(40, 500000000);
        const DrillView& v = rig.Start(3000).View();
        // 5 x 500000000 does not fit in 32 bits. It is held as a 64-bit limit, which keeps the bar
        // scale positive, so two ticks later the run is still going.
        QCOMPARE(rig.app.timeLimit, std::int64_t{2500000000});
        QVERIFY(rig.app.barScale > 0.0);
        rig.Seconds(2);
        QCOMPARE(rig.app.elapsedSeconds, 2);
        QCOMPARE(rig.app.timeUp, 0);
        QCOMPARE(rig.Records(), 0);
        QVERIFY(v.tickEnabled);
    }

    void timeUpAfterThreeWrongAnswers()
    {
        DrillRig rig(40, 60);
        const DrillView& v = rig.Start(3000).View();
        QCOMPARE(rig.app.timeLimit, std::int64_t{300});
        for (int i = 0; i < 3; ++i) {
            // Three 10 s stretches give 30 real seconds, and each wrong answer adds 60 s.
            rig.Seconds(10);
            rig.AnswerWrong();
            rig.Type(u"++"_s);
        }
        rig.Seconds(89);  // 119 seconds of real time
        // The elapsed time is 119 real seconds plus 3 x 60 penalty, 299 s, which draws the bar 299
        // x 10 = 2990 wide.
        QCOMPARE(rig.app.elapsedSeconds, 299);
        QCOMPARE(rig.app.timeUp, 0);
        QCOMPARE(v.sShape2Width, 2990.0);
        QCOMPARE(rig.Records(), 0);
        rig.Seconds(1);
        QCOMPARE(rig.app.elapsedSeconds, 300);
        QCOMPARE(rig.app.timeUp, 1);
        QCOMPARE(v.sShape2Width, 3000.0);
        // A run that times out is recorded as 99999 seconds, not as its elapsed time.
        QCOMPARE(rig.recordedSeconds, QList<int>{99999});
        QCOMPARE(rig.app.seconds, 99999);
        QCOMPARE(rig.ScoreRecords(), (QList<QList<int>>{{12, 1, 99999}}));
        QVERIFY(v.overlayVisible);
        QVERIFY(v.lblsss2Visible);
        QVERIFY(!v.lblsss1Visible);
        QVERIFY(!v.tickEnabled);
        QCOMPARE(rig.calls.mid(1), (QStringList{u"record 1"_s, u"showWaiting"_s, u"showResults"_s}));
        // Keys do nothing after the time is up.
        rig.AnswerRight();
        // After time-up a right answer is not counted.
        QCOMPARE(rig.app.correctCount, 0);
    }

    void timeUpWaitsForTheAnswerBeingHandled()
    {
        DrillRig rig(40, 60);
        const DrillView& v = rig.Start(3000).View();
        rig.Seconds(299);
        // The tick that reaches the limit comes while the wrong answer is being handled.
        rig.onEvents = [&] { rig.onEvents = nullptr; rig.Seconds(1); };
        rig.AnswerWrong();
        // The tick that arrives during the answer moves the clock and the bar to the limit, but
        // time-up waits until the answer is done. The next tick then records it.
        QCOMPARE(rig.app.elapsedSeconds, 300);
        QCOMPARE(rig.app.timeUp, 0);
        QCOMPARE(v.sShape2Width, 3000.0);
        QCOMPARE(rig.Records(), 0);
        rig.Seconds(1);
        QCOMPARE(rig.app.timeUp, 1);
        QCOMPARE(rig.recordedSeconds, QList<int>{99999});
    }

    void lastRightAnswerAndTimeUpTogetherGiveOneRecord()
    {
        DrillRig rig(40, 60);
        rig.Start(3000);
        for (int i = 0; i < 4; ++i)
            rig.AnswerRight();
        rig.Seconds(299);
        // The time-up tick arrives while the run is already being finished.
        rig.onEvents = [&] {
            rig.onEvents = nullptr;
            rig.clock.Advance(1.0);
            rig.run->Tick();
            rig.run->FinishDrillRun();
        };
        rig.clock.Advance(0.4);
        rig.AnswerRight();
        QCOMPARE(rig.Records(), 1);
        QCOMPARE(rig.ScoreRecords().size(), 1);
        QCOMPARE(rig.app.timeUp, 0);
        QCOMPARE(rig.app.runFinished, 1);
        QCOMPARE(rig.calls.count(u"showResults"_s), 1);
    }

    void rightAnswerDuringTimeUpIsIgnored()
    {
        DrillRig rig(40, 60);
        rig.Start(3000);
        for (int i = 0; i < 4; ++i)
            rig.AnswerRight();
        rig.Seconds(299);
        rig.Type(rig.RightAnswerText());
        // The space arrives once the time-up tick has started to finish the run (its second
        // chance for events; at the first one the answer would still have been in time).
        int eventRuns = 0;
        // The completed answer is already typed. Its space arrives at the second point where the
        // time-up tick lets events through.
        rig.onEvents = [&] {
            if (++eventRuns == 2)
                rig.Type(u" "_s);
        };
        rig.Seconds(1);
        QVERIFY(eventRuns >= 2);
        QCOMPARE(rig.app.timeUp, 1);
        // The late answer is not counted: the run records a time-up, not a finished run.
        QCOMPARE(rig.app.correctCount, 4);
        QCOMPARE(rig.recordedSeconds, QList<int>{99999});
        QCOMPARE(rig.calls.count(u"showResults"_s), 1);
    }

    void countdownCells_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("red");
        // Going by these rows, the ten red cells cover the ten seconds before the lower of the
        // target and the pass time. One cell goes dark each second, e.g. 32 s against 40 leaves
        // eight lit, and 50 s against 55 leaves five.
        QTest::newRow("30 s, target 40") << 40 << 60 << 30 << u"1111111111"_s;
        QTest::newRow("31 s, target 40") << 40 << 60 << 31 << u"0111111111"_s;
        QTest::newRow("32 s, target 40") << 40 << 60 << 32 << u"0011111111"_s;
        QTest::newRow("39 s, target 40") << 40 << 60 << 39 << u"0000000001"_s;
        QTest::newRow("40 s, target 40") << 40 << 60 << 40 << u"0000000000"_s;
        QTest::newRow("70 s, target 40") << 40 << 60 << 70 << u"0000000000"_s;
        QTest::newRow("45 s, pass time 55") << 100 << 55 << 45 << u"1111111111"_s;
        QTest::newRow("46 s, pass time 55") << 100 << 55 << 46 << u"0111111111"_s;
        QTest::newRow("50 s, pass time 55") << 100 << 55 << 50 << u"0000011111"_s;
        QTest::newRow("55 s, pass time 55") << 100 << 55 << 55 << u"0000000000"_s;
    }
    void countdownCells()
    {
        QFETCH(int, target);
        QFETCH(int, lowest);
        QFETCH(int, seconds);
        QFETCH(QString, red);
        DrillRig rig(target, lowest);
        const DrillView& v = rig.Start().View();
        rig.Seconds(seconds);
        QCOMPARE(rig.app.elapsedSeconds, seconds);
        QCOMPARE(RedCells(v), red);
        QVERIFY(GreenAndOliveLit(v));
    }

    void wrongAnswerAt38SecondsLeavesTwoCellsLit()
    {
        DrillRig rig(40, 60);
        const DrillView& v = rig.Start().View();
        rig.Seconds(38);
        QCOMPARE(RedCells(v), u"0000000011"_s);
        rig.clock.Advance(0.3);
        rig.AnswerWrong();
        rig.Seconds(1);
        // 38.3 s plus the next second is 39 s, and with the 60 s penalty the label shows 99.
        QCOMPARE(v.sLabel10Text, u"99"_s);
        rig.Type(u"++"_s);
        rig.Seconds(150);
        // After the wrong answer the red cells stay as they were at 38 s, even 150 s later.
        QCOMPARE(RedCells(v), u"0000000011"_s);
        QVERIFY(GreenAndOliveLit(v));
    }

    void runAcrossMidnight()
    {
        DrillRig rig(40, 60);
        rig.clock.now = QDateTime(QDate(2026, 12, 12), QTime(23, 59, 50));
        rig.app.loginTime = 23 * 3600 + 58 * 60;  // 23:58:00
        const DrillView& v = rig.Start().View();
        // Login at 23:58:00 and the clock at 23:59:50 are 110 s apart, which shows as 1 minute.
        QCOMPARE(v.sLabel13Text, u"1"_s);
        rig.Seconds(15);
        QCOMPARE(rig.app.elapsedSeconds, 15);
        QCOMPARE(v.sLabel10Text, u"15"_s);
        QCOMPARE(v.sShape2Width, 15 * rig.app.barScale);
        rig.run->MinutesTick();
        // The next minute tick, at 00:00:05, counts 125 s across midnight and shows 2.
        QCOMPARE(v.sLabel13Text, u"2"_s);
        rig.AnswerWrong();
        rig.Type(u"++"_s);
        for (int i = 0; i < 5; ++i) {
            rig.Seconds(2);
            rig.AnswerRight();
        }
        // The run takes 15 + 5 x 2 = 25 real seconds plus one 60 s penalty, so it records 85 s.
        QCOMPARE(rig.recordedSeconds, QList<int>{85});
        QCOMPARE(rig.ScoreRecords(), (QList<QList<int>>{{12, 1, 85}}));
        QCOMPARE(rig.app.timeUp, 0);
    }

    void tickRightAfterTheStart()
    {
        // 36000.003 s is held as the single-precision 36000.0039 s: the start lies after the clock.
        DrillRig rig(40, 60);
        rig.clock.now = QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0, 3));
        rig.Start();
        QVERIFY(double(rig.app.drillStartTime) > rig.clock.SecondsSinceMidnight());
        rig.run->Tick();
        // A start that lies just after the clock reads as 0 elapsed seconds and does not trigger
        // time-up.
        QCOMPARE(rig.app.elapsedSeconds, 0);
        QCOMPARE(rig.app.timeUp, 0);
        QCOMPARE(rig.Records(), 0);
    }
};

// Builds main() for the drill tests. The .moc include is needed because the Q_OBJECT class is
// declared in this file.
QTEST_GUILESS_MAIN(TestDrillRun)
#include "tst_drill_run.moc"
