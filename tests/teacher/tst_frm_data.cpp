/*
 * Drives the record-editing screen FrmData against a RecordsFixture holding three score records,
 * with a FakeNavigator that logs where the form leads. Each test writes the records, shows the
 * form and calls FormActivate before touching any control. It then acts by keystrokes, button
 * clicks or direct calls to handlers such as List1_DblClick, Command2_Click and Command3_Click.
 * Answers are queued in f.shell.answers before the action that asks. Afterwards f.shell.messages,
 * ReadAllScoreRecords and nav.calls show what was said, what reached the file and where the screen
 * went.
 */
#include "platform/file_lock.h"
#include "support/fake_navigator.h"
#include "teacher/change_audit.h"
#include "teacher/frm_data_form.h"
#include "teacher/records_fixture.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

class TestFrmData : public QObject {
    Q_OBJECT
private:
    // Looks a control up by object name and stops the whole run with qFatal when it is absent, so
    // a renamed control fails loudly instead of being dereferenced as null.
    template <class T>
    static T* Find(QWidget* form, const QString& name)
    {
        auto* w = form->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }

    // Records in file order; the tests read the first argument back as the pupil number and the
    // last as seconds, so the second record is pupil 7 with 22 seconds.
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
        auto* list = Find<QAbstractItemView>(&form, QStringLiteral("List1"));
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(Find<QLabel>(&form, QStringLiteral("Label3"))->text(), QStringLiteral("総レコード数:3"));
        // Each list row keeps its record number under Qt::UserRole; the second row holds 2, so
        // numbering starts at 1 in file order.
        QCOMPARE(list->model()->index(1, 0).data(Qt::UserRole).toInt(), 2);
        auto* panel = Find<QFrame>(&form, QStringLiteral("Picture3"));
        auto* rewrite = Find<QPushButton>(&form, QStringLiteral("Command2"));
        // The edit panel and the rewrite button stay hidden and disabled until a line is opened.
        QVERIFY(!panel->isVisible());
        QVERIFY(!rewrite->isEnabled());

        // Down moves from the first row to row 1, and Return opens it like a double click: record
        // 2's 22 seconds fill the time box and also set the scroll bar's value.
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
        // Return in the time box writes the record; the messages must stay empty, and the first
        // one is printed if any appear.
        QTest::keyClick(time, Qt::Key_Return);
        QVERIFY2(f.shell.messages.isEmpty(), qPrintable(f.shell.messages.value(0).text));
        // Only the second record changes, to 95 seconds and pupil 12; the third keeps its 33, and
        // the write leaves an audit file behind.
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

        // Escape on the list leaves at once, showing the hub first and then unloading this screen,
        // in that order.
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
        auto* list = Find<QAbstractItemView>(&form, QStringLiteral("List1"));
        // Opens the last of the three lines, so the deletion below removes the final record.
        form.List1_DblClick(2);
        // The answer is queued before the click that asks; "no" must leave all three records in
        // the file.
        f.shell.answers = {false};
        form.Command3_Click();
        QCOMPARE(f.shell.messages.last().text, QStringLiteral("本当に消去しますか"));
        QCOMPARE(f.shell.questions.last().buttons, QuestionButtons::OkCancel);
        // The question offers OK and Cancel with "no" as the answer taken by default.
        QCOMPARE(f.shell.questions.last().safe, SafeAnswer::No);
        QCOMPARE(ReadAllScoreRecords(*f.app).value().size(), size_t(3));
        f.shell.answers = {true};
        form.Command3_Click();
        QCOMPARE(ReadAllScoreRecords(*f.app).value().size(), size_t(2));
        QCOMPARE(list->model()->rowCount(), 2);
        // After the delete the current row is 1, the new last line, and the delete button waits
        // for another line to be opened.
        QCOMPARE(list->currentIndex().row(), 1);
        QVERIFY(!Find<QPushButton>(&form, QStringLiteral("Command3"))->isEnabled());
        // Closing the window is "戻る".
        form.close();
        QCOMPARE(nav.calls, (QStringList{QStringLiteral("ShowHub"), QStringLiteral("UnloadRecordsManager")}));
    }

    // A typed, unwritten time is not lost to a stray Esc: the teacher is asked as the criteria
    // editor asks; "yes" writes it first, "no" leaves it, and a value that cannot be written keeps
    // the teacher on the screen.
    void escWithATypedEditAsksFirst_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("stored");   // record 2's time afterwards; -1: still on the screen
        // "999" is typed over record 2's 22 seconds; the "save" row expecting 999 shows the typed
        // text replaces the old value rather than being appended to it.
        QTest::newRow("save") << QStringLiteral("999") << true << 999;
        QTest::newRow("discard") << QStringLiteral("999") << false << 22;
        QTest::newRow("save refused") << QStringLiteral("abc") << true << -1;
    }
    void escWithATypedEditAsksFirst()
    {
        QFETCH(QString, typed);
        QFETCH(bool, answer);
        QFETCH(int, stored);
        RecordsFixture f;
        f.WriteRecords(ThreeRecords());
        FakeNavigator nav;
        FrmData form(*f.app, nav);
        form.show();
        form.FormActivate();
        form.List1_DblClick(1);
        auto* time = Find<QLineEdit>(&form, QStringLiteral("Text1(1)"));
        QTest::keyClicks(time, typed);
        f.shell.answers = {answer};
        QTest::keyClick(time, Qt::Key_Escape);
        QVERIFY(!f.shell.messages.isEmpty());
        QCOMPARE(f.shell.messages[0].title, QStringLiteral("注意"));
        QCOMPARE(f.shell.messages[0].text, QStringLiteral("データが変更されています。記録しますか？"));
        // A refused save shows a second message, stays on the screen, keeps the typed text and
        // leaves 22 in the file.
        if (stored < 0) {
            QCOMPARE(f.shell.messages.size(), 2);   // why it was not written
            QVERIFY(nav.calls.isEmpty());
            QCOMPARE(time->text(), typed);
            QCOMPARE(ReadAllScoreRecords(*f.app).value()[1].seconds, 22);
            return;
        }
        // Otherwise exactly one question is shown before the form leads back to the hub.
        QCOMPARE(f.shell.messages.size(), 1);
        QCOMPARE(nav.calls, (QStringList{QStringLiteral("ShowHub"), QStringLiteral("UnloadRecordsManager")}));
        QCOMPARE(ReadAllScoreRecords(*f.app).value()[1].seconds, stored);
    }

    void escWithoutAnEditLeavesAtOnce()
    {
        RecordsFixture f;
        f.WriteRecords(ThreeRecords());
        FakeNavigator nav;
        FrmData form(*f.app, nav);
        form.show();
        form.FormActivate();
        form.List1_DblClick(1);
        QTest::keyClick(Find<QLineEdit>(&form, QStringLiteral("Text1(1)")), Qt::Key_Escape);
        // With nothing typed, Escape asks nothing.
        QVERIFY(f.shell.messages.isEmpty());
        QCOMPARE(nav.calls, (QStringList{QStringLiteral("ShowHub"), QStringLiteral("UnloadRecordsManager")}));
    }

    // Another PC holding the file: the notice is on the screen while the form waits, and after the
    // limit the teacher is told that nothing was written.
    void aHeldLockShowsTheNoticeAndWritesNothing()
    {
        RecordsFixture f;
        f.WriteRecords(ThreeRecords());
        FakeNavigator nav;
        FrmData form(*f.app, nav);
        form.show();
        form.FormActivate();
        form.List1_DblClick(1);
        // A short wait limit makes the refused write return soon; the file's bytes are kept to
        // prove later that nothing changed.
        form.Manager().SetLockWaitLimit(700);
        const QByteArray before = f.FileBytes();
        LockedFile other;
        // A second LockedFile holds the score file for the whole write; Open returning 0 is the
        // success this test needs.
        QCOMPARE(other.Open(f.ScorePath(), false), 0);
        auto* notice = Find<QFrame>(&form, QStringLiteral("Picture6"));
        auto* noticeText = Find<QLabel>(&form, QStringLiteral("Label8"));
        bool seen = false;
        QTimer look;
        look.setInterval(50);
        // The timer can only fire while Command2_Click is running if the form's wait lets Qt
        // process events, so `seen` turning true proves the notice was up during the wait.
        connect(&look, &QTimer::timeout, this, [&] {
            seen = seen || (notice->isVisible() && noticeText->text() == QStringLiteral("ほかのパソコンが記録中です…"));
        });
        look.start();
        Find<QLineEdit>(&form, QStringLiteral("Text1(1)"))->setText(QStringLiteral("5"));
        form.Command2_Click();
        look.stop();
        QVERIFY(seen);
        // After the limit the notice is hidden again and a single message says nothing was
        // written; the lock is released only then, and the file must match its earlier bytes.
        QVERIFY(!notice->isVisible());
        QCOMPARE(f.shell.messages.size(), 1);
        QVERIFY2(f.shell.messages[0].text.contains(QStringLiteral("何も書き込んでいません")), qPrintable(f.shell.messages[0].text));
        other.Close();
        QCOMPARE(f.FileBytes(), before);
    }

    // The export from the screen: the installation's own files are refused before any question;
    // another existing file is overwritten only after a yes.
    void exportRefusesOwnFilesAndAsksBeforeOverwriting()
    {
        RecordsFixture f;
        f.WriteRecords(ThreeRecords());
        FakeNavigator nav;
        FrmData form(*f.app, nav);
        form.show();
        form.FormActivate();
        // The first choice is the score file itself, which must be refused before any question is
        // asked.
        QString chosen = f.ScorePath();
        QString suggested;
        // Replaces the file dialog: the lambda records the suggested path and returns whatever
        // `chosen` holds at that moment.
        form.SetExportPathChooser([&](const QString& s) {
            suggested = s;
            return chosen;
        });
        const QByteArray records = f.FileBytes();
        Find<QPushButton>(&form, QStringLiteral("Command5"))->click();
        QVERIFY(!suggested.startsWith(f.app->paths.dataRoot));
        QCOMPARE(f.shell.messages.size(), 1);
        QVERIFY(f.shell.messages[0].text.contains(QStringLiteral("書き出しません")));
        QCOMPARE(f.FileBytes(), records);

        // The second choice is an existing file outside the installation; answering "no" keeps its
        // "older" content.
        chosen = f.dir.path() + QStringLiteral("/一覧.csv");
        QVERIFY(WriteBytes(chosen, "older"));
        f.shell.messages.clear();
        f.shell.answers = {false};
        Find<QPushButton>(&form, QStringLiteral("Command5"))->click();
        QCOMPARE(f.shell.messages.size(), 1);
        QVERIFY(f.shell.messages[0].text.contains(QStringLiteral("上書きしますか")));
        QFile kept(chosen);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("older"));
        kept.close();
        f.shell.answers = {true};
        Find<QPushButton>(&form, QStringLiteral("Command5"))->click();
        // After "yes" the last message counts the 3 exported records, and the file now holds the
        // export's text.
        QVERIFY(f.shell.messages.last().text.contains(QStringLiteral("3 件")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll().contains(QStringLiteral("結果").toUtf8()));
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
        // Record 1 is removed behind the form, so the opened third record moves to the second
        // place.
        QVERIFY(DeleteScoreRecord(*f.app, 1).ok());   // another PC
        Find<QLineEdit>(&form, QStringLiteral("Text1(1)"))->setText(QStringLiteral("1"));
        form.Command2_Click();
        QCOMPARE(f.shell.messages.size(), 1);
        QCOMPARE(Find<QAbstractItemView>(&form, QStringLiteral("List1"))->model()->rowCount(), 2);
        const auto all = ReadAllScoreRecords(*f.app).value();
        // The rewrite is refused with one message and the list is refilled to two rows; the second
        // record still holds 33 seconds, so the typed 1 was not written onto the shifted record.
        QCOMPARE(all[1].seconds, 33);
    }
};

QTEST_MAIN(TestFrmData)
#include "tst_frm_data.moc"
