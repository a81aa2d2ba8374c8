/*
 * Checks the hub form's mistake feedback by writing mistake records through the mistake log into a
 * temporary data folder, then building a seisekitime1 form over one shared AppState. Each test
 * calls FormActivate to refresh the form and then inspects named child widgets. initTestCase must
 * run first, because Log reads the clock and the data path that it wires into app_. Records stay
 * in the same folder for the whole run, and the second test changes pupilName and
 * mistakeLogFailures on the shared state.
 */
#include "drill/mistake_log.h"
#include "hub/seisekitime1_form.h"
#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"
#include "support/fake_navigator.h"
#include "support/fakes.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Pupil number the form is built for. Records logged for kPupil + 1 check that other pupils'
// mistakes are left out.
constexpr int kPupil = 7;

} // namespace

class TestHubMistakes : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Shared by every test and every form built here, so fields set in one test carry into the
    // next.
    AppState app_;
    FakeClock clock_;
    RecordingShell shell_;
    FakeNavigator navigator_;

    // Appends count identical records dated daysAgo before the clock's today. The test fails at
    // the first write that does not succeed. The arithmetic fields stay fixed, so only pupil,
    // level, age and kind vary.
    void Log(int pupil, int level, int daysAgo, MistakeKind kind, int count = 1)
    {
        MistakeRecord r;
        r.date = clock_.Today().addDays(-daysAgo);
        r.time = QTime(9, 0);
        r.pupilNumber = pupil;
        r.pupilName = u"山田花子"_s;
        r.level = level;
        r.multiplicand = u"4.7"_s;
        r.multiplier = u"3.4"_s;
        r.typed = u"1"_s;
        r.kind = kind;
        for (int i = 0; i < count; ++i)
            QVERIFY(AppendMistakeRecord(MistakeLogPath(app_), r).ok());
    }

private slots:
    void initTestCase()
    {
        InstallFontSubstitutions();
        app_.clock = &clock_;
        app_.shell = &shell_;
        // Both folders point at the temporary directory, so the mistake log is created there and
        // removed with dir_.
        app_.paths.dataFolder = dir_.path() + u"/"_s;
        app_.paths.dataRoot = dir_.path() + u"/"_s;
        app_.programTitle = u"ケタワザ筆算"_s;
        app_.pupilId = kPupil;
        app_.pupilName = u"山田花子"_s;
        app_.allLevelsOpen = 1;
        app_.levelCount = 2;
        app_.finalLevel = 2;
        for (int i = 1; i <= 2; ++i) {
            app_.levelNames[static_cast<size_t>(i)] = u"レベル"_s + QString::number(i);
            app_.criteria[static_cast<size_t>(i)].targetTime = 60;
            app_.criteria[static_cast<size_t>(i)].clearPoints = 100;
        }
    }

    // Level 1 gets Point twice and Digits once inside thirty days, so Point leads even though the
    // five Partial records outnumber it, being one day too old. Level 2 has only Other for this
    // pupil, which has no message, so the second line stays empty.
    void pupilPageShowsTheMostFrequentDiagnosisOfThirtyDays()
    {
        Log(kPupil, 1, 0, MistakeKind::Point, 2);
        Log(kPupil, 1, 29, MistakeKind::Digits);
        Log(kPupil, 1, 30, MistakeKind::Partial, 5);  // older than thirty days
        Log(kPupil, 2, 3, MistakeKind::Other, 3);      // no words for it
        Log(kPupil + 1, 2, 0, MistakeKind::Addition);  // another pupil
        seisekitime1 form(app_, navigator_);
        form.show();
        form.FormActivate();
        auto* line1 = form.findChild<QLabel*>(u"Label41(1)"_s);
        auto* line2 = form.findChild<QLabel*>(u"Label41(2)"_s);
        QVERIFY(line1 && line2);
        QCOMPARE(line1->text(), u"小数点の位置をもう一度数えよう"_s);
        QCOMPARE(line2->text(), QString());
        QVERIFY(line1->isVisibleTo(&form));
        // Under the column's list, inside the column.
        auto* list1 = form.findChild<QListView*>(u"List5(1)"_s);
        // The label must sit below the level-1 list and end within its parent's height.
        QVERIFY(line1->geometry().top() > list1->geometry().bottom());
        QVERIFY(line1->geometry().bottom() < line1->parentWidget()->height());

        // New mistakes after a drill show at the next refresh.
        Log(kPupil, 1, 0, MistakeKind::Digits, 2);
        // Digits now has three records against Point's two, so a second FormActivate must re-read
        // the log and switch the message.
        form.FormActivate();
        QCOMPARE(line1->text(), u"数字の打ちまちがいかな？"_s);
    }

    void teacherPanelOpensTheAnalysisAndShowsFailures()
    {
        // The teacher's name and a failure count are set before the form is built. Clicking
        // Command8 then opens the panel that should hold Command40 and Label40.
        app_.pupilName = u"先生"_s;
        app_.mistakeLogFailures = 3;
        seisekitime1 form(app_, navigator_);
        form.show();
        form.FormActivate();
        QTest::mouseClick(form.findChild<QPushButton*>(u"Command8"_s), Qt::LeftButton);
        auto* button = form.findChild<QPushButton*>(u"Command40"_s);
        QVERIFY(button && button->isVisibleTo(&form));
        QCOMPARE(button->text(), u"ミス分析"_s);
        auto* failures = form.findChild<QLabel*>(u"Label40"_s);
        QCOMPARE(failures->text(), u"ミス記録に書き込めなかった回数: 3回"_s);
        // Both sit in free room of the panel, over none of its other controls.
        QWidget* panel = button->parentWidget();
        // Each of the two controls must fit inside the panel's rect and overlap no other direct
        // child. A failure prints the overlapping sibling's name.
        for (QWidget* mine : {static_cast<QWidget*>(button), static_cast<QWidget*>(failures)}) {
            QVERIFY(panel->rect().contains(mine->geometry()));
            for (QWidget* other : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other != button && other != failures)
                    QVERIFY2(!other->geometry().intersects(mine->geometry()), qPrintable(other->objectName()));
            }
        }
        // Earlier navigation is dropped, so only the analysis request is compared.
        navigator_.calls.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // The hub stays loaded behind, so the way back finds the teacher's page as it was.
        QCOMPARE(navigator_.calls, QStringList{u"ShowMistakeAnalysis"_s});
        // Picture7 staying visible shows that the click only asks the navigator to switch and does
        // not hide the hub's page.
        QVERIFY(form.findChild<QWidget*>(u"Picture7"_s)->isVisibleTo(&form));
    }
};

QTEST_MAIN(TestHubMistakes)
#include "tst_hub_mistakes.moc"
