// The window's own close (Alt+F4, the title bar, the window manager) on every pupil screen of the
// real program: sent to the real top-level window, as the window system sends it.
#include "startup/data_tree_fixture.h"
#include "support/fakes.h"

#include "app/form_host_gui.h"
#include "app/program_start_gui.h"
#include "drill/give_up_file.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

void Type(QWidget* w, const QString& ascii)
{
    for (QChar c : ascii)
        QTest::keyClick(w, c.toLatin1());
}

} // namespace

class TestWindowClose : public QObject {
    Q_OBJECT
private:
    struct Program {
        DataTreeFixture tree;
        FakeClock clock;
        ScriptedRandom random;   // every problem is 0.55 x 0.55 = 0.3025
        RecordingAudio audio;
        RecordingShell shell;
        std::unique_ptr<ProgramStart> start;
        FormHost* host = nullptr;
        AppState* app = nullptr;

        bool Start()
        {
            if (!tree.Build())
                return false;
            if (!WriteCp932(tree.dataRoot() + u"新名簿.txt"_s, u"12,2015,0,0,\"山田花子\",0,\"\",\"\"\n"_s) ||
                !WriteCp932(tree.soundFile(), DataTreeFixture::SoundText()))
                return false;
            clock.now = QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0));
            clock.autoAdvanceMs = 20;
            start = std::make_unique<ProgramStart>(clock, random, audio, shell, tree.programFolder());
            host = start->host.get();
            app = start->app.get();
            return true;
        }
        QWidget* Form(FormId id) const { return host->LoadedForm(id); }
    };

    // From the name screen to the pupil's page of 山田花子.
    static bool ChoosePupil(Program& p)
    {
        QWidget* names = p.Form(FormId::NameSelection);
        auto* list = names ? names->findChild<QListWidget*>(u"List1"_s) : nullptr;
        if (!list || list->count() < 2)
            return false;
        list->setFocus();
        list->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Return);
        return QTest::qWaitFor([&] { return p.Form(FormId::Hub) && !p.Form(FormId::NameSelection); });
    }

    static QPushButton* Button(QWidget* form, const QString& name)
    {
        return form ? form->findChild<QPushButton*>(name) : nullptr;
    }

private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    // The pupil's page closes back to the name screen; the name screen's close ends the program
    // as its exit button does (here without a menu program, which it says first).
    void pageGoesBackAndNameScreenEnds()
    {
        Program p;
        QVERIFY(p.Start());
        QTRY_VERIFY(p.Form(FormId::NameSelection) != nullptr);
        QVERIFY(ChoosePupil(p));

        QWidget* hub = p.Form(FormId::Hub);
        QTRY_VERIFY(Button(hub, u"Command1"_s)->isEnabled());
        QVERIFY(!hub->close());
        QTRY_VERIFY(p.Form(FormId::NameSelection) != nullptr);
        QTRY_VERIFY(p.Form(FormId::NameSelection)->isVisible());
        QCOMPARE(p.shell.endedWith, -1);

        QVERIFY(!p.Form(FormId::NameSelection)->close());
        QCOMPARE(p.shell.endedWith, 0);
        QVERIFY(p.app->programEnded);
        QCOMPARE(p.shell.messages.size(), 1);   // the menu program is not in this installation
    }

    // A run is never cut off by the window's close: the drill stays, the run goes on to its end and
    // its record; no give-up is counted. The results screen's close is "メニューへ" once it offers it.
    void drillStaysAndResultsGoToTheMenu()
    {
        Program p;
        QVERIFY(p.Start());
        QTRY_VERIFY(p.Form(FormId::NameSelection) != nullptr);
        QVERIFY(ChoosePupil(p));
        QTest::keyClick(p.Form(FormId::Hub), Qt::Key_1);
        QTRY_VERIFY(p.Form(FormId::Drill) != nullptr);
        QWidget* drill = p.Form(FormId::Drill);
        QTRY_VERIFY(drill->isVisible());

        // With the toolkit's Japanese loaded, the captions the drill shows in English stay so.
        QCOMPARE(drill->findChild<QLabel*>(u"sLabel17(1)"_s)->text(), u"Best"_s);
        QCOMPARE(drill->findChild<QLabel*>(u"sLabel17(0)"_s)->text(), u"YourBest"_s);
        QCOMPARE(drill->findChild<QLabel*>(u"sLabel17(2)"_s)->text(), u"Pass"_s);

        QVERIFY(!drill->close());
        QTest::qWait(50);
        QCOMPARE(p.Form(FormId::Drill), drill);
        QVERIFY(drill->isVisible());
        QCOMPARE(p.shell.endedWith, -1);
        const auto giveUps = CountGiveUpsOn(GiveUpFilePath(*p.app, 12), p.clock.Today());
        QVERIFY2(giveUps.ok(), qPrintable(giveUps.error()));
        QCOMPARE(giveUps.value(), 0);
        QCOMPARE(p.app->runFinishing, 0);

        for (int i = 0; i < 5; ++i) {
            Type(drill, u"0.3025"_s);
            QTest::keyClick(drill, Qt::Key_Space);
        }
        QTRY_VERIFY(p.Form(FormId::Results) != nullptr);
        QWidget* results = p.Form(FormId::Results);
        QTRY_VERIFY(p.Form(FormId::Drill) == nullptr);
        auto records = ReadRecentScoreRecords(ScoreFilePath(*p.app), kLoadWindow);
        QVERIFY2(records.ok(), qPrintable(records.error()));
        QCOMPARE(records->size(), size_t(1));

        // Before its buttons appear the results screen stays; then its close is "メニューへ".
        QWidget* menu = Button(results, u"Command4"_s);
        if (!menu->isVisible()) {
            QVERIFY(!results->close());
            QCOMPARE(p.Form(FormId::Results), results);
        }
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(!results->close());
        QTRY_VERIFY(p.Form(FormId::Results) == nullptr);
        QTRY_VERIFY(p.Form(FormId::Hub) != nullptr);
        QTRY_VERIFY(p.Form(FormId::Hub)->isVisible());
        QCOMPARE(p.shell.endedWith, -1);
    }

    // The waiting form goes when the next screen is up, never by its close.
    void waitingFormStays()
    {
        Program p;
        QVERIFY(p.Start());
        QTRY_VERIFY(p.Form(FormId::NameSelection) != nullptr);
        p.host->ShowWaiting();
        QWidget* waiting = p.Form(FormId::Waiting);
        QVERIFY(waiting);
        QCOMPARE(waiting->findChild<QLabel*>(u"Label19"_s)->text(), u"Just a moment, please."_s);
        QVERIFY(!waiting->close());
        QCOMPARE(p.Form(FormId::Waiting), waiting);
        QVERIFY(waiting->isVisible());
        p.host->UnloadWaiting();
    }
};

QTEST_MAIN(TestWindowClose)
#include "tst_window_close.moc"
