/*
 * Drives the startup screens and the form host. It covers the season colour for each month, a
 * splash screen that shows at once but loads the configuration only after its timer, then hands
 * over to the name screen or reports a missing file and ends. It also checks that runs spooled on
 * this PC move into the score file at start. Further tests cover the host's cycle of building a
 * form once, activating it on each show and deleting it later, a drill run that starts from reset
 * flags, the centred waiting screen, and the modal version box. Rig wires FakeClock,
 * ScriptedRandom, RecordingAudio and RecordingShell into one AppState, so each test reads what the
 * code played, showed or ended through them.
 */
#include "data_tree_fixture.h"

#include "common/date_serial.h"
#include "results/store/score_file.h"
#include "results/store/score_spool.h"
#include "startup/app_state.h"
#include "startup/basefrm_form.h"
#include "startup/firstfrm_form.h"
#include "startup/frmver_form.h"
#include "app/all_forms_gui.h"
#include "app/form_host_gui.h"
#include "app/program_start_gui.h"
#include "common/cp932.h"
#include "drill/main_frm_form.h"
#include "selection/namesel_form.h"
#include "startup/season.h"
#include "support/fake_navigator.h"
#include "support/fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The AppState holds raw pointers to Rig's own members, so Rig must outlive every form that uses
// app, and moving a Rig would leave those pointers on the old object.
struct Rig {
    std::unique_ptr<AppState> app = std::make_unique<AppState>();
    FakeClock clock;
    ScriptedRandom random;
    RecordingAudio audio;
    RecordingShell shell;
    Rig()
    {
        app->clock = &clock;
        app->random = &random;
        app->audio = &audio;
        app->shell = &shell;
    }
};

// A stand-in screen that counts its activations and can unload itself from its own handler.
class ProbeForm final : public QWidget, public ActivatableForm {
public:
    // Counts FormActivate calls; hostBuildsActivatesAndUnloads expects one for each ShowHub.
    int activations = 0;
    void FormActivate() override { ++activations; }
};

} // namespace

class TestStartupForms : public QObject {
    Q_OBJECT
private slots:
    // From these rows, January and February share one value, March to May share another with
    // December, June to August share a third, and September to November share a fourth.
    void seasonColour_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<uint>("colour");
        QTest::newRow("January") << 1 << 0xFF8000u;
        QTest::newRow("February") << 2 << 0xFF8000u;
        QTest::newRow("March") << 3 << 0xC0FFC0u;
        QTest::newRow("May") << 5 << 0xC0FFC0u;
        QTest::newRow("June") << 6 << 0x00C0C0u;
        QTest::newRow("August") << 8 << 0x00C0C0u;
        QTest::newRow("September") << 9 << 0xC04000u;
        QTest::newRow("November") << 11 << 0xC04000u;
        QTest::newRow("December") << 12 << 0xC0FFC0u;
    }
    void seasonColour()
    {
        QFETCH(int, month);
        QFETCH(uint, colour);
        QCOMPARE(SeasonColourForMonth(month), colour);
    }

    void splashHandsOver_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<uint>("colour");
        QTest::newRow("January") << QDate(2027, 1, 15) << 0xFF8000u;
        QTest::newRow("June") << QDate(2026, 6, 1) << 0x00C0C0u;
        QTest::newRow("December") << QDate(2026, 12, 31) << 0xC0FFC0u;
    }
    void splashHandsOver()
    {
        QFETCH(QDate, today);
        QFETCH(uint, colour);
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        Rig rig;
        // The FakeClock's date is the only input to the season colour that FormLoad sets.
        rig.clock.now = QDateTime(today, QTime(9, 30, 0));
        FakeNavigator nav;
        // QPointer lets the test see the splash delete itself after handing over.
        QPointer<Firstfrm> splash = new Firstfrm(*rig.app, nav, tree.programFolder(), ProgramStartSteps());
        // A 100 ms single-shot timer defers all reading until the event loop runs, which is why
        // nothing has been read right after FormLoad.
        QCOMPARE(splash->Timer1->interval(), 100);
        QVERIFY(splash->Timer1->isSingleShot());
        QCOMPARE(splash->Label19->text(), u"Just a moment, please."_s);

        QElapsedTimer elapsed;
        elapsed.start();
        splash->FormLoad();
        QVERIFY(splash->isVisible());
        QCOMPARE(rig.app->seasonColour, colour);
        // Nothing is read before the timer has run.
        QVERIFY(nav.calls.isEmpty());
        QVERIFY(rig.app->programTitle.isEmpty());

        // QTRY spins the event loop, so the timer fires, the configuration loads and the name
        // screen is requested exactly once.
        QTRY_COMPARE(nav.calls, QStringList{u"ShowNameSelection"_s});
        qInfo("splash to name screen: %lld ms", static_cast<long long>(elapsed.elapsed()));
        QCOMPARE(rig.app->programTitle, u"ケタワザ筆算"_s);
        QCOMPARE(rig.app->schoolName, u"ケタワザ塾"_s);
        QVERIFY(rig.shell.messages.isEmpty());
        QTRY_VERIFY(splash.isNull());
    }

    void splashReportsMissingConfiguration()
    {
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        // With the common file removed, the start must show one message that names the file, end
        // the program once and navigate nowhere.
        QVERIFY(QFile::remove(tree.commonFile()));
        Rig rig;
        FakeNavigator nav;
        QPointer<Firstfrm> splash = new Firstfrm(*rig.app, nav, tree.programFolder(), ProgramStartSteps());
        splash->FormLoad();
        QTRY_COMPARE(rig.shell.endedWith, 1);
        QVERIFY(rig.app->programEnded);
        QCOMPARE(rig.shell.messages.size(), 1);
        QVERIFY2(rig.shell.messages[0].text.contains(tree.commonFile()), qPrintable(rig.shell.messages[0].text));
        QVERIFY2(rig.shell.messages[0].text.contains(u"見つかりません"_s), qPrintable(rig.shell.messages[0].text));
        QVERIFY(nav.calls.isEmpty());
        QTRY_VERIFY(splash.isNull());
    }

    void startMovesRunsKeptOnThisPc()
    {
        // A run kept on this PC while the data folder was away reaches the score file at the
        // next start, before the name screen counts the runs.
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        ScoreRecord kept;
        kept.playDate = DateSerial(QDate(2026, 12, 11));
        kept.pupilNumber = 12;
        kept.level = 1;
        kept.seconds = 61;
        // A spooled record is written to the program folder; after the start, the score file must
        // hold exactly its bytes and the spool must be empty.
        QVERIFY(WriteBytes(tree.programFolder() + u"/未送信成績.dat"_s, EncodeScoreRecord(kept)));
        Rig rig;
        FakeNavigator nav;
        QPointer<Firstfrm> splash = new Firstfrm(*rig.app, nav, tree.programFolder(), ProgramStartSteps());
        splash->FormLoad();
        QTRY_COMPARE(nav.calls, QStringList{u"ShowNameSelection"_s});
        QFile score(tree.dataRoot() + u"ケタワザ/成績累積データ.dat"_s);
        QVERIFY(score.open(QIODevice::ReadOnly));
        QCOMPARE(score.readAll(), EncodeScoreRecord(kept));
        QCOMPARE(SpooledRecordCount(*rig.app), 0);
        QTRY_VERIFY(splash.isNull());
    }

    // The splash hands over to the program's own name screen, built by the host as the program
    // registers it, listing the roster.
    void splashThroughHostShowsNameScreen()
    {
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        // Two roster lines of eight fields each: a teacher and one pupil, whose name must appear
        // in the list.
        QVERIFY(WriteCp932(tree.dataRoot() + u"新名簿.txt"_s,
                           u"1,1990,0,0,\"先生\",0,\"\",\"\"\n12,2015,0,0,\"山田花子\",0,\"\",\"\"\n"_s));
        Rig rig;
        FormHost host(*rig.app);
        RegisterProgramForms(host);
        // The host itself serves as the splash's navigator, so the hand-over builds the real
        // registered name screen.
        auto* splash = new Firstfrm(*rig.app, host, tree.programFolder(), ProgramStartSteps());
        splash->FormLoad();
        QTRY_VERIFY(host.LoadedForm(FormId::NameSelection) != nullptr);
        auto* form = qobject_cast<namesel*>(host.LoadedForm(FormId::NameSelection));
        QVERIFY(form);
        QVERIFY(form->isVisible());
        auto* list = form->findChild<QListWidget*>(u"List1"_s);
        QVERIFY(list);
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        QVERIFY2(names.join(u'|').contains(u"山田花子"_s), qPrintable(names.join(u'|')));
        QCOMPARE(form->focusWidget(), list);
        QVERIFY(rig.shell.messages.isEmpty());
    }

    void hostBuildsActivatesAndUnloads()
    {
        Rig rig;
        FormHost host(*rig.app);
        int built = 0;
        host.RegisterFactory(FormId::Hub, [&built](AppState&, Navigator&) -> QWidget* {
            ++built;
            return new ProbeForm;
        });
        // The second ShowHub reuses the loaded form: one build, two activations.
        host.ShowHub();
        host.ShowHub();
        QCOMPARE(built, 1);
        QPointer<QWidget> hub = host.LoadedForm(FormId::Hub);
        QVERIFY(hub);
        // The object name comes from the host, since ProbeForm sets none.
        QCOMPARE(hub->objectName(), u"seisekitime1"_s);
        QCOMPARE(static_cast<ProbeForm*>(hub.data())->activations, 2);
        QVERIFY(host.IsHubLoaded());

        // Unloaded from the form's own handler: it must outlive the handler.
        auto* button = new QPushButton(hub);
        // UnloadHub runs inside the hub's own click handler; the hub is still alive afterwards, so
        // deletion happens later, and QTRY waits for it.
        connect(button, &QPushButton::clicked, hub, [&host, hub] {
            host.UnloadHub();
            QVERIFY(hub);
            hub->setWindowTitle(u"still here"_s);
        });
        button->click();
        QVERIFY(!host.IsHubLoaded());
        QVERIFY(!hub->isVisible());
        QTRY_VERIFY(hub.isNull());

        // Once unloaded, showing the hub builds a new one through the factory.
        host.ShowHub();
        QCOMPARE(built, 2);
    }

    // A new run starts from a clean state on the program's own drill screen, with its first problem.
    void startDrillRunResetsTheRun()
    {
        Rig rig;
        QTemporaryDir dir;
        rig.app->paths.dataFolder = dir.path() + u"/"_s;
        rig.app->pupilId = 12;
        rig.app->pupilName = u"山田花子"_s;
        rig.app->currentLevel = 1;
        rig.app->levelNames[1] = u"レベル１"_s;
        rig.app->criteria[1].targetTime = 40;
        rig.app->criteria[1].lowestPassTime = 60;
        rig.random.fallback = 0.37;
        FormHost host(*rig.app);
        RegisterProgramForms(host);
        // Every per-run flag is left dirty so that StartDrillRun's reset of each one shows.
        rig.app->runFinished = 1;
        rig.app->runFinishing = 1;
        rig.app->answerBusy = 1;
        rig.app->plusKeyState = 2;
        rig.app->correctCount = 5;
        rig.app->timeUp = 1;
        host.StartDrillRun();
        QCOMPARE(rig.app->runFinished, 0);
        QCOMPARE(rig.app->runFinishing, 0);
        QCOMPARE(rig.app->answerBusy, 0);
        QCOMPARE(rig.app->plusKeyState, 0);
        QCOMPARE(rig.app->correctCount, 0);
        QCOMPARE(rig.app->timeUp, 0);
        auto* drill = qobject_cast<MainFrm*>(host.LoadedForm(FormId::Drill));
        QVERIFY(drill);
        QVERIFY(drill->isVisible());
        // The first problem is up: both factors shown, and the pupil types into an empty answer.
        auto* first = drill->findChild<QLabel*>(u"Label1(0)"_s);
        auto* second = drill->findChild<QLabel*>(u"Label1(1)"_s);
        auto* answer = drill->findChild<QLabel*>(u"inputLabel"_s);
        QVERIFY(first && second && answer);
        // 4.3 x 4.3 from the scripted draws, in place of the design-time digits.
        QVERIFY2(first->text().contains(u"43"_s), qPrintable(first->text()));
        QVERIFY2(second->text().contains(u"43"_s), qPrintable(second->text()));
        QVERIFY(answer->text().isEmpty());
        host.UnloadDrill();
    }

    void waitingForm()
    {
        Rig rig;
        FormHost host(*rig.app);
        host.ShowWaiting();
        auto* waiting = qobject_cast<BASEFRM*>(host.LoadedForm(FormId::Waiting));
        QVERIFY(waiting);
        QVERIFY(waiting->isVisible());
        QCOMPARE(waiting->findChild<QLabel*>(u"Label19"_s)->text(), u"Just a moment, please."_s);
        const QRect pic = waiting->Picture1->geometry();
        // Centred within one pixel, because halving an odd size with integer division rounds down.
        QVERIFY(qAbs(pic.center().x() - waiting->width() / 2) <= 1);
        QVERIFY(qAbs(pic.center().y() - waiting->height() / 2) <= 1);
        QPointer<QWidget> gone = waiting;
        host.UnloadWaiting();
        QTRY_VERIFY(gone.isNull());
    }

    void versionBox()
    {
        Rig rig;
        rig.app->programTitle = u"ケタワザ筆算"_s;
        FormHost host(*rig.app);
        QString title, version, caption;
        bool answered = false;
        // The box is modal: answer it from the event loop it runs, once it is up.
        QTimer poke;
        poke.setInterval(10);
        connect(&poke, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<frmver*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poke.stop();
            caption = box->windowTitle();
            title = box->findChild<QLabel*>(u"Label1"_s)->text();
            version = box->findChild<QLabel*>(u"Label2"_s)->text();
            box->findChild<QPushButton*>(u"Command1"_s)->click();
            answered = true;
        });
        poke.start();
        host.ShowVersionBox(nullptr);
        QVERIFY(answered);
        QCOMPARE(caption, u"ﾊﾞｰｼﾞｮﾝ情報"_s);
        QCOMPARE(title, u"ケタワザ筆算"_s);
        QCOMPARE(version, u"Version1.0.0"_s);
        // After the click, no modal widget is left open.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(TestStartupForms)
#include "tst_startup_forms.moc"
