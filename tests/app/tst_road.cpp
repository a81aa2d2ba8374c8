// The whole program on a temporary installation: start-up, a pupil chosen by keyboard, level 1
// started with the key "1", five problems answered (one wrong first), the results screen, back to
// the pupil's page, back to the name screen, and the one new record in the score file; and the
// teacher's buttons, each to its screen and back.
#include "startup/data_tree_fixture.h"
#include "support/fakes.h"

#include "common/date_serial.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"
#include "app/form_host_gui.h"
#include "app/program_start_gui.h"
#include "startup/gui/screen_gui.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

void Type(QWidget* w, const QString& ascii)
{
    for (QChar c : ascii)
        QTest::keyClick(w, c.toLatin1());
}

QString LabelText(QWidget* form, const QString& name)
{
    auto* label = form ? form->findChild<QLabel*>(name) : nullptr;
    return label ? label->text() : u"<no %1>"_s.arg(name);
}

} // namespace

class TestRoad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void walkTheWholeRoad()
    {
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        // Two pupils in school year 2026: 山田花子 is in the fifth year, 佐藤一郎 in the first year of
        // junior high; the younger cohort is listed first.
        QVERIFY(WriteCp932(tree.dataRoot() + u"新名簿.txt"_s,
                           u"12,2015,0,0,\"山田花子\",0,\"\",\"\"\n"
                           "7,2013,0,0,\"佐藤一郎\",0,\"\",\"\"\n"_s));
        // A sound file for every cue the road plays.
        QVERIFY(WriteCp932(tree.soundFile(), DataTreeFixture::SoundText()));

        FakeClock clock;
        clock.now = QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0));
        clock.autoAdvanceMs = 20;  // lets the pause before the results screen come to its end
        ScriptedRandom random;     // every draw 0.5: each problem is 0.55 x 0.55 = 0.3025
        RecordingAudio audio;
        RecordingShell shell;
        ProgramStart program(clock, random, audio, shell, tree.programFolder());
        AppState* app = program.app.get();
        FormHost& host = *program.host;

        // The name screen, after the splash's timer.
        QTRY_VERIFY(host.LoadedForm(FormId::NameSelection) != nullptr);
        QWidget* names = host.LoadedForm(FormId::NameSelection);
        auto* list = names->findChild<QListWidget*>(u"List1"_s);
        QVERIFY(list);
        QCOMPARE(list->count(), 3);
        QVERIFY(list->item(1)->text().contains(u"山田花子"_s));
        QCOMPARE(LabelText(names, u"Label1"_s), u"あなたの名前を選んでネ"_s);

        // Choose by keyboard: down to the first pupil, Enter confirms.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(host.LoadedForm(FormId::Hub) != nullptr);
        QCOMPARE(app->pupilId, 12);
        QCOMPARE(app->pupilName, u"山田花子"_s);
        QWidget* hub = host.LoadedForm(FormId::Hub);
        QTRY_VERIFY(host.LoadedForm(FormId::NameSelection) == nullptr);
        QCOMPARE(LabelText(hub, u"Label3(1)"_s), u"レベル１"_s);
        QCOMPARE(LabelText(hub, u"Label3(2)"_s), u"レベル２"_s);
        QCOMPARE(LabelText(hub, u"Label14(1)"_s), u"-----"_s);
        QCOMPARE(LabelText(hub, u"Label18"_s), u"本日総回数＝0回"_s);

        // Level 1 with the key "1".
        QTest::keyClick(hub, Qt::Key_1);
        QTRY_VERIFY(host.LoadedForm(FormId::Drill) != nullptr);
        QWidget* drill = host.LoadedForm(FormId::Drill);
        QCOMPARE(app->currentLevel, 1);
        QCOMPARE(LabelText(drill, u"Label1(0)"_s), u"055"_s);
        QCOMPARE(LabelText(drill, u"Label1(1)"_s), u"055"_s);

        // One wrong answer: the solution, the penalty, then "+" twice.
        Type(drill, u"1"_s);
        QTest::keyClick(drill, Qt::Key_Space);
        QVERIFY(drill->findChild<QLabel*>(u"Label3"_s)->isVisibleTo(drill));
        QCOMPARE(LabelText(drill, u"Label2"_s), u"03025"_s);
        Type(drill, u"++"_s);
        QVERIFY(!drill->findChild<QLabel*>(u"Label3"_s)->isVisibleTo(drill));

        // Four right answers, then forty seconds pass and the tick shows 60 + 40.
        for (int i = 0; i < 4; ++i) {
            Type(drill, u"0.3025"_s);
            QTest::keyClick(drill, Qt::Key_Space);
        }
        QCOMPARE(LabelText(drill, u"sLabel9"_s), u"1"_s);
        clock.Advance(40);
        QTRY_COMPARE_WITH_TIMEOUT(LabelText(drill, u"sLabel10"_s), u"100"_s, 5000);

        // The fifth right answer ends the run; the results screen follows the pause.
        Type(drill, u".3025"_s);
        QTest::keyClick(drill, Qt::Key_Space);
        QTRY_VERIFY(host.LoadedForm(FormId::Results) != nullptr);
        QWidget* results = host.LoadedForm(FormId::Results);
        QTRY_VERIFY(host.LoadedForm(FormId::Drill) == nullptr);
        QCOMPARE(LabelText(results, u"Label18"_s), u"今の成績：100秒"_s);
        QCOMPARE(LabelText(results, u"Label19"_s), u"獲得ポイント：5点×1→5点"_s);
        QCOMPARE(LabelText(results, u"Label17"_s), u"山田花子"_s);
        // The first run of the level is everyone's best so far.
        QCOMPARE(LabelText(results, u"Label20"_s), u"！！！最高新記録！！！"_s);
        auto* menu = results->findChild<QPushButton*>(u"Command4"_s);
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton);

        // Back on the pupil's page: the run is counted.
        QTRY_VERIFY(host.LoadedForm(FormId::Results) == nullptr);
        QTRY_VERIFY(host.LoadedForm(FormId::Hub) != nullptr);
        hub = host.LoadedForm(FormId::Hub);
        QTRY_COMPARE(LabelText(hub, u"Label14(1)"_s), u"1回/5点"_s);
        QCOMPARE(LabelText(hub, u"Label15(1)"_s), u"1回/5点"_s);
        QCOMPARE(LabelText(hub, u"Label18"_s), u"本日総回数＝1回"_s);
        QCOMPARE(LabelText(hub, u"Label2(1)"_s), u"○"_s);

        // "戻る(0)": the name screen counts the run too (display mode 1: points today / ever).
        QTest::keyClick(hub, Qt::Key_0);
        QTRY_VERIFY(host.LoadedForm(FormId::NameSelection) != nullptr);
        names = host.LoadedForm(FormId::NameSelection);
        list = names->findChild<QListWidget*>(u"List1"_s);
        QTRY_VERIFY(list->count() == 3);
        QVERIFY2(list->item(1)->text().endsWith(u"   5/      5"_s), qPrintable(list->item(1)->text()));
        QVERIFY2(list->item(2)->text().endsWith(u"  　/       "_s), qPrintable(list->item(2)->text()));

        // Exactly one record, the pupil's, in the score file.
        auto records = ReadRecentScoreRecords(ScoreFilePath(*app), kLoadWindow);
        QVERIFY2(records.ok(), qPrintable(records.error()));
        QCOMPARE(static_cast<int>(records->size()), 1);
        const ScoreRecordFields& r = records->front();
        QCOMPARE(r.pupilNumber, std::int16_t(12));
        QCOMPARE(r.level, std::int16_t(1));
        QCOMPARE(r.seconds, 100);
        QCOMPARE(r.playDate, DateSerial(QDate(2026, 12, 12)));
        QVERIFY(shell.messages.isEmpty());
        QCOMPARE(shell.endedWith, -1);
    }

    // The teacher's page as a new user tries it: each teacher button opens its screen, and Esc or
    // "解説終わり" leads back to the page.
    void teacherButtonsLeadSomewhereAndBack()
    {
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        QVERIFY(WriteCp932(tree.dataRoot() + u"新名簿.txt"_s,
                           u"1,1990,0,0,\"先生\",0,\"\",\"\"\n"
                           "12,2015,0,0,\"山田花子\",0,\"\",\"\"\n"_s));
        QVERIFY(WriteCp932(tree.soundFile(), DataTreeFixture::SoundText()));
        FakeClock clock;
        ScriptedRandom random;
        RecordingAudio audio;
        RecordingShell shell;
        ProgramStart program(clock, random, audio, shell, tree.programFolder());
        FormHost& host = *program.host;

        QTRY_VERIFY(host.LoadedForm(FormId::NameSelection) != nullptr);
        auto* list = host.LoadedForm(FormId::NameSelection)->findChild<QListWidget*>(u"List1"_s);
        int teacherRow = -1;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(u"先生"_s))
                teacherRow = i;
        QVERIFY(teacherRow >= 0);
        list->setFocus();
        list->setCurrentRow(teacherRow);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(host.LoadedForm(FormId::Hub) != nullptr);

        const auto openTool = [&](const QString& button, FormId tool) {
            QWidget* hub = host.LoadedForm(FormId::Hub);
            QTest::mouseClick(hub->findChild<QPushButton*>(u"Command8"_s), Qt::LeftButton);
            QTest::mouseClick(hub->findChild<QPushButton*>(button), Qt::LeftButton);
            QTRY_VERIFY(host.LoadedForm(tool) != nullptr);
            QTRY_VERIFY(host.LoadedForm(FormId::Hub) == nullptr);
            QWidget* form = host.LoadedForm(tool);
            QVERIFY(form->findChild<QLabel*>(u"PlaceholderTitle"_s) == nullptr);
            QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_Escape);
            QTRY_VERIFY(host.LoadedForm(tool) == nullptr);
            QTRY_VERIFY(host.LoadedForm(FormId::Hub) != nullptr);
        };
        openTool(u"Command10(0)"_s, FormId::RecordsManager);
        openTool(u"Command10(1)"_s, FormId::CriteriaEditor);

        // The explanation is modal: it is ended from inside its own event loop.
        bool closed = false;
        QTimer::singleShot(0, this, [&] {
            QWidget* viewer = QApplication::activeModalWidget();
            if (viewer && viewer->objectName() == u"frmBrowser"_s) {
                QTest::mouseClick(viewer->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
                closed = true;
            }
        });
        QTest::mouseClick(host.LoadedForm(FormId::Hub)->findChild<QPushButton*>(u"Command30(1)"_s), Qt::LeftButton);
        QVERIFY(closed);
        QVERIFY(host.LoadedForm(FormId::Hub) != nullptr);
        QVERIFY2(shell.messages.isEmpty(), qPrintable(shell.messages.value(0).text));
    }
};

QTEST_MAIN(TestRoad)
#include "tst_road.moc"
