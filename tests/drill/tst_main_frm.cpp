/*
 * Drives the real MainFrm drill form against a DrillRig and a FakeNavigator, checking its layout,
 * its keyboard handling, what a wrong answer shows and logs, and giving up. Each test builds the
 * form with the rig's app and the standard routines, then shows it and calls FormActivate before
 * touching it. The tests that type keys reset rig.run, so the form's own DrillRun is the one that
 * answers. The rig's random script fixes the problem, and results are read back through nav.calls,
 * the sounds played, the score and give-up files and the mistake log.
 */
#include "drill_rig.h"
#include "support/fake_navigator.h"

#include "drill/main_frm_form.h"
#include "results/drill_routines.h"
#include "drill/mistake_log.h"
#include "startup/gui/screen_gui.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Scripted random values that make the problem generator choose v: TwoDigit for a factor's digits,
// Places for a factor's decimal places, as in the script in controlsAndLayout.
double TwoDigit(int v) { return DrawFor(v, 90, 10); }
double Places(int v) { return DrawFor(v, 4, 0); }

// Right edge of a child, in the drill panel's coordinates.
int RightOnPanel(const QWidget* w, const QWidget* panel)
{
    // The child's top-right point is mapped through every parent up to the panel, so how deeply it
    // is nested does not matter.
    return w->mapTo(panel, QPoint(w->width(), 0)).x();
}
int CentreOnPanel(const QWidget* w, const QWidget* panel)
{
    // Integer division puts the centre of an odd-width child half a pixel left.
    return w->mapTo(panel, QPoint(w->width() / 2, 0)).x();
}

void TypeOn(QWidget* w, const QString& ascii)
{
    // Each character goes to w as one key click by its Latin-1 code, so the text has to be plain
    // ASCII.
    for (QChar c : ascii)
        QTest::keyClick(w, c.toLatin1());
}

// Takes a picture of the drill screen at the moment each sound starts.
struct DrillAtEachSound final : AudioPlayer {
    // Must be set before any sound plays, because PlaySync grabs it.
    QWidget* form = nullptr;
    QStringList played;
    std::vector<QImage> shown;
    PlayResult PlaySync(const QString& wavPath) override
    {
        played.append(wavPath);
        // The grab is taken before returning, so each picture holds what was painted when that
        // sound started.
        shown.push_back(form->grab().toImage());
        return {};
    }
};

} // namespace

class TestMainFrm : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests, so fonts are substituted before any form is built.
    void initTestCase() { InstallFontSubstitutions(); }

    void controlsAndLayout()
    {
        DrillRig rig;
        rig.random.script = {TwoDigit(47), TwoDigit(34), Places(3), Places(3)};  // 0.047 x 0.034
        FakeNavigator nav;
        MainFrm form(rig.app, nav, WithStandardRoutines({}));
        form.show();
        form.FormActivate();
        QCOMPARE(form.windowTitle(), u"Vantrel"_s);
        QCOMPARE(form.palette().color(QPalette::Window), QColor(0, 192, 192));
        auto* panel = form.findChild<QWidget*>(u"Picture2"_s);
        QVERIFY(panel);
        QCOMPARE(panel->size(), QSize(1024, 768));
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(255, 255, 192));

        auto* factor = form.findChild<QLabel*>(u"Label1(0)"_s);
        auto* multiplier = form.findChild<QLabel*>(u"Label1(1)"_s);
        auto* ones = form.findChild<QLabel*>(u"Label1(2)"_s);
        auto* tens = form.findChild<QLabel*>(u"Label1(3)"_s);
        auto* product = form.findChild<QLabel*>(u"Label2"_s);
        QVERIFY(factor && multiplier && ones && tens && product);
        // 0.047 shows as 0047, the factor's digits with the leading zeros its places need; its
        // point is drawn by a separate dot shape.
        QCOMPARE(factor->text(), u"0047"_s);
        QCOMPARE(multiplier->text(), u"0034"_s);
        QCOMPARE(form.findChild<QLabel*>(u"Label1(4)"_s)->text(), u"×"_s);
        QCOMPARE(factor->font().family(), u"ＭＳ 明朝"_s);
        QCOMPARE(form.findChild<QLabel*>(u"Label1(4)"_s)->font().family(), u"ＭＳ ゴシック"_s);
        QCOMPARE(form.findChild<QLabel*>(u"inputLabel"_s)->font().pointSizeF(), 80.25);
        // The partial products, the product and the confirm button stay hidden until an answer is
        // given.
        QVERIFY(!ones->isVisibleTo(&form));
        QVERIFY(!product->isVisibleTo(&form));
        QVERIFY(!form.findChild<QWidget*>(u"Commandkakunin"_s)->isVisibleTo(&form));
        QCOMPARE(form.findChild<QLabel*>(u"Label4"_s)->text(), u"紙に筆算して求めなさい"_s);

        // Digit columns line up: factors, partial products (the tens one a column to the left)
        // and product, and each dot lies between the right digit columns.
        const int col = QFontMetrics(factor->font()).horizontalAdvance(u'0');
        const int right = RightOnPanel(factor, panel);
        QCOMPARE(RightOnPanel(multiplier, panel), right);
        QCOMPARE(RightOnPanel(ones, panel), right);
        // The tens partial product ends one column to the left, as it is shifted one place.
        QCOMPARE(RightOnPanel(tens, panel), right - col);
        QCOMPARE(RightOnPanel(product, panel), right);
        auto* dot3 = form.findChild<QWidget*>(u"Shape3(3)"_s);
        auto* dot4 = form.findChild<QWidget*>(u"Shape4(3)"_s);
        auto* dot5 = form.findChild<QWidget*>(u"Shape5(6)"_s);
        QVERIFY(dot3->isVisibleTo(&form));
        QVERIFY(dot4->isVisibleTo(&form));
        QVERIFY(!form.findChild<QWidget*>(u"Shape3(1)"_s)->isVisibleTo(&form));
        // A dot's index is its places from the right: 0.047 and 0.034 each have their point three
        // columns in, and the product's point sits six columns in because 3 + 3 places are added.
        QCOMPARE(CentreOnPanel(dot3, panel), right - 3 * col);
        QCOMPARE(CentreOnPanel(dot4, panel), right - 3 * col);
        QCOMPARE(CentreOnPanel(dot5, panel), right - 6 * col);
        QVERIFY(dot3->y() > factor->y() && dot3->y() < factor->y() + factor->height());

        auto* tick = form.findChild<QTimer*>(u"sTimer1"_s);
        auto* minutes = form.findChild<QTimer*>(u"sTimer2"_s);
        QCOMPARE(tick->interval(), 1000);
        QVERIFY(tick->isActive());
        QCOMPARE(minutes->interval(), 10000);
        QVERIFY(minutes->isActive());
        // All thirty blocks, numbered 10 to 39, are shown from the start, running from green at 10
        // through yellow at 25 to red at 39.
        for (int i = 10; i <= 39; ++i)
            QVERIFY(form.findChild<QWidget*>(u"sPicture3(%1)"_s.arg(i))->isVisibleTo(&form));
        QCOMPARE(form.findChild<QWidget*>(u"sPicture3(10)"_s)->palette().color(QPalette::Window), QColor(0, 128, 0));
        QCOMPARE(form.findChild<QWidget*>(u"sPicture3(25)"_s)->palette().color(QPalette::Window), QColor(192, 192, 0));
        QCOMPARE(form.findChild<QWidget*>(u"sPicture3(39)"_s)->palette().color(QPalette::Window), QColor(192, 0, 0));
        QCOMPARE(form.findChild<QPushButton*>(u"Command2"_s)->text(), u"ギブアップ（後5回）"_s);
        // This label shows the problems left: 5 at the start, and 1 after four right answers,
        // since the wrong answer does not count.
        QCOMPARE(form.findChild<QLabel*>(u"sLabel9"_s)->text(), u"5"_s);
        QCOMPARE(form.findChild<QLabel*>(u"sLabel8"_s)->text(), u"レベル１"_s);
        QVERIFY(!form.findChild<QWidget*>(u"sPicture2"_s)->isVisibleTo(&form));
        QCOMPARE(form.findChild<QLabel*>(u"lblsss1"_s)->text(), u"成績記録中"_s);
        QCOMPARE(form.findChild<QLabel*>(u"lblsss2"_s)->text(), u"時間切れ"_s);
    }

    void wholeRunWithTheKeyboard()
    {
        DrillRig rig;
        rig.clock.autoAdvanceMs = 25;  // lets the pause before the results screen come to its end
        FakeNavigator nav;
        MainFrm form(rig.app, nav, WithStandardRoutines({}));
        form.show();
        form.FormActivate();
        rig.run.reset();  // the form has its own run
        DrillRun& run = form.Run();
        auto* input = form.findChild<QLabel*>(u"inputLabel"_s);
        auto* hint = form.findChild<QLabel*>(u"Label3"_s);
        auto* giveUp = form.findChild<QPushButton*>(u"Command2"_s);

        // A wrong answer, typed with a key that reached the give-up button: the form takes it.
        TypeOn(&form, u"12"_s);
        QCOMPARE(input->text(), u"12"_s);
        // Space on the give-up button submits the typed 12 as a wrong answer: no give-up message
        // appears and the hub is not shown.
        QTest::keyClick(giveUp, Qt::Key_Space);
        QVERIFY(hint->isVisibleTo(&form));
        QVERIFY(form.findChild<QLabel*>(u"Label2"_s)->isVisibleTo(&form));
        QCOMPARE(rig.Played(u"machigai.wav"_s), 1);
        QVERIFY(rig.shell.messages.isEmpty());
        QVERIFY(!nav.calls.contains(u"ShowHub"_s));
        // Key Up clears the input.
        QTest::keyClick(&form, Qt::Key_Up);
        QCOMPARE(input->text(), QString());
        // The digit between the two "+" resets their count, so the hint stays up until one more
        // "+" makes a second "+" in a row.
        TypeOn(&form, u"+1+"_s);
        QVERIFY(hint->isVisibleTo(&form));
        TypeOn(&form, u"+"_s);
        QVERIFY(!hint->isVisibleTo(&form));

        for (int i = 0; i < 4; ++i) {
            const Problem& p = run.CurrentProblem();
            QString answer = p.productText;
            // The typed answer is the product digits with the point inserted multiplicandPlaces +
            // multiplierPlaces from the right; for example, 1598 with 2 + 1 places gives 1.598.
            answer.insert(answer.size() - p.multiplicandPlaces - p.multiplierPlaces, u'.');
            TypeOn(&form, answer);
            QCOMPARE(input->text(), answer);
            QTest::keyClick(&form, Qt::Key_Space);
        }
        QCOMPARE(form.findChild<QLabel*>(u"sLabel9"_s)->text(), u"1"_s);

        // Thirty seconds pass; the one-second timer shows them with the penalty.
        rig.clock.Advance(30);
        QTRY_COMPARE(form.findChild<QLabel*>(u"sLabel10"_s)->text(), u"90"_s);

        const Problem& p = run.CurrentProblem();
        QString answer = p.productText;
        answer.insert(answer.size() - p.multiplicandPlaces - p.multiplierPlaces, u'.');
        TypeOn(&form, answer);
        // Backspace must remove just the last character, which is then typed again.
        QTest::keyClick(&form, Qt::Key_Backspace);
        TypeOn(&form, answer.right(1));
        QTest::keyClick(&form, Qt::Key_Space);

        QCOMPARE(rig.Played(u"seikai.wav"_s), 5);
        // Recording goes from the waiting screen to the results screen in this order.
        QCOMPARE(nav.calls, (QStringList{u"UnloadWaiting"_s, u"ShowWaiting"_s, u"UnloadDrill"_s, u"ShowResults"_s}));
        QCOMPARE(rig.app.seconds, 90);
        // The run's score record ends with its 90 seconds.
        QCOMPARE(rig.ScoreRecords(), (QList<QList<int>>{{12, 1, 90}}));
        // After recording, the recording panel is shown and the tick timer has stopped.
        QVERIFY(form.findChild<QWidget*>(u"sPicture2"_s)->isVisibleTo(&form));
        QVERIFY(form.findChild<QWidget*>(u"lblsss1"_s)->isVisibleTo(&form));
        QVERIFY(!form.findChild<QTimer*>(u"sTimer1"_s)->isActive());
    }

    // The worked solution is on the screen while the wrong-answer sound plays.
    void solutionIsShownBeforeTheWrongSound()
    {
        DrillRig rig;
        rig.random.script = {TwoDigit(47), TwoDigit(34), Places(2), Places(1)};
        FakeNavigator nav;
        MainFrm form(rig.app, nav, WithStandardRoutines({}));
        DrillAtEachSound screen;
        screen.form = &form;
        // The capturing player takes the place of the app's audio, so each sound comes with a grab
        // of the form.
        rig.app.audio = &screen;
        form.show();
        form.FormActivate();
        rig.run.reset();
        // 7.77 is wrong for the scripted 0.47 x 3.4, so only the wrong-answer sound plays.
        TypeOn(&form, u"7.77"_s);
        QTest::keyClick(&form, Qt::Key_Space);
        QCOMPARE(screen.played, QStringList{u"snd/machigai.wav"_s});
        auto* solution = form.findChild<QWidget*>(u"Picture1"_s);
        // Picture1's rectangle is mapped into the form's coordinates, which are those of the grab.
        const QRect area(solution->mapTo(&form, QPoint(0, 0)), solution->size());
        const QImage& shot = screen.shown.front();
        // The panel's own colour fills its corner: the panel was painted when the sound began.
        QCOMPARE(shot.pixelColor(area.topLeft() + QPoint(2, 2)), QColor(255, 128, 128));
    }

    void wrongAnswerNamesTheStep_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("markedRow");   // objectName of the outlined row, or empty
        QTest::addColumn<bool>("pointMarked");
        QTest::addColumn<QString>("stored");
        // 0.47 x 3.4 = 1.598; partial products 188 and 141.
        QTest::newRow("point") << u"15.98"_s << u"小数点の位置をもう一度数えよう"_s << QString() << true << u"Point"_s;
        // 0.329 is 188 + 141 added without the shift, so the tens row is outlined.
        QTest::newRow("unshifted partial product") << u"0.329"_s << u"かけ算の段をたしかめよう"_s << u"Label1(3)"_s
                                                   << false << u"Partial"_s;
        QTest::newRow("typing slip") << u"1.589"_s << u"数字の打ちまちがいかな？"_s << QString() << false << u"Digits"_s;
        // An answer no step explains shows no line and no marks, but is still logged as Other.
        QTest::newRow("no step found") << u"7.77"_s << QString() << QString() << false << u"Other"_s;
    }
    void wrongAnswerNamesTheStep()
    {
        QFETCH(QString, typed);
        QFETCH(QString, line);
        QFETCH(QString, markedRow);
        QFETCH(bool, pointMarked);
        QFETCH(QString, stored);
        DrillRig rig;
        rig.random.script = {TwoDigit(47), TwoDigit(34), Places(2), Places(1)};
        FakeNavigator nav;
        MainFrm form(rig.app, nav, WithStandardRoutines({}));
        form.show();
        form.FormActivate();
        rig.run.reset();
        auto* mistake = form.findChild<QLabel*>(u"lblMistake"_s);
        auto* rowMark = form.findChild<QWidget*>(u"shpMistakeRow"_s);
        auto* pointMark = form.findChild<QWidget*>(u"shpMistakePoint"_s);
        auto* solution = form.findChild<QWidget*>(u"Picture1"_s);
        QVERIFY(mistake && rowMark && pointMark);
        QCOMPARE(mistake->parentWidget(), solution);
        // The panel's geometry and the start time are taken before answering, so the checks below
        // can compare against them.
        const QRect solutionBefore = solution->geometry();
        const float startBefore = rig.app.drillStartTime;

        TypeOn(&form, typed);
        QTest::keyClick(&form, Qt::Key_Space);

        // Everything of a wrong answer stays as it was: the worked solution, the sound, the penalty,
        // the "+" keys and the panel's place and colour.
        QVERIFY(form.findChild<QLabel*>(u"Label3"_s)->isVisibleTo(&form));
        QVERIFY(form.findChild<QLabel*>(u"Label1(2)"_s)->isVisibleTo(&form));
        QVERIFY(form.findChild<QLabel*>(u"Label1(3)"_s)->isVisibleTo(&form));
        QVERIFY(form.findChild<QLabel*>(u"Label2"_s)->isVisibleTo(&form));
        QVERIFY(form.findChild<QWidget*>(u"Shape5(3)"_s)->isVisibleTo(&form));
        QCOMPARE(form.findChild<QLabel*>(u"Label2"_s)->text(), u"1598"_s);
        QCOMPARE(solution->geometry(), solutionBefore);
        QCOMPARE(solution->palette().color(QPalette::Window), QColor(255, 128, 128));
        QCOMPARE(form.findChild<QLabel*>(u"inputLabel"_s)->text(), typed);
        QCOMPARE(rig.Played(u"machigai.wav"_s), 1);
        // A wrong answer moves the start time back 60 seconds, which is the penalty, and leaves
        // plusKeyState at 1.
        QCOMPARE(rig.app.drillStartTime, startBefore - 60.0f);
        QCOMPARE(rig.app.plusKeyState, 1);

        QCOMPARE(mistake->isVisibleTo(&form), !line.isEmpty());
        QCOMPARE(mistake->text(), line);
        QCOMPARE(rowMark->isVisibleTo(&form), !markedRow.isEmpty());
        if (!markedRow.isEmpty()) {
            const QRect rowGeometry = form.findChild<QLabel*>(markedRow)->geometry();
            // The row mark is centred on the outlined row's height and reaches past that row's
            // right edge.
            QCOMPARE(rowMark->geometry().center().y(), rowGeometry.center().y());
            QVERIFY(rowMark->geometry().right() > rowGeometry.right());
        }
        QCOMPARE(pointMark->isVisibleTo(&form), pointMarked);
        if (pointMarked) {
            const QRect ring = pointMark->geometry();
            const QRect dot = form.findChild<QWidget*>(u"Shape5(3)"_s)->geometry();
            // The ring is centred on the product's point, which is dot Shape5(3) for the three
            // places of 1.598.
            QCOMPARE(ring.x() + ring.width() / 2, dot.x() + dot.width() / 2);
            QCOMPARE(ring.y() + ring.height() / 2, dot.y() + dot.height() / 2);
        }

        // The wrong answer is kept with its diagnosis.
        const auto log = ReadMistakeLog(MistakeLogPath(rig.app));
        // The log error text is printed if reading fails.
        QVERIFY2(log.ok(), qPrintable(log.error()));
        QCOMPARE(log->records.size(), 1);
        QCOMPARE(log->records[0].typed, typed);
        QCOMPARE(MistakeKindKey(log->records[0].kind), stored);
        QCOMPARE(log->records[0].multiplicand, u"0.47"_s);
        QCOMPARE(log->records[0].multiplier, u"3.4"_s);
        QCOMPARE(rig.app.mistakeLogFailures, 0);

        // Two "+" bring the next problem without the line or the marks.
        TypeOn(&form, u"++"_s);
        QVERIFY(!form.findChild<QLabel*>(u"Label3"_s)->isVisibleTo(&form));
        QVERIFY(!mistake->isVisibleTo(&form));
        QVERIFY(!rowMark->isVisibleTo(&form));
        QVERIFY(!pointMark->isVisibleTo(&form));
    }

    void mistakeLogFailureDoesNotDisturbTheRun()
    {
        DrillRig rig;
        // The data folder's place is taken by a file, so the log cannot be created.
        QFile blocker(rig.dir.path() + u"/blocked"_s);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A plain file stands where the data folder should be, so the mistake log cannot be
        // created inside it.
        rig.app.paths.dataFolder = rig.dir.path() + u"/blocked/"_s;
        rig.random.script = {TwoDigit(47), TwoDigit(34), Places(2), Places(1)};
        FakeNavigator nav;
        MainFrm form(rig.app, nav, WithStandardRoutines({}));
        form.show();
        form.FormActivate();
        rig.run.reset();
        // The trailing space submits 15.98. The log failure is counted and its text kept without a
        // message box, and the advice line still appears.
        TypeOn(&form, u"15.98 "_s);
        QCOMPARE(rig.app.mistakeLogFailures, 1);
        QVERIFY(rig.app.lastMistakeLogError.contains(u"ミス記録"_s));
        QVERIFY(rig.shell.messages.isEmpty());
        QCOMPARE(form.findChild<QLabel*>(u"lblMistake"_s)->text(), u"小数点の位置をもう一度数えよう"_s);
        TypeOn(&form, u"++"_s);
        // A second wrong answer counts a second failure, yet the sound plays and plusKeyState is 1
        // as usual.
        TypeOn(&form, u"1 "_s);
        QCOMPARE(rig.app.mistakeLogFailures, 2);
        QCOMPARE(rig.Played(u"machigai.wav"_s), 2);
        QCOMPARE(rig.app.plusKeyState, 1);
    }

    void giveUpGoesBackToTheHub()
    {
        DrillRig rig;
        FakeNavigator nav;
        // With the hub loaded, FormActivate first unloads the hub and then the waiting screen.
        nav.hubLoaded = true;
        MainFrm form(rig.app, nav, WithStandardRoutines({}));
        form.show();
        form.FormActivate();
        QCOMPARE(nav.calls, (QStringList{u"UnloadHub"_s, u"UnloadWaiting"_s}));
        // A real mouse click gives up. It tells the pupil four are left, shows the hub before
        // unloading the drill, appends one line for today, stores no score and stops the tick
        // timer.
        QTest::mouseClick(form.findChild<QPushButton*>(u"Command2"_s), Qt::LeftButton);
        QCOMPARE(rig.shell.messages.size(), 1);
        QCOMPARE(rig.shell.messages[0].text, u"ギブアップできるのはあと4回です"_s);
        QCOMPARE(nav.calls.mid(2), (QStringList{u"ShowHub"_s, u"UnloadDrill"_s}));
        QCOMPARE(rig.GiveUpFile(), QByteArray("#2026-12-12#\r\n"));
        QCOMPARE(rig.ScoreRecords(), QList<QList<int>>{});
        QVERIFY(!form.findChild<QTimer*>(u"sTimer1"_s)->isActive());
    }
};

QTEST_MAIN(TestMainFrm)
#include "tst_main_frm.moc"
