// The pupil's page switching between its listings: where each new list opens, and the date-range
// box that must always name the range the lists show.
#include "common/cp932.h"
#include "common/date_serial.h"
#include "hub/hub_reports_form.h"
#include "hub/seisekitime1_form.h"
#include "results/store/score_file.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"
#include "support/fake_navigator.h"
#include "support/fakes.h"

#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kViewer = 1;
constexpr int kPupils = 40;

// The lines as the list shows them, asked of its model one by one.
QStringList ListLines(QAbstractItemView* list)
{
    QStringList lines;
    for (int i = 0; list && i < list->model()->rowCount(); ++i)
        lines << list->model()->index(i, 0).data().toString();
    return lines;
}

// The first line the pupil sees at the top of the list, after the screen has caught up.
int FirstVisibleLine(QAbstractItemView* list)
{
    QCoreApplication::processEvents();
    return list->indexAt(QPoint(2, 2)).row();
}

bool LineVisible(QAbstractItemView* list, int line)
{
    QCoreApplication::processEvents();
    const QRect r = list->visualRect(list->model()->index(line, 0));
    return list->viewport()->rect().contains(r);
}

int ViewerLine(QAbstractItemView* list)
{
    return static_cast<int>(ListLines(list).indexOf(QRegularExpression(u".*●.*"_s)));
}

} // namespace

class TestHubListingsForm : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppState> app_;
    FakeClock clock_;
    RecordingShell shell_;
    FakeNavigator navigator_;

    void AddRuns(int count, int pupil, int level, int seconds, int daysAgo = 0)
    {
        QFile f(dir_->filePath(u"成績累積データ.dat"_s));
        QVERIFY(f.open(QIODevice::Append));
        ScoreRecord r;
        r.playDate = DateSerial(clock_.Today().addDays(-daysAgo));
        r.playClock = ClockSerial(36000);
        r.pupilNumber = static_cast<std::int16_t>(pupil);
        r.level = static_cast<std::int16_t>(level);
        r.seconds = seconds;
        for (int i = 0; i < count; ++i)
            f.write(EncodeScoreRecord(r));
    }

    void SetLevels(int levels)
    {
        app_->levelCount = levels;
        app_->finalLevel = levels;
        for (int i = 1; i <= levels; ++i) {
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
    }

    // Forty fifth-graders in roster order 1..40; the viewer is the first. Everybody's best time at
    // `level` is the same, so the viewer heads the time ranking (ties keep roster order); pupil p
    // has p runs and the viewer 35, so in the total points the viewer's line is the sixth (after
    // pupils 40 down to 36, before 35 on the tie).
    void AddSchool(int level)
    {
        app_->roster.schoolYear = 2026;
        app_->roster.pupilNumberByLine.clear();
        for (int p = 1; p <= kPupils; ++p) {
            app_->roster.pupilNumberByLine.push_back(p);
            app_->roster.pupilNameByNumber[static_cast<size_t>(p)] = u"生徒"_s + QString::number(p);
            app_->roster.cohortYearByNumber[static_cast<size_t>(p)] = 2015;
            AddRuns(p == kViewer ? 35 : p, p, level, 30);
        }
        app_->roster.rosterCount = kPupils;
    }

    std::unique_ptr<seisekitime1> Open()
    {
        auto form = std::make_unique<seisekitime1>(*app_, navigator_);
        form->show();
        form->FormActivate();
        return form;
    }

    template <class T>
    T* Find(QWidget* form, const QString& name)
    {
        T* w = form->findChild<T*>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }

    void Click(QWidget* form, const QString& name)
    {
        auto* b = Find<QRadioButton>(form, name);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        app_ = std::make_unique<AppState>();
        clock_ = FakeClock();
        shell_ = RecordingShell();
        navigator_ = FakeNavigator();
        app_->clock = &clock_;
        app_->shell = &shell_;
        app_->paths.dataFolder = dir_->path() + u"/"_s;
        app_->paths.dataRoot = dir_->path() + u"/"_s;
        app_->programTitle = u"ケタワザ筆算"_s;
        app_->schoolName = u"みどり塾"_s;
        app_->pupilId = kViewer;
        app_->pupilName = u"生徒1"_s;
        app_->pupilGrade = u"小５"_s;
        app_->loginTime = 36000;
        app_->allLevelsOpen = 1;
        app_->gradeFilter = u"全学年"_s;
        SetLevels(2);
    }

    // Each row is a walk through the option buttons from a fresh page; at its end the first list
    // opens where it should: a ranking with the line just above the viewer's at the top (or from
    // its top when the viewer leads), every other listing from its top, and never where the list
    // before it had been scrolled to.
    void newListingOpensAtItsTop_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<int>("viewerLine");   // -1: the listing has no line of the viewer's to show
        QTest::newRow("total points") << QStringList{u"Option2(1)"_s} << 4 << 5;
        QTest::newRow("total points, then time") << QStringList{u"Option2(1)"_s, u"Option2(0)"_s} << 0 << 0;
        QTest::newRow("time, then total points") << QStringList{u"Option2(0)"_s, u"Option2(1)"_s} << 4 << 5;
        QTest::newRow("total points, then today's points")
            << QStringList{u"Option2(1)"_s, u"Option1(2)"_s} << 4 << 5;
        QTest::newRow("total points, then today's table")
            << QStringList{u"Option2(1)"_s, u"Option2(0)"_s, u"Option1(2)"_s} << 0 << -1;
        QTest::newRow("total points, then all results") << QStringList{u"Option2(1)"_s, u"Option1(3)"_s} << 0 << -1;
        QTest::newRow("total points, then own times") << QStringList{u"Option2(1)"_s, u"Option2(2)"_s} << 0 << -1;
    }
    void newListingOpensAtItsTop()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, firstLine);
        QFETCH(int, viewerLine);
        AddSchool(1);
        auto form = Open();
        auto* list = Find<QListView>(form.get(), u"List5(1)"_s);
        for (const QString& name : clicks) {
            // The pupil has looked further down the list before choosing the next listing.
            for (auto* l : form->findChildren<QAbstractItemView*>())
                l->scrollToBottom();
            Click(form.get(), name);
        }
        QVERIFY(list->isVisible());
        QVERIFY2(list->model()->rowCount() > 30, "the list must be longer than it can show");
        QCOMPARE(FirstVisibleLine(list), firstLine);
        if (viewerLine >= 0) {
            QCOMPARE(ViewerLine(list), viewerLine);
            QVERIFY(LineVisible(list, viewerLine));
        }
        // Nobody has run level 2: where it lists anybody, the viewer (first in the roster) leads
        // and the list opens at its top.
        auto* second = Find<QListView>(form.get(), u"List5(2)"_s);
        QVERIFY(second->isVisible());
        if (second->model()->rowCount() > 0) {
            QCOMPARE(FirstVisibleLine(second), 0);
            if (viewerLine >= 0)
                QCOMPARE(ViewerLine(second), 0);
        }
    }

    // A column out of view gets its lines when it is scrolled into view: it opens the same way.
    void columnScrolledIntoViewOpensAtTheViewersLine()
    {
        SetLevels(6);
        AddSchool(6);
        auto form = Open();
        Click(form.get(), u"Option2(1)"_s);
        auto* scroll = Find<QScrollBar>(form.get(), u"HScroll1"_s);
        scroll->setValue(3);
        auto* list = Find<QListView>(form.get(), u"List5(6)"_s);
        QCOMPARE(ViewerLine(list), 5);
        QCOMPARE(FirstVisibleLine(list), 4);
        list->scrollToBottom();
        scroll->setValue(1);
        Click(form.get(), u"Option2(0)"_s);
        scroll->setValue(3);
        QCOMPARE(ViewerLine(list), 0);
        QCOMPARE(FirstVisibleLine(list), 0);
    }

    // The date-range box is on screen only with the table of all results, and then names the range
    // that table lists; a choice in it rebuilds the table, also after the page comes back to the
    // front with another option button selected.
    void rangeBoxAlwaysNamesTheListedRange()
    {
        // The own-times table reads the roster file again.
        QFile roster(dir_->filePath(u"新名簿.txt"_s));
        QVERIFY(roster.open(QIODevice::WriteOnly));
        roster.write(EncodeCp932(u"1,2015,0,0,\"生徒1\",0,\"\",\"\"\r\n"_s).value());
        roster.close();
        QVERIFY(LoadRoster(*app_).ok());
        // Today is Saturday 2026-12-12: this week holds today and Wednesday, the month also
        // 11/22, the year also 05/26.
        AddRuns(1, kViewer, 1, 30);
        AddRuns(1, kViewer, 1, 31, 3);
        AddRuns(1, kViewer, 1, 32, 20);
        AddRuns(1, kViewer, 1, 33, 200);
        auto form = Open();
        auto* box = Find<QComboBox>(form.get(), u"Combo2"_s);
        auto* list = Find<QListView>(form.get(), u"List5(1)"_s);
        const auto dates = [&] {
            QStringList d;
            for (const QString& line : ListLines(list))
                d << line.mid(6, 5);
            return d;
        };
        const auto choose = [&](int entry) {
            box->setCurrentIndex(entry);
            emit box->activated(entry);
        };
        const QStringList week{u"12/12"_s, u"12/09"_s};
        const QStringList month{u"12/12"_s, u"12/09"_s, u"11/22"_s};
        const QStringList year{u"12/12"_s, u"12/09"_s, u"11/22"_s, u"05/26"_s};

        QVERIFY(!box->isVisibleTo(form.get()));
        Click(form.get(), u"Option2(1)"_s);
        QVERIFY(!box->isVisibleTo(form.get()));
        // A choice that cannot apply leaves the box as it was.
        choose(0);
        QCOMPARE(form->Reports().DateRange(), 3);
        QCOMPARE(box->currentIndex(), 2);

        Click(form.get(), u"Option1(3)"_s);
        QVERIFY(box->isVisibleTo(form.get()));
        QCOMPARE(box->currentIndex(), 2);
        QCOMPARE(dates(), month);
        choose(0);
        QCOMPARE(form->Reports().DateRange(), 1);
        QCOMPARE(box->currentText().trimmed(), u"今週の全成績"_s);
        QCOMPARE(dates(), week);

        // The pupil's own times cover every year: no range box.
        Click(form.get(), u"Option2(2)"_s);
        QVERIFY(!box->isVisibleTo(form.get()));
        // Back to the points display, where all results are still chosen: this week again.
        Click(form.get(), u"Option2(1)"_s);
        QVERIFY(box->isVisibleTo(form.get()));
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(dates(), week);

        // The page comes back to the front: the lists keep the table and the box its range, and a
        // choice still rebuilds the table.
        form->FormActivate();
        QVERIFY(box->isVisibleTo(form.get()));
        QCOMPARE(dates(), week);
        choose(3);
        QCOMPARE(form->Reports().DateRange(), 4);
        QCOMPARE(dates(), year);
        QVERIFY(Find<QRadioButton>(form.get(), u"Option1(3)"_s)->isChecked());

        // A column's own ranking button replaces that column's part of the table: no box.
        QTest::mouseClick(Find<QPushButton>(form.get(), u"Command3(1)"_s), Qt::LeftButton);
        QVERIFY(!box->isVisibleTo(form.get()));
        Click(form.get(), u"Option1(3)"_s);
        QVERIFY(box->isVisibleTo(form.get()));
        QCOMPARE(dates(), year);

        // Any other listing takes the box away.
        Click(form.get(), u"Option1(1)"_s);
        QVERIFY(!box->isVisibleTo(form.get()));
        QVERIFY(ListLines(list).first().contains(u"●"_s));
    }
};

QTEST_MAIN(TestHubListingsForm)
#include "tst_hub_listings_form.moc"
