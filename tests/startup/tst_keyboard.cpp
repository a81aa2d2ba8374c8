// Keyboard habits shared by every screen: Enter on a focused button, and where the focus starts.
#include "results/frm_syuuryou_form.h"
#include "results/judgement.h"
#include "results/tst_judgement_fixture.h"
#include "selection/namesel_form.h"
#include "selection/selection_fixture.h"
#include "startup/gui/keyboard_gui.h"
#include "support/fake_navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A form that takes Enter for itself before its children see it, as the drill does.
class KeyTakingForm final : public QWidget {
public:
    int enters = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ++enters;
                return true;
            }
        }
        return false;
    }
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallKeyboardConventions(*qApp); }

    void enterClicksTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter of the number pad") << int(Qt::Key_Enter);
    }
    void enterClicksTheFocusedButton()
    {
        QFETCH(int, key);
        QWidget form;
        auto* button = new QPushButton(u"メニューへ"_s, &form);
        form.show();
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(clicked.size(), 1);
    }

    void aFormsOwnKeysComeFirst()
    {
        KeyTakingForm form;
        auto* button = new QPushButton(u"確認"_s, &form);
        button->installEventFilter(&form);
        form.show();
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(form.enters, 1);
        QCOMPARE(clicked.size(), 0);
    }

    void enterOnTheResultsScreensMenuButtonGoesBack()
    {
        JudgementFixture fx;
        fx.app.pupilId = 7;
        fx.app.pupilName = u"山田 太郎"_s;
        fx.app.currentLevel = 1;
        fx.app.finalLevel = 1;
        fx.SetLevel(1, 60, 90, 20, 2, 1.0f, u"0"_s, u"0"_s, u"7"_s, u"1"_s);
        fx.WriteScores({});
        QVERIFY(RecomputeLevelStats(fx.app).ok());
        fx.app.seconds = 50;
        QVERIFY(RecordRunResult(fx.app, 1).ok());
        FakeNavigator navigator;
        FrmSyuuryou form(fx.app, navigator);
        form.show();
        form.FormActivate();
        auto* menu = form.findChild<QPushButton*>(u"Command4"_s);
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Return);
        QVERIFY2(navigator.calls.contains(u"ShowHub"_s), qPrintable(navigator.calls.join(u' ')));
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

        form.findChild<QRadioButton*>(u"Option1(3)"_s)->setFocus();
        form.FormActivate();
        QCOMPARE(form.focusWidget(), list);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
