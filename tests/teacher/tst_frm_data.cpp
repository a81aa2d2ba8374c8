#include "support/fake_navigator.h"
#include "teacher/change_audit.h"
#include "teacher/frm_data_form.h"
#include "teacher/records_fixture.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

class TestFrmData : public QObject {
    Q_OBJECT
private:
    template <class T>
    static T* Find(QWidget* form, const QString& name)
    {
        auto* w = form->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    static std::vector<ScoreRecord> ThreeRecords()
    {
        return {RecordsFixture::Rec(12, 1, 11), RecordsFixture::Rec(7, 2, 22), RecordsFixture::Rec(12, 1, 33)};
    }

private slots:
    void editSaveAndLeaveByKeyboard()
    {
        RecordsFixture f;
        f.WriteRecords(ThreeRecords());
        FakeNavigator nav;
        FrmData form(*f.app, nav);
        form.show();
        form.FormActivate();
        auto* list = Find<QListView>(&form, QStringLiteral("List1"));
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(Find<QLabel>(&form, QStringLiteral("Label3"))->text(), QStringLiteral("総レコード数:3"));
        QCOMPARE(list->model()->index(1, 0).data(Qt::UserRole).toInt(), 2);
        auto* panel = Find<QFrame>(&form, QStringLiteral("Picture3"));
        auto* rewrite = Find<QPushButton>(&form, QStringLiteral("Command2"));
        QVERIFY(!panel->isVisible());
        QVERIFY(!rewrite->isEnabled());

        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(panel->isVisible());
        QVERIFY(rewrite->isEnabled());
        auto* time = Find<QLineEdit>(&form, QStringLiteral("Text1(1)"));
        QCOMPARE(time->text(), QStringLiteral("22"));
        QCOMPARE(Find<QLabel>(&form, QStringLiteral("Label2(1)"))->text(), QStringLiteral("2ﾚﾍﾞﾙ"));
        auto* pupil = Find<QComboBox>(&form, QStringLiteral("Combo1"));
        QCOMPARE(pupil->currentText(), QStringLiteral("7 /  髙橋﨑子"));
        QCOMPARE(Find<QScrollBar>(&form, QStringLiteral("VScroll1"))->value(), 22);

        QTest::keyClicks(time, QStringLiteral("95"));   // the text was selected: it is replaced
        QTest::keyClick(pupil, Qt::Key_Up);               // the roster's first pupil, 12
        QTest::keyClick(time, Qt::Key_Return);
        QVERIFY2(f.shell.messages.isEmpty(), qPrintable(f.shell.messages.value(0).text));
        const auto all = ReadAllScoreRecords(*f.app).value();
        QCOMPARE(all[1].seconds, 95);
        QCOMPARE(int(all[1].pupilNumber), 12);
        QCOMPARE(all[2].seconds, 33);
        QVERIFY(QFile::exists(AuditFilePath(*f.app)));
        // After the write the buttons wait for the next double click; the changed line stays selected.
        QVERIFY(!rewrite->isEnabled());
        QVERIFY(!panel->isVisible());
        QCOMPARE(list->currentIndex().row(), 1);
        QVERIFY(list->currentIndex().data().toString().contains(QStringLiteral("   95秒")));

        QTest::keyClick(list, Qt::Key_Escape);
        QCOMPARE(nav.calls, (QStringList{QStringLiteral("ShowHub"), QStringLiteral("UnloadRecordsManager")}));
    }

    void deleteAsksAndSelectsTheNewLastLine()
    {
        RecordsFixture f;
        f.WriteRecords(ThreeRecords());
        FakeNavigator nav;
        FrmData form(*f.app, nav);
        form.show();
        form.FormActivate();
        auto* list = Find<QListView>(&form, QStringLiteral("List1"));
        form.List1_DblClick(2);
        f.shell.answers = {false};
        form.Command3_Click();
        QCOMPARE(f.shell.messages.last().text, QStringLiteral("本当に消去しますか"));
        QCOMPARE(f.shell.questions.last().buttons, QuestionButtons::OkCancel);
        QCOMPARE(f.shell.questions.last().safe, SafeAnswer::No);
        QCOMPARE(ReadAllScoreRecords(*f.app).value().size(), size_t(3));
        f.shell.answers = {true};
        form.Command3_Click();
        QCOMPARE(ReadAllScoreRecords(*f.app).value().size(), size_t(2));
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(list->currentIndex().row(), 1);
        QVERIFY(!Find<QPushButton>(&form, QStringLiteral("Command3"))->isEnabled());
        // Closing the window is "戻る".
        form.close();
        QCOMPARE(nav.calls, (QStringList{QStringLiteral("ShowHub"), QStringLiteral("UnloadRecordsManager")}));
    }

    void staleRecordIsReportedAndTheListRefilled()
    {
        RecordsFixture f;
        f.WriteRecords(ThreeRecords());
        FakeNavigator nav;
        FrmData form(*f.app, nav);
        form.show();
        form.FormActivate();
        form.List1_DblClick(2);
        QVERIFY(DeleteScoreRecord(*f.app, 1).ok());   // another PC
        Find<QLineEdit>(&form, QStringLiteral("Text1(1)"))->setText(QStringLiteral("1"));
        form.Command2_Click();
        QCOMPARE(f.shell.messages.size(), 1);
        QCOMPARE(Find<QListView>(&form, QStringLiteral("List1"))->model()->rowCount(), 2);
        const auto all = ReadAllScoreRecords(*f.app).value();
        QCOMPARE(all[1].seconds, 33);
    }
};

QTEST_MAIN(TestFrmData)
#include "tst_frm_data.moc"
