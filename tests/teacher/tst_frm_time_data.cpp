/*
 * Tests the criteria editor FrmTimeData, whose grid MSFlexGrid1 is edited through a single line
 * edit, Gridinputtext, that sits over the current cell. Each test builds a Rig that writes a CP932
 * criteria file with a header and two levels, plus three score records, then shows and activates
 * the form so the grid is loaded before the first keystroke. Tests type into the box, press save
 * (Command3) or revert (Command2), or close the form. They then compare the file's bytes, the
 * app's criteria table, the shell's messages and questions, and the navigator's calls.
 */
#include "common/cp932.h"
#include "support/fake_navigator.h"
#include "teacher/frm_time_data_form.h"
#include "teacher/records_fixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// A header line and two levels, each CRLF-ended with twelve comma fields of which the last three
// are empty; it is written CP932-encoded, so expectations re-encode their text before comparing
// bytes.
const QString kCriteria = QStringLiteral("目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n"
                                         "60,90,100,5,1,20,400,7,1,,,\r\n"
                                         "80,120,100,5,1.5,20,400,7,1,,,\r\n");

// Returns empty bytes when the file cannot be opened, so a missing file never equals expected
// content.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Members are destroyed in reverse order, so the form goes first, before the navigator and fixture
// it refers to.
struct Rig {
    RecordsFixture f;
    FakeNavigator nav;
    std::unique_ptr<FrmTimeData> form;
    QString path;

    Rig()
    {
        path = CriteriaEditor::FilePath(*f.app);
        WriteBytes(path, EncodeCp932(kCriteria).value());
        f.WriteRecords({RecordsFixture::Rec(12, 1, 45), RecordsFixture::Rec(12, 1, 63), RecordsFixture::Rec(7, 2, 70)});
        form = std::make_unique<FrmTimeData>(*f.app, nav);
        form->show();
        // Makes the form the active window so keyboard focus can land in it and the hasFocus
        // checks below can succeed.
        QApplication::setActiveWindow(form.get());
        form->FormActivate();
    }
    template <class T>
    T* Find(const QString& name)
    {
        auto* w = form->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
};

} // namespace

class TestFrmTimeData : public QObject {
    Q_OBJECT
private slots:
    void editSaveAndLeaveByKeyboard()
    {
        Rig rig;
        auto* box = rig.Find<QLineEdit>(QStringLiteral("Gridinputtext"));
        auto* grid = rig.Find<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(box->text(), QStringLiteral("60"));
        QTRY_VERIFY(box->hasFocus());
        // The fixture has two level-1 records for pupil 12, which is the count this first line
        // reports.
        QCOMPARE(rig.Find<QListWidget>(QStringLiteral("List3"))->item(0)->text(), QStringLiteral("レベル1 今まで2回  （★=1）"));

        // Right moves to the next column; the box then shows that cell's 90 and the label explains
        // the column.
        QTest::keyClick(box, Qt::Key_Right);
        QCOMPARE(box->text(), QStringLiteral("90"));
        QVERIFY(rig.Find<QLabel>(QStringLiteral("Label3"))->text().startsWith(QStringLiteral("合格最低ラインタイム\n")));
        // Two backspaces empty "90"; typing "95" updates the cell at once and paints it yellow as
        // changed.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QStringLiteral("95"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("95"));
        QCOMPARE(grid->item(0, 2)->background().color(), QColor(255, 255, 0));
        // Shift+Down copies the value to the same column of the next level, as the saved second
        // line "80,95" confirms.
        QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("95"));
        // A blank clears the cell.
        QTest::keyClick(box, Qt::Key_Right);
        // Space blanks the box, then "150" is typed into the next column.
        QTest::keyClick(box, Qt::Key_Space);
        QCOMPARE(grid->item(0, 3)->text(), QString());
        QTest::keyClicks(box, QStringLiteral("150"));
        // A return from another window or a message box does not read the file again.
        rig.form->FormActivate();
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("150"));

        // Tab moves focus from the box to the save button; QTRY waits until focus arrives.
        QTest::keyClick(box, Qt::Key_Tab);
        auto* save = rig.Find<QPushButton>(QStringLiteral("Command3"));
        QTRY_VERIFY(save->hasFocus());
        QTest::keyClick(save, Qt::Key_Space);
        QVERIFY2(rig.f.shell.messages.isEmpty(), qPrintable(rig.f.shell.messages.value(0).text));
        QCOMPARE(Read(rig.path), EncodeCp932(QStringLiteral("目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n"
                                                            "60,95,150,5,1,20,400,7,1,,,\r\n"
                                                            "80,95,100,5,1.5,20,400,7,1,,,\r\n")).value());
        // After the save the yellow mark is cleared, and the app's criteria, indexed by level,
        // hold the new 95 for level 2.
        QCOMPARE(grid->item(0, 2)->background().style(), Qt::NoBrush);
        QCOMPARE(rig.f.app->criteria[2].lowestPassTime, 95);

        // With every edit saved, Escape leaves without a question.
        QTest::keyClick(save, Qt::Key_Escape);
        QVERIFY(rig.f.shell.messages.isEmpty());
        QCOMPARE(rig.nav.calls, (QStringList{QStringLiteral("ShowHub"), QStringLiteral("UnloadCriteriaEditor")}));
    }

    void leavingWithUnsavedEditsAsks_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("discard") << false;
    }

    void leavingWithUnsavedEditsAsks()
    {
        QFETCH(bool, save);
        Rig rig;
        auto* box = rig.Find<QLineEdit>(QStringLiteral("Gridinputtext"));
        // Backspace turns the first cell's "60" into "6", which counts as an unsaved edit.
        QTest::keyClick(box, Qt::Key_Backspace);
        rig.f.shell.answers = {save};
        rig.form->close();
        QCOMPARE(rig.f.shell.messages.size(), 1);
        QCOMPARE(rig.f.shell.messages[0].title, QStringLiteral("注意"));
        QCOMPARE(rig.f.shell.messages[0].text, QStringLiteral("データが変更されています。記録しますか？"));
        // Leaving without saving loses the edits, so Enter saves.
        QCOMPARE(rig.f.shell.questions[0].safe, SafeAnswer::Yes);
        // The "6,90," line reaches the file only when the answer was "yes".
        QCOMPARE(Read(rig.path).contains("\r\n6,90,"), save);
        QCOMPARE(rig.nav.calls, (QStringList{QStringLiteral("ShowHub"), QStringLiteral("UnloadCriteriaEditor")}));
    }

    // Typed as a teacher types in the grid: a text the loader would misread is refused by the save
    // and nothing reaches the file; full-width digits typed in kana mode are saved as the number.
    void typedTextsInTheGrid()
    {
        Rig rig;
        auto* box = rig.Find<QLineEdit>(QStringLiteral("Gridinputtext"));
        auto* grid = rig.Find<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        auto* save = rig.Find<QPushButton>(QStringLiteral("Command3"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace);
        // "+60" is refused by the save: one message names level 1 and the column, the file keeps
        // its original bytes.
        QTest::keyClicks(box, QStringLiteral("+60"));
        save->click();
        QCOMPARE(rig.f.shell.messages.size(), 1);
        QVERIFY2(rig.f.shell.messages[0].text.contains(QStringLiteral("レベル1 の「目標Time」")), qPrintable(rig.f.shell.messages[0].text));
        QCOMPARE(Read(rig.path), EncodeCp932(kCriteria).value());
        QCOMPARE(rig.f.app->criteria[1].targetTime, 0);   // the fixture never loaded it; nothing reloaded

        // "６０" comes from the input method as committed text.
        box->clear();
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("６０"));
        // The committed full-width text is delivered as an input method event and stored in the
        // cell as the ASCII number 60.
        QApplication::sendEvent(box, &typed);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("60"));
        save->click();
        // The save succeeds without a further message, and the app's level 1 target time becomes
        // 60.
        QCOMPARE(rig.f.shell.messages.size(), 1);
        QVERIFY(Read(rig.path).contains("\r\n60,90,100,"));
        QCOMPARE(rig.f.app->criteria[1].targetTime, 60);
    }

    // "元に戻す" keeps the changed flag: leaving afterwards still asks.
    void revertStillAsksOnLeaving()
    {
        Rig rig;
        auto* box = rig.Find<QLineEdit>(QStringLiteral("Gridinputtext"));
        QTest::keyClicks(box, QStringLiteral("5"));
        // The revert restores 60 in the cell and in the box, but the form still counts the data as
        // changed.
        rig.Find<QPushButton>(QStringLiteral("Command2"))->click();
        QCOMPARE(rig.Find<QTableWidget>(QStringLiteral("MSFlexGrid1"))->item(0, 1)->text(), QStringLiteral("60"));
        QCOMPARE(box->text(), QStringLiteral("60"));
        rig.f.shell.answers = {false};
        rig.form->close();
        QCOMPARE(rig.f.shell.messages.size(), 1);
        QCOMPARE(rig.f.shell.messages[0].text, QStringLiteral("データが変更されています。記録しますか？"));
        QCOMPARE(Read(rig.path), EncodeCp932(kCriteria).value());
    }

    // The grid shows the nine named columns; the box that marks the current cell stops at the last.
    void onlyNamedColumnsAreShown()
    {
        Rig rig;
        auto* grid = rig.Find<QTableWidget>(QStringLiteral("MSFlexGrid1"));
        auto* box = rig.Find<QLineEdit>(QStringLiteral("Gridinputtext"));
        for (int c = 0; c < CriteriaEditor::kColumns; ++c)
            QCOMPARE(grid->isColumnHidden(c), c >= 10);
        QVERIFY(!box->styleSheet().isEmpty());
        // Twelve Right presses stop at column 9, and the box stays visible exactly over that cell.
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(box, Qt::Key_Right);
        QCOMPARE(rig.form->Editor().Column(), 9);
        QVERIFY(box->isVisible());
        QCOMPARE(box->geometry(), grid->visualRect(grid->model()->index(0, 9)));
    }

    void aRefusedSaveKeepsTheTeacherInTheEditor()
    {
        Rig rig;
        auto* box = rig.Find<QLineEdit>(QStringLiteral("Gridinputtext"));
        // Space empties level 1's target time; answering "yes" to save then fails, so a second
        // message names the column, the form stays open and the file is untouched.
        QTest::keyClick(box, Qt::Key_Space);   // 目標Time of level 1 emptied
        rig.f.shell.answers = {true};
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(rig.f.shell.messages.size(), 2);
        QVERIFY(rig.f.shell.messages[1].text.contains(QStringLiteral("目標Time")));
        QVERIFY(rig.nav.calls.isEmpty());
        QCOMPARE(Read(rig.path), EncodeCp932(kCriteria).value());
    }
};

QTEST_MAIN(TestFrmTimeData)
#include "tst_frm_time_data.moc"
