/*
 * Drives the namesel selection screen end to end with fakes: a SelectionFixture for data and
 * AppState, a FakeNavigator that records calls such as ShowHub, UnloadHub and ShowVersionBox, and
 * widgets found by object name. Screen::Open builds the form, shows it and calls FormActivate,
 * which fills the list; a later FormActivate alone stands for returning to the screen from the
 * hub. The cases cover the opening state, the ways to confirm a name, the wrong-answer cue when no
 * name is chosen, rebuilding from the score file, a missing data folder, roster or launcher, the
 * single-instance lock, the version box and the information page.
 */
#include "common/date_serial.h"
#include "platform/single_instance.h"
#include "results/store/score_file.h"
#include "selection/namesel_form.h"
#include "selection_fixture.h"
#include "support/fake_navigator.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QFile>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>
#include <QTextBrowser>

namespace {

// n full-width spaces (U+3000), used for the padding after names.
QString FS(int n) { return QString(n, QChar(0x3000)); }

void WriteSmallRoster(SelectionFixture& fx)
{
    // Cohorts 2001, 1995 and 2004; the shown list puts the 2004 pupil first, so rows 1 to 3 hold
    // pupils 4, 1 and 3.
    fx.WriteRoster({
        RosterLine(1, 2001, QStringLiteral("山田太郎")),  // 小2
        RosterLine(3, 1995, QStringLiteral("佐藤一")),    // 中2
        RosterLine(4, 2004, QStringLiteral("小林")),      // 幼2
    });
    // Level 1's target and multiplier: against this 60 s target a 30 s run scores 20 points and a
    // 60 s run scores 10.
    fx.app->criteria[1].targetTime = 60;
    fx.app->criteria[1].pointMultiplier = 1.0f;
}

// Appends one finished run of today to the score file, as the drill would have stored it.
void AppendRun(SelectionFixture& fx, int pupil, int level, int seconds)
{
    // These records go to the score file, which the form reads when it builds the list, unlike the
    // stats filled in directly by the list-only cases.
    ScoreRecord r;
    r.playDate = DateSerial(fx.clock.Today());
    r.playClock = 0.5;
    // Pupil and level are stored as 16-bit fields of the record.
    r.pupilNumber = static_cast<std::int16_t>(pupil);
    r.level = static_cast<std::int16_t>(level);
    r.seconds = seconds;
    QFile f(ScoreFilePath(*fx.app));
    // Append mode lets several calls add records one after another; a failed open records a
    // failure and returns before writing.
    QVERIFY(f.open(QIODevice::Append));
    f.write(EncodeScoreRecord(r));
}

// The form refers to the fixture's AppState and to the navigator; as the last member it is
// destroyed before both.
struct Screen {
    SelectionFixture fx;
    FakeNavigator nav;
    std::unique_ptr<namesel> form;

    void Open()
    {
        // FormActivate after show fills the list; other cases call it again alone to stand for
        // coming back to the screen.
        form = std::make_unique<namesel>(*fx.app, nav);
        form->show();
        form->FormActivate();
    }
    // Looks up a child widget by object name; names such as "Option1(1)" carry the index in the
    // text.
    template <class T> T* Find(const QString& name) const { return form->findChild<T*>(name); }
    QListWidget* List1() const { return Find<QListWidget>(QStringLiteral("List1")); }
    QString Label1() const { return Find<QLabel>(QStringLiteral("Label1"))->text(); }
    QStringList Lines() const
    {
        // Every row, the header at row 0 included.
        QStringList lines;
        for (int i = 0; i < List1()->count(); ++i)
            lines << List1()->item(i)->text();
        return lines;
    }
};

}  // namespace

class TestNameselForm : public QObject {
    Q_OBJECT
private slots:
    void opensInPointsModeWithAllGrades();
    void clickShowsChoice();
    void confirmWays_data();
    void confirmWays();
    void doubleClickConfirms();
    void confirmWithoutNamePlaysWrongCue_data();
    void confirmWithoutNamePlaysWrongCue();
    void returningRebuildsAndShowsButton();
    void filterAndModeChanges();
    void folderAwayListsNamesWithoutCounts();
    void missingLauncherIsSaidThenEnds();
    void missingRosterIsSaidOnce();
    void secondCopyIsRefused();
    void guardOutlivesTheScreen();
    void lockThatCannotBeTakenIsNotASecondCopy();
    void titleClickOpensVersionBox();
    void showsInformationPage();
};

void TestNameselForm::opensInPointsModeWithAllGrades()
{
    Screen s;
    WriteSmallRoster(s.fx);
    // hubLoaded makes the form see a loaded hub, which opening unloads, as the UnloadHub call
    // shows.
    s.nav.hubLoaded = true;
    s.Open();
    QVERIFY(s.form->Loaded());
    // Opening selects mode 1, points, and the all-grades filter; the combo holds twelve entries,
    // the last being 小１.
    QVERIFY(s.Find<QRadioButton>(QStringLiteral("Option1(1)"))->isChecked());
    QCOMPARE(s.form->DisplayMode(), 1);
    auto* combo = s.Find<QComboBox>(QStringLiteral("Combo1"));
    QCOMPARE(combo->count(), 12);
    QCOMPARE(combo->currentText(), QStringLiteral("全学年"));
    QCOMPARE(combo->itemText(11), QStringLiteral("小１"));
    QCOMPARE(s.fx.app->gradeFilter, QStringLiteral("全学年"));
    QCOMPARE(s.List1()->currentRow(), 0);
    // With no runs yet every points line shows blank fields; rows run 幼2, 小2, 中2, the youngest
    // cohort first.
    QCOMPARE(s.Lines(), (QStringList{QStringLiteral("－－－－－－"),
                                     QStringLiteral("幼2 小林") + FS(4) + QStringLiteral("  　/       "),
                                     QStringLiteral("小2 山田太郎") + FS(2) + QStringLiteral("  　/       "),
                                     QStringLiteral("中2 佐藤一") + FS(3) + QStringLiteral("  　/       ")}));
    QCOMPARE(s.Label1(), QStringLiteral("あなたの名前を選んでネ"));
    // The title comes from programTitle in a 48 pt font, and the window colour from seasonColour.
    QCOMPARE(s.Find<QLabel>(QStringLiteral("Label4"))->text(), QStringLiteral("ケタワザ筆算"));
    QCOMPARE(s.Find<QLabel>(QStringLiteral("Label4"))->font().pointSize(), 48);
    QVERIFY(s.Find<QWidget>(QStringLiteral("Picture5"))->isHidden());
    QVERIFY(s.nav.calls.contains(QStringLiteral("UnloadHub")));
    QCOMPARE(s.form->palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
}

void TestNameselForm::clickShowsChoice()
{
    Screen s;
    WriteSmallRoster(s.fx);
    s.Open();
    // Row 2 is pupil 1; choosing a row only shows the name part in Label1 and the number in
    // Label2, with no ShowHub call. Going back to the header restores the prompt.
    s.List1()->setCurrentRow(2);
    QCOMPARE(s.Label1(), QStringLiteral("小2 山田太郎") + FS(2));
    QCOMPARE(s.Find<QLabel>(QStringLiteral("Label2"))->text(), QStringLiteral("1"));
    s.List1()->setCurrentRow(0);
    QCOMPARE(s.Label1(), QStringLiteral("あなたの名前を選んでネ"));
    QVERIFY(s.nav.calls.filter(QStringLiteral("ShowHub")).isEmpty());
}

void TestNameselForm::confirmWays_data()
{
    QTest::addColumn<int>("way");  // 0 button, 1 Enter, 2 space, 3 "1"
    QTest::newRow("button") << 0;
    QTest::newRow("Enter") << 1;
    QTest::newRow("space") << 2;
    QTest::newRow("key 1") << 3;
}

void TestNameselForm::confirmWays()
{
    QFETCH(int, way);
    Screen s;
    WriteSmallRoster(s.fx);
    s.Open();
    s.List1()->setCurrentRow(3);  // 中2 佐藤一
    auto* button = s.Find<QPushButton>(QStringLiteral("Command14"));
    switch (way) {
    case 0: QTest::mouseClick(button, Qt::LeftButton); break;
    case 1: QTest::keyClick(s.List1(), Qt::Key_Return); break;
    case 2: QTest::keyClick(s.List1(), Qt::Key_Space); break;
    default: QTest::keyClick(s.List1(), Qt::Key_1); break;
    }
    // Each of the four ways confirms once and fills the AppState: id 3, the name, the grade with a
    // full-width digit, and loginTime as seconds since midnight from the fake clock,
    // 9*3600+30*60+15 = 34215.
    QCOMPARE(s.nav.calls.filter(QStringLiteral("ShowHub")).size(), 1);
    QCOMPARE(s.fx.app->pupilId, 3);
    QCOMPARE(s.fx.app->pupilName, QStringLiteral("佐藤一"));
    QCOMPARE(s.fx.app->pupilGrade, QStringLiteral("中２"));
    QCOMPARE(s.fx.app->loginTime, 9 * 3600 + 30 * 60 + 15);
    QCOMPARE(s.fx.app->nameJustChosen, 1);
    QCOMPARE(s.fx.app->levelCount, 2);
    QCOMPARE(s.fx.app->levelNames[2], QStringLiteral("レベル２"));
    // After a confirm the button is hidden and Picture5 shown; no sound plays for a valid choice.
    QVERIFY(button->isHidden());
    QVERIFY(!s.Find<QWidget>(QStringLiteral("Picture5"))->isHidden());
    QVERIFY(s.fx.audio.played.isEmpty());
    // With the button hidden, "1" no longer confirms; Enter still does.
    QTest::keyClick(s.List1(), Qt::Key_1);
    QCOMPARE(s.nav.calls.filter(QStringLiteral("ShowHub")).size(), 1);
    // Key_Enter is the keypad key, where the second way used Key_Return; both confirm.
    QTest::keyClick(s.List1(), Qt::Key_Enter);
    QCOMPARE(s.nav.calls.filter(QStringLiteral("ShowHub")).size(), 2);
}

void TestNameselForm::doubleClickConfirms()
{
    Screen s;
    WriteSmallRoster(s.fx);
    s.Open();
    QListWidget* list = s.List1();
    // A click first selects row 2, pupil 1, then a double click at the same point confirms it.
    const QRect rect = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    // After the double click Label1 holds the line up to the blank today-points field, a longer
    // piece than a single click leaves.
    QCOMPARE(s.Label1(), QStringLiteral("小2 山田太郎") + FS(2) + QStringLiteral("  　"));
    QCOMPARE(s.fx.app->pupilId, 1);
    QCOMPARE(s.fx.app->pupilGrade, QStringLiteral("小２"));
    QCOMPARE(s.nav.calls.filter(QStringLiteral("ShowHub")).size(), 1);
}

void TestNameselForm::confirmWithoutNamePlaysWrongCue_data()
{
    QTest::addColumn<int>("way");  // 0 space on the header, 1 button, 2 key "1"
    QTest::newRow("space on header") << 0;
    QTest::newRow("button") << 1;
    QTest::newRow("key 1") << 2;
}

void TestNameselForm::confirmWithoutNamePlaysWrongCue()
{
    QFETCH(int, way);
    Screen s;
    WriteSmallRoster(s.fx);
    s.Open();
    // A marker id: a refused confirm must leave it untouched.
    s.fx.app->pupilId = 77;
    // Row 0, the header, is current after opening, so each way tries to confirm no pupil; the
    // third way sends "1" to the form rather than to the list.
    if (way == 0)
        QTest::keyClick(s.List1(), Qt::Key_Space);
    else if (way == 1)
        QTest::mouseClick(s.Find<QPushButton>(QStringLiteral("Command14")), Qt::LeftButton);
    else
        QTest::keyClick(s.form.get(), Qt::Key_1);
    // Exactly one sound, the single wrong-cue variant set up by the fixture; the screen stays as
    // it was, with the button still showing.
    QCOMPARE(s.fx.audio.played, QStringList{s.fx.WrongCuePath()});
    QCOMPARE(s.fx.app->nameJustChosen, 1);
    QCOMPARE(s.fx.app->pupilId, 77);
    QVERIFY(s.nav.calls.filter(QStringLiteral("ShowHub")).isEmpty());
    QVERIFY(!s.Find<QPushButton>(QStringLiteral("Command14"))->isHidden());
    QCOMPARE(s.Label1(), QStringLiteral("あなたの名前を選んでネ"));
}

void TestNameselForm::returningRebuildsAndShowsButton()
{
    Screen s;
    WriteSmallRoster(s.fx);
    s.Open();
    s.List1()->setCurrentRow(2);
    // Confirming pupil 1 with "1" hides the button, as it is while the pupil is on the hub.
    QTest::keyClick(s.List1(), Qt::Key_1);
    QVERIFY(s.Find<QPushButton>(QStringLiteral("Command14"))->isHidden());

    // Two runs on the hub: 30 s (20 points) and 60 s (10 points) against a target of 60 s.
    AppendRun(s.fx, 1, 1, 30);
    AppendRun(s.fx, 1, 1, 60);
    s.Find<QRadioButton>(QStringLiteral("Option1(3)"))->click();  // a mode other than the one on return
    // Coming back resets the mode to points, shows the button, hides Picture5 and rebuilds the
    // line from the score file: 20 + 10 = 30 points both today and in all.
    s.form->FormActivate();
    QVERIFY(!s.Find<QPushButton>(QStringLiteral("Command14"))->isHidden());
    QVERIFY(s.Find<QWidget>(QStringLiteral("Picture5"))->isHidden());
    QCOMPARE(s.Label1(), QStringLiteral("あなたの名前を選んでネ"));
    QCOMPARE(s.form->DisplayMode(), 1);
    QCOMPARE(s.Lines().at(2), QStringLiteral("小2 山田太郎") + FS(2) + QStringLiteral("  30/     30"));
}

void TestNameselForm::folderAwayListsNamesWithoutCounts()
{
    Screen s;
    WriteSmallRoster(s.fx);
    // The run is written before Open, so the first build already shows its 20 points.
    AppendRun(s.fx, 1, 1, 30);
    s.Open();
    QCOMPARE(s.Lines().at(2), QStringLiteral("小2 山田太郎") + FS(2) + QStringLiteral("  20/     20"));
    auto* line = s.Find<QLabel>(QStringLiteral("DataReachLine"));
    QVERIFY(!line->isVisible());

    // chopped(1) drops the trailing "/" so that the rename acts on the folder itself.
    const QString folder = s.fx.app->paths.dataFolder.chopped(1);
    QVERIFY(QDir().rename(folder, folder + QStringLiteral("_away")));
    s.form->FormActivate();
    // With the folder gone the DataReachLine notice appears and the figures blank out while the
    // name stays listed; FS(1) is the full-width blank of the today-points field.
    QVERIFY(line->isVisible());
    QCOMPARE(line->text(), QStringLiteral("共有フォルダが見つかりません。今日の成績はこのパソコンに保存しています。"));
    QCOMPARE(s.Lines().at(2), QStringLiteral("小2 山田太郎") + FS(2) + QStringLiteral("  ") + FS(1) + QStringLiteral("/       "));

    // Putting the folder back and activating again hides the notice and restores the figures.
    QVERIFY(QDir().rename(folder + QStringLiteral("_away"), folder));
    s.form->FormActivate();
    QVERIFY(!line->isVisible());
    QCOMPARE(s.Lines().at(2), QStringLiteral("小2 山田太郎") + FS(2) + QStringLiteral("  20/     20"));
}

void TestNameselForm::filterAndModeChanges()
{
    Screen s;
    WriteSmallRoster(s.fx);
    s.Open();
    auto* combo = s.Find<QComboBox>(QStringLiteral("Combo1"));
    // setCurrentIndex alone does not emit activated, the signal the form reacts to here, so it is
    // emitted by hand.
    const int junior = combo->findText(QStringLiteral("中学生全体"));
    combo->setCurrentIndex(junior);
    emit combo->activated(junior);
    QCOMPARE(s.fx.app->gradeFilter, QStringLiteral("中学生全体"));
    // The header plus the single junior-high pupil.
    QCOMPARE(s.Lines().size(), 2);
    QVERIFY(s.Lines().at(1).startsWith(QStringLiteral("中2 佐藤一")));

    // Switching to mode 0 keeps the filter; the line is rebuilt with count fields.
    QTest::mouseClick(s.Find<QRadioButton>(QStringLiteral("Option1(0)")), Qt::LeftButton);
    QCOMPARE(s.form->DisplayMode(), 0);
    QCOMPARE(s.Lines().at(1), QStringLiteral("中2 佐藤一") + FS(3) + QStringLiteral("     /     　"));
    s.List1()->setCurrentRow(1);
    QTest::keyClick(s.List1(), Qt::Key_Return);
    QCOMPARE(s.fx.app->pupilId, 3);

    // A return to the screen shows every grade again, and the list matches the filter shown.
    s.form->FormActivate();
    QCOMPARE(combo->currentText(), QStringLiteral("全学年"));
    QCOMPARE(s.Lines().size(), 4);
}

// Leaving was asked for: a missing menu is said, and the program ends all the same (on a PC without
// the menu there is otherwise no way out).
void TestNameselForm::missingLauncherIsSaidThenEnds()
{
    Screen s;
    WriteSmallRoster(s.fx);
    s.Open();
    // Key "0" asks to leave; with no launcher in the temporary appFolder the shell shows one
    // message naming it, then the program ends with code 0 and programEnded is set.
    QTest::keyClick(s.List1(), Qt::Key_0);
    QCOMPARE(s.fx.shell.messages.size(), 1);
    QVERIFY(s.fx.shell.messages[0].text.contains(QStringLiteral("起動/プログラムメニューc.exe")));
    QCOMPARE(s.fx.shell.endedWith, 0);
    QVERIFY(s.fx.app->programEnded);
}

void TestNameselForm::missingRosterIsSaidOnce()
{
    Screen s;
    // No roster is written, so opening reports it once and leaves only the header.
    s.Open();
    QCOMPARE(s.fx.shell.messages.size(), 1);
    QVERIFY(s.fx.shell.messages[0].text.contains(QStringLiteral("新名簿.txt")));
    QCOMPARE(s.Lines(), QStringList{QStringLiteral("－－－－－－")});
    // Changing mode rebuilds the list but gives no second message, and the program keeps running.
    QTest::mouseClick(s.Find<QRadioButton>(QStringLiteral("Option1(2)")), Qt::LeftButton);
    QCOMPARE(s.fx.shell.messages.size(), 1);
    QVERIFY(!s.fx.app->programEnded);
}

void TestNameselForm::secondCopyIsRefused()
{
    Screen s;
    WriteSmallRoster(s.fx);
    // A guard on the same lock path stands for a first copy already running.
    SingleInstanceGuard first(SingleInstanceGuard::LockPathFor(s.fx.app->paths.appFolder));
    QVERIFY(first.TryAcquire());
    // Only the constructor runs, with no Open: the check happens there, so the form is not loaded,
    // one critical notice is shown, the shell is asked to end with a code other than -1, and the
    // list stays empty.
    s.form = std::make_unique<namesel>(*s.fx.app, s.nav);
    QVERIFY(!s.form->Loaded());
    QCOMPARE(s.fx.shell.messages.size(), 1);
    QCOMPARE(s.fx.shell.messages[0].title, QStringLiteral("注意"));
    QCOMPARE(s.fx.shell.messages[0].text,
             QStringLiteral("このプログラムと同じプログラムがすでに起動され、完全に終了されていません。"
                            "同じプログラムを完全に終了させてから実行してください。"));
    QCOMPARE(s.fx.shell.messages[0].icon, MessageIcon::Critical);
    QVERIFY(s.fx.shell.endedWith != -1);
    QVERIFY(s.fx.app->programEnded);
    QCOMPARE(s.List1()->count(), 0);
}

void TestNameselForm::guardOutlivesTheScreen()
{
    // The screen is unloaded while a pupil is on the hub; a copy started then is still refused,
    // and the first copy finds its own lock when the screen comes back.
    Screen s;
    WriteSmallRoster(s.fx);
    s.Open();
    QVERIFY(s.form->Loaded());
    // Destroying the form keeps the lock: a second guard on the same path gets HeldElsewhere.
    s.form.reset();
    SingleInstanceGuard second(SingleInstanceGuard::LockPathFor(s.fx.app->paths.appFolder));
    QCOMPARE(second.Acquire(), SingleInstanceGuard::Outcome::HeldElsewhere);
    s.Open();
    QVERIFY(s.form->Loaded());
    QVERIFY(!s.fx.app->programEnded);
    QCOMPARE(s.fx.shell.messages.size(), 0);
}

void TestNameselForm::lockThatCannotBeTakenIsNotASecondCopy()
{
    Screen s;
    WriteSmallRoster(s.fx);
    // TMPDIR is saved so it can be put back right after each Open; the lock is made under it, so
    // pointing it at a plain file stops the lock from being created.
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // A temporary folder that is not a folder: the lock cannot be made there at all.
    QTemporaryDir base;
    const QString missing = base.path() + QStringLiteral("/一時フォルダ");
    QFile notAFolder(missing);
    QVERIFY(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    // Only Open runs with the altered TMPDIR; restoring it at once keeps later temporary folders
    // working.
    qputenv("TMPDIR", QFile::encodeName(missing));
    s.Open();
    qputenv("TMPDIR", savedTmp);
    // A lock that cannot be made still lets the screen load: one notice naming the path, not the
    // second-copy text, and all four lines listed.
    QVERIFY(s.form->Loaded());
    QVERIFY(!s.fx.app->programEnded);
    QCOMPARE(s.fx.shell.messages.size(), 1);
    QVERIFY2(s.fx.shell.messages[0].text.contains(missing), qPrintable(s.fx.shell.messages[0].text));
    QVERIFY(!s.fx.shell.messages[0].text.contains(QStringLiteral("すでに起動され、完全に終了されていません")));
    QCOMPARE(s.List1()->count(), 4);
    // Said once, not again when the screen comes back.
    qputenv("TMPDIR", QFile::encodeName(missing));
    // The AppState is kept while the form is rebuilt, and the notice is not repeated.
    s.form.reset();
    s.Open();
    qputenv("TMPDIR", savedTmp);
    QCOMPARE(s.fx.shell.messages.size(), 1);
}

void TestNameselForm::titleClickOpensVersionBox()
{
    Screen s;
    WriteSmallRoster(s.fx);
    s.Open();
    // Clicking the title label asks the navigator for the version box once.
    QTest::mouseClick(s.Find<QLabel>(QStringLiteral("Label4")), Qt::LeftButton);
    QCOMPARE(s.nav.calls.filter(QStringLiteral("ShowVersionBox")).size(), 1);
}

void TestNameselForm::showsInformationPage()
{
    Screen s;
    WriteSmallRoster(s.fx);
    // WriteFile stores the page as CP932; the form shows PageName.htm from the data folder in
    // WebBrowser2.
    SelectionFixture::WriteFile(s.fx.app->paths.dataFolder + QStringLiteral("PageName.htm"),
                                QStringLiteral("<html><body><p>今月のお知らせ</p></body></html>"));
    s.Open();
    QVERIFY(s.Find<QTextBrowser>(QStringLiteral("WebBrowser2"))->toPlainText().contains(QStringLiteral("今月のお知らせ")));
}

QTEST_MAIN(TestNameselForm)
#include "tst_namesel_form.moc"
