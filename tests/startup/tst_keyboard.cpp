// Keyboard habits shared by every screen, with the program's own keyboard setup installed: Enter on
// a focused button, the drill's keys before its buttons, and where the focus starts.
#include "drill/drill_rig.h"
#include "drill/main_frm_form.h"
#include "results/drill_routines.h"
#include "results/frm_syuuryou_form.h"
#include "results/judgement.h"
#include "results/tst_judgement_fixture.h"
#include "selection/namesel_form.h"
#include "selection/selection_fixture.h"
#include "startup/gui/keyboard_gui.h"
#include "support/fake_navigator.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A finished run's fixture for the results screen.
struct FinishedRun {
    JudgementFixture fx;
    FakeNavigator navigator;

    FinishedRun()
    {
        fx.app.pupilId = 7;
        fx.app.pupilName = u"山田 太郎"_s;
        fx.app.currentLevel = 1;
        fx.app.finalLevel = 1;
        fx.SetLevel(1, 60, 90, 20, 2, 1.0f, u"0"_s, u"0"_s, u"7"_s, u"1"_s);
        fx.WriteScores({});
    }
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallKeyboardConventions(*qApp); }

    // Enter on a focused button clicks it, as on the Windows screens: the results screen's way back.
    void enterClicksTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter of the number pad") << int(Qt::Key_Enter);
    }
    void enterClicksTheFocusedButton()
    {
        QFETCH(int, key);
        FinishedRun run;
        QVERIFY(RecomputeLevelStats(run.fx.app).ok());
        run.fx.app.seconds = 50;
        QVERIFY(RecordRunResult(run.fx.app, 1).ok());
        FrmSyuuryou form(run.fx.app, run.navigator);
        form.show();
        form.FormActivate();
        auto* menu = form.findChild<QPushButton*>(u"Command4"_s);
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key(key));
        QVERIFY2(run.navigator.calls.contains(u"ShowHub"_s), qPrintable(run.navigator.calls.join(u' ')));
    }

    // The drill takes its keys before its buttons see them: Enter on the "ギブアップ" button never
    // gives the run up, and the space bar on it still hands in the typed answer.
    void theDrillsKeysComeBeforeItsButtons_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter of the number pad") << int(Qt::Key_Enter);
    }
    void theDrillsKeysComeBeforeItsButtons()
    {
        QFETCH(int, key);
        DrillRig rig;
        rig.random.script = {DrawFor(47, 90, 10), DrawFor(34, 90, 10), DrawFor(2, 4, 0), DrawFor(1, 4, 0)};
        FakeNavigator navigator;
        MainFrm form(rig.app, navigator, WithStandardRoutines({}));
        form.show();
        form.FormActivate();
        auto* giveUp = form.findChild<QPushButton*>(u"Command2"_s);
        auto* answer = form.findChild<QLabel*>(u"inputLabel"_s);
        QVERIFY(giveUp && answer);
        QVERIFY(giveUp->isVisible() && giveUp->isEnabled());
        // The program's keyboard setup reached the drill's own button.
        QVERIFY(giveUp->autoDefault());
        QSignalSpy clicked(giveUp, &QPushButton::clicked);

        for (QChar c : u"15.98"_s)
            QTest::keyClick(giveUp, c.toLatin1());
        QTest::keyClick(giveUp, Qt::Key(key));
        QCOMPARE(clicked.size(), 0);
        QVERIFY(rig.shell.messages.isEmpty());
        QVERIFY(!navigator.calls.contains(u"ShowHub"_s));
        QCOMPARE(answer->text(), u"15.98"_s);

        QTest::keyClick(giveUp, Qt::Key_Space);
        QCOMPARE(clicked.size(), 0);
        QCOMPARE(rig.app.plusKeyState, 1);  // judged wrong: the worked solution waits for "+"
        QCOMPARE(rig.Played(u"machigai.wav"_s), 1);
    }

    // The name list has the focus when the name screen opens and whenever it shows again, so the
    // Down key walks through the names.
    void nameListHasTheFocus()
    {
        SelectionFixture fx;
        fx.WriteRoster({RosterLine(1, 2001, u"山田太郎"_s), RosterLine(2, 2001, u"佐藤一"_s)});
        FakeNavigator nav;
        namesel form(*fx.app, nav);
        form.show();
        form.FormActivate();
        auto* list = form.findChild<QListWidget*>(u"List1"_s);
        QVERIFY(list);
        QCOMPARE(form.focusWidget(), list);
        QTest::keyClick(form.focusWidget(), Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);

        auto* option = form.findChild<QRadioButton*>(u"Option1(3)"_s);
        QVERIFY(option);
        option->setFocus();
        form.FormActivate();
        QCOMPARE(form.focusWidget(), list);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
