// The pupil's page lists hold rows in models: after a list is filled again, its lines, the pupil of
// each row, its selection and the line it opens at are what a fresh listing gives.
#include "common/cp932.h"
#include "common/date_serial.h"
#include "hub/report_list_model.h"
#include "hub/seisekitime1_form.h"
#include "results/store/score_store.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "support/fake_navigator.h"
#include "support/fakes.h"

#include <QAbstractButton>
#include <QFile>
#include <QItemSelectionModel>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Pupil number of the pupil viewing the page. WriteSchool gives this pupil 35 runs, so the viewer
// heads the time ranking but is sixth in the points.
constexpr int kViewer = 1;
// Forty rows, so each listing is longer than the more than 30 lines the test requires, and the
// view must scroll.
constexpr int kPupils = 40;

// Reads the display text of every row from the model rather than the view, so rows scrolled out of
// sight are included too.
QStringList Lines(QAbstractItemView* list)
{
    QStringList lines;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        lines << list->model()->index(i, 0).data().toString();
    return lines;
}

// The pupil each row stands for, through PupilRole. Comparing these before and after a refill
// shows that row numbers still map to the same pupils.
QList<int> Pupils(QAbstractItemView* list)
{
    QList<int> pupils;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        pupils << list->model()->index(i, 0).data(ReportListModel::PupilRole).toInt();
    return pupils;
}

int FirstVisibleLine(QAbstractItemView* list)
{
    // Lets pending layout and scroll work run first, or indexAt could answer for the old scroll
    // position.
    QCoreApplication::processEvents();
    // A point just inside the viewport's top-left corner hits the topmost shown row. The result is
    // -1 if no row is there.
    return list->indexAt(QPoint(2, 2)).row();
}

} // namespace

class TestHubListModels : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppState> app_;
    FakeClock clock_;
    RecordingShell shell_;
    FakeNavigator navigator_;

    // Forty fifth-graders, the viewer first in the roster. Everybody's best time is the same; pupil
    // p has p runs today and the viewer 35, so in the points the viewer's line is the sixth.
    void WriteSchool()
    {
        // One CP932 line per pupil, ending in CRLF, with number p, year 2015 and name 生徒p.
        QString roster;
        for (int p = 1; p <= kPupils; ++p)
            roster += u"%1,2015,0,0,\"生徒%1\",0,\"\",\"\"\r\n"_s.arg(p);
        QFile rosterFile(dir_->filePath(u"新名簿.txt"_s));
        QVERIFY(rosterFile.open(QIODevice::WriteOnly));
        rosterFile.write(EncodeCp932(roster).value());
        QFile scores(dir_->filePath(u"成績累積データ.dat"_s));
        QVERIFY(scores.open(QIODevice::WriteOnly));
        for (int p = 1; p <= kPupils; ++p) {
            ScoreRecord r;
            // Every record is dated today, so today's listings count the same runs as the totals.
            r.playDate = DateSerial(clock_.Today());
            r.playClock = ClockSerial(36000);
            r.pupilNumber = static_cast<std::int16_t>(p);
            r.level = 1;
            r.seconds = 30;
            // Pupil p writes p equal records and the viewer 35. Totals give 40, 39, 38, 37, 36 in
            // rows 0 to 4, then the viewer in row 5, ahead of pupil 35 on the tie. Equal 30-second
            // times keep roster order, which puts the viewer in row 0.
            for (int i = 0; i < (p == kViewer ? 35 : p); ++i)
                scores.write(EncodeScoreRecord(r));
        }
    }

    void Press(QWidget* form, const QStringList& buttons)
    {
        // Clicks happen in the given order, because later buttons choose within what earlier ones
        // selected.
        for (const QString& name : buttons) {
            auto* b = form->findChild<QAbstractButton*>(name);
            // The failure message names the button that was not found.
            QVERIFY2(b, qPrintable(name));
            QTest::mouseClick(b, Qt::LeftButton);
        }
    }

private slots:
    void init()
    {
        // Each test function gets a fresh directory, so score files never carry over from one data
        // row to the next.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        app_ = std::make_unique<AppState>();
        // The fakes are reset in place because app_ points at these members.
        clock_ = FakeClock();
        navigator_ = FakeNavigator();
        app_->clock = &clock_;
        app_->shell = &shell_;
        app_->paths.dataFolder = dir_->path() + u"/"_s;
        app_->paths.dataRoot = dir_->path() + u"/"_s;
        app_->programTitle = u"ケタワザ筆算"_s;
        app_->pupilId = kViewer;
        app_->pupilName = u"生徒1"_s;
        app_->pupilGrade = u"小５"_s;
        app_->allLevelsOpen = 1;
        app_->gradeFilter = u"全学年"_s;
        // Levels are indexed from 1, so slot 0 of the names and criteria stays unset.
        app_->levelCount = 2;
        app_->finalLevel = 2;
        for (int i = 1; i <= 2; ++i) {
            app_->levelNames[static_cast<size_t>(i)] = u"レベル"_s + QString::number(i);
            LevelCriteria& c = app_->criteria[static_cast<size_t>(i)];
            c.targetTime = 60;
            c.lowestPassTime = 90;
            c.clearPoints = 100;
            c.clearCount = 5;
            c.pointMultiplier = 1.0f;
            c.overuseCount = VariantValue::FromItem(u"3000"_s);
            c.passWindowDays = VariantValue::FromItem(u"7"_s);
            c.overuseWindowDays = VariantValue::FromItem(u"1"_s);
        }
        // The school files must exist before LoadRoster reads the roster file.
        WriteSchool();
        QVERIFY(LoadRoster(*app_).ok());
    }

    void refillKeepsDataSelectionAndOpening_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("buttons");   // pressed to fill the list, and again to refill it
        QTest::addColumn<int>("viewerRow");         // the first row of the viewer
        QTest::addColumn<int>("firstLine");         // the line at the top after a listing
        const QString level1 = u"List5(1)"_s;
        QTest::newRow("time ranking") << level1 << QStringList{u"Option2(0)"_s, u"Option1(1)"_s} << 0 << 0;
        // The viewer is in row 5, and the list must open with row 4, the line just above, at the
        // top.
        QTest::newRow("total points") << level1 << QStringList{u"Option2(1)"_s, u"Option1(1)"_s} << 5 << 4;
        QTest::newRow("today's points") << level1 << QStringList{u"Option2(1)"_s, u"Option1(2)"_s} << 5 << 4;
        // Command3(1) switches column 1 to its own ranking after the points listing.
        QTest::newRow("a column's own ranking")
            << level1 << QStringList{u"Option2(1)"_s, u"Option1(1)"_s, u"Command3(1)"_s} << 5 << 4;
        QTest::newRow("today's table") << level1 << QStringList{u"Option2(0)"_s, u"Option1(2)"_s} << 0 << 0;
        QTest::newRow("all results") << level1 << QStringList{u"Option2(0)"_s, u"Option1(3)"_s} << 0 << 0;
        QTest::newRow("own times") << level1 << QStringList{u"Option2(2)"_s} << 0 << 0;
        // This row checks List2 instead of the level column.
        QTest::newRow("other pupils") << u"List2"_s
                                      << QStringList{u"Option2(2)"_s, u"Command17"_s, u"Command25"_s} << 0 << 0;
    }
    void refillKeepsDataSelectionAndOpening()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, buttons);
        QFETCH(int, viewerRow);
        QFETCH(int, firstLine);
        seisekitime1 form(*app_, navigator_);
        form.show();
        // FormActivate fills the page before any button is pressed.
        form.FormActivate();
        auto* view = form.findChild<QListView*>(list);
        QVERIFY(view);
        Press(&form, buttons);
        QVERIFY(view->isVisible());
        const QStringList lines = Lines(view);
        const QList<int> pupils = Pupils(view);
        QVERIFY2(lines.size() > 30, "the list must be longer than it can show");
        QCOMPARE(pupils.size(), lines.size());
        // value() yields 0 for a missing row, so a short list fails here too.
        QCOMPARE(pupils.value(viewerRow), kViewer);
        QCOMPARE(FirstVisibleLine(view), firstLine);

        // The pupil picks a line and scrolls away; then the same listing comes again.
        const QModelIndex picked = view->model()->index(3, 0);
        view->selectionModel()->setCurrentIndex(picked, QItemSelectionModel::ClearAndSelect);
        QVERIFY(view->selectionModel()->isSelected(picked));
        // Scrolling to the bottom means that reaching firstLine again proves the refill moved the
        // view.
        view->scrollToBottom();
        // The same presses repeat the identical listing.
        Press(&form, buttons);

        QCOMPARE(Lines(view), lines);
        QCOMPARE(Pupils(view), pupils);
        // No line of the earlier listing stays chosen: a row number would now name another pupil.
        QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
        QCOMPARE(FirstVisibleLine(view), firstLine);
        if (viewerRow >= 0) {
            const QRect r = view->visualRect(view->model()->index(viewerRow, 0));
            // The whole viewer row, not just part of it, must lie inside the viewport.
            QVERIFY(view->viewport()->rect().contains(r));
        }
        // The listings must not show any message through the shell.
        QCOMPARE(shell_.messages.size(), 0);
    }
};

// Builds the application and runs each private slot in turn, with init before every test function
// and data row.
QTEST_MAIN(TestHubListModels)
#include "tst_hub_list_models.moc"
