/*
 * Tests the pure helpers behind the hub screen's level columns. These include the ○/◎ marks for
 * run counts, column widths and scrolling for a number of levels, each column's texts, the header
 * lines, the buttons a name unlocks, and key presses mapped to actions. Further tests cover the
 * over-practice rule and two file helpers, one for the step file and one for the common data file.
 * MakeApp builds a pupil whose levels share the same targets and who has no runs. Each test sets
 * only the statistics or criteria it needs before calling the helper, and file tests work in a
 * temporary folder.
 */
#include "hub/hub_columns.h"
#include "hub/hub_teacher.h"
#include "startup/app_state.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPupil = 42;

// A pupil with `levels` levels whose criteria rows are all usable and who has not run anything.
std::unique_ptr<AppState> MakeApp(int levels)
{
    auto app = std::make_unique<AppState>();
    app->pupilId = kPupil;
    app->pupilName = u"山田太郎"_s;
    app->pupilGrade = u"小５"_s;
    app->levelCount = levels;
    app->finalLevel = levels;
    app->allLevelsOpen = 1;
    for (int i = 1; i <= levels; ++i) {
        app->levelNames[static_cast<size_t>(i)] = u"レベル"_s + QString::number(i);
        LevelCriteria& c = app->criteria[static_cast<size_t>(i)];
        c.targetTime = 60;
        c.lowestPassTime = 90;
        c.clearPoints = 100;
        c.clearCount = 5;
        c.pointMultiplier = 1.0f;
        // The pass window text is pasted into the recent-days line, so "7" gives 最近7日.
        c.passWindowDays = VariantValue::FromItem(u"7"_s);
        c.overuseWindowDays = VariantValue::FromItem(u"1"_s);
    }
    return app;
}

} // namespace

class TestHubColumns : public QObject {
    Q_OBJECT
private slots:
    void marks_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("marks");
        // The count is truncated, each full ten gives ◎ and the rest ○: 23 gives two ◎ and three
        // ○, and 12.9 counts as 12. Anything below 1 gives no marks.
        QTest::newRow("none") << 0.0 << QString();
        QTest::newRow("one") << 1.0 << u"○"_s;
        QTest::newRow("nine") << 9.0 << u"○○○○○○○○○"_s;
        QTest::newRow("exactly ten") << 10.0 << u"◎"_s;
        QTest::newRow("twenty-three") << 23.0 << u"◎◎○○○"_s;
        QTest::newRow("fraction truncated") << 12.9 << u"◎○○"_s;
        QTest::newRow("below one") << 0.99 << QString();
        QTest::newRow("negative") << -3.0 << QString();
    }
    void marks()
    {
        QFETCH(double, count);
        QFETCH(QString, marks);
        QCOMPARE(CountMarks(count), marks);
    }

    void layout_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scroll");
        QTest::addColumn<int>("scrollMax");
        // Up to four levels share 14592 evenly, since 14592 / 4 = 3648. From five levels on, each
        // column is 3456 wide and a scroll bar appears whose maximum is levels - 3; without the
        // bar the maximum stays 1.
        QTest::newRow("1 level") << 1 << 14592 << false << 1;
        QTest::newRow("2 levels") << 2 << 7296 << false << 1;
        QTest::newRow("4 levels") << 4 << 3648 << false << 1;
        QTest::newRow("5 levels") << 5 << 3456 << true << 2;
        QTest::newRow("13 levels") << 13 << 3456 << true << 10;
        QTest::newRow("100 levels") << 100 << 3456 << true << 97;
    }
    void layout()
    {
        QFETCH(int, levels);
        QFETCH(int, width);
        QFETCH(bool, scroll);
        QFETCH(int, scrollMax);
        const HubColumnLayout l = ComputeHubColumnLayout(levels);
        QCOMPARE(l.columnWidth, width);
        QCOMPARE(l.scrollVisible, scroll);
        QCOMPARE(l.scrollMax, scrollMax);
        // The number and name fields together fill the column, and halfWidth is the integer half.
        QCOMPARE(l.numberWidth + l.nameWidth, width);
        QCOMPARE(l.halfWidth, width / 2);
    }

    void todayLine_data()
    {
        QTest::addColumn<float>("todayCount");
        QTest::addColumn<int>("todayPoints");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("total");
        // A level run today gets its marks in green and a count/points line; with no finished run
        // the marks turn grey and the line becomes dashes.
        QTest::newRow("23 runs") << 23.0f << 230 << u"◎◎○○○"_s << uint(kHubGreen) << u"23回/230点"_s << u"本日総回数＝23回"_s;
        QTest::newRow("exactly 10") << 10.0f << 55 << u"◎"_s << uint(kHubGreen) << u"10回/55点"_s << u"本日総回数＝10回"_s;
        QTest::newRow("none today") << 0.0f << 0 << QString() << uint(kHubGrey) << u"-----"_s << u"本日総回数＝0回"_s;
        // Points of abandoned runs count even when no run was finished today.
        QTest::newRow("points without a finished run") << 0.0f << 3 << QString() << uint(kHubGrey) << u"-----"_s
                                                       << u"本日総回数＝0回"_s;
    }
    void todayLine()
    {
        QFETCH(float, todayCount);
        QFETCH(int, todayPoints);
        QFETCH(QString, marks);
        QFETCH(uint, colour);
        QFETCH(QString, line);
        QFETCH(QString, total);
        auto app = MakeApp(2);
        app->stats.At(kPupil, 1).todayCount = todayCount;
        app->stats.At(kPupil, 1).todayPoints = todayPoints;
        // Another pupil's runs must not reach this pupil's page.
        app->stats.At(kPupil + 1, 1).todayCount = 7;
        // Column texts for level 1 are read from kPupil's statistics only.
        const LevelColumnTexts t = BuildLevelColumnTexts(*app, 1);
        QCOMPARE(t.label2, marks);
        QCOMPARE(uint(t.label2Colour), colour);
        QCOMPARE(t.label14, line);
        QCOMPARE(TodayTotalText(*app), total);
    }

    void todayTotalSumsAllLevels()
    {
        auto app = MakeApp(2);
        app->stats.At(kPupil, 1).todayCount = 4;
        app->stats.At(kPupil, 2).todayCount = 3;
        // Runs of a level beyond the offered ones still count in the day's total.
        app->stats.At(kPupil, 100).todayCount = 1;
        // 4 + 3 + 1 = 8, level 100 included.
        QCOMPARE(TodayTotalText(*app), u"本日総回数＝8回"_s);
    }

    void windowAndTotals_data()
    {
        QTest::addColumn<int>("windowCount");
        QTest::addColumn<int>("windowPoints");
        QTest::addColumn<int>("totalCount");
        QTest::addColumn<int>("totalPoints");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QString>("label8");
        QTest::addColumn<QString>("label15");
        // The recent-days line shows count and points even at zero. The totals line turns to
        // dashes whenever the total count is 0, points or not, and the window marks turn blue once
        // there are window runs.
        QTest::newRow("nothing") << 0 << 0 << 0 << 0 << QString() << uint(kHubGrey) << u"最近7日=0回 / 0点"_s << u"------"_s;
        QTest::newRow("some") << 3 << 30 << 12 << 140 << u"○○○"_s << uint(kHubBlue) << u"最近7日=3回 / 30点"_s
                              << u"12回/140点"_s;
        QTest::newRow("points only") << 0 << 3 << 0 << 3 << QString() << uint(kHubGrey) << u"最近7日=0回 / 3点"_s
                                     << u"------"_s;
    }
    void windowAndTotals()
    {
        QFETCH(int, windowCount);
        QFETCH(int, windowPoints);
        QFETCH(int, totalCount);
        QFETCH(int, totalPoints);
        QFETCH(QString, marks);
        QFETCH(uint, colour);
        QFETCH(QString, label8);
        QFETCH(QString, label15);
        auto app = MakeApp(2);
        PupilLevelStats& s = app->stats.At(kPupil, 2);
        s.passWindowCount = static_cast<std::int16_t>(windowCount);
        s.passWindowPoints = windowPoints;
        s.totalCount = static_cast<std::int16_t>(totalCount);
        s.totalPoints = totalPoints;
        const LevelColumnTexts t = BuildLevelColumnTexts(*app, 2);
        QCOMPARE(t.label19, marks);
        QCOMPARE(uint(t.label19Colour), colour);
        QCOMPARE(t.label8, label8);
        QCOMPARE(t.label15, label15);
    }

    void targetLine_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("clearPoints");
        QTest::addColumn<int>("clearCount");
        QTest::addColumn<float>("multiplier");
        QTest::addColumn<QString>("line");
        // The line shows the target seconds, then clear count/points and the multiplier. 1.0
        // prints as 1 and 0.1 as 0.1 rather than a longer float form. Clear points of 9999 replace
        // the count, points and multiplier with dashes.
        QTest::newRow("with multiplier 1.5") << 60 << 100 << 5 << 1.5f << u"目標=60秒 5回/100点(×1.5)"_s;
        QTest::newRow("multiplier 1") << 45 << 80 << 3 << 1.0f << u"目標=45秒 3回/80点(×1)"_s;
        QTest::newRow("multiplier 0.1 stays short") << 45 << 80 << 3 << 0.1f << u"目標=45秒 3回/80点(×0.1)"_s;
        QTest::newRow("no clearing") << 60 << 9999 << 5 << 1.5f << u"目標=60秒 --------"_s;
    }
    void targetLine()
    {
        QFETCH(int, target);
        QFETCH(int, clearPoints);
        QFETCH(int, clearCount);
        QFETCH(float, multiplier);
        QFETCH(QString, line);
        auto app = MakeApp(2);
        LevelCriteria& c = app->criteria[1];
        c.targetTime = target;
        c.clearPoints = clearPoints;
        c.clearCount = static_cast<std::int16_t>(clearCount);
        c.pointMultiplier = multiplier;
        QCOMPARE(BuildLevelColumnTexts(*app, 1).label7, line);
    }

    void recentLineWithEmptyOrTextWindow()
    {
        auto app = MakeApp(2);
        app->criteria[1].passWindowDays = VariantValue::FromItem(QString());
        app->criteria[2].passWindowDays = VariantValue::FromItem(u"判期間"_s);
        // The window field is pasted as it stands: empty gives 最近日, and non-numeric text appears
        // between 最近 and 日.
        QCOMPARE(BuildLevelColumnTexts(*app, 1).label8, u"最近日=0回 / 0点"_s);
        QCOMPARE(BuildLevelColumnTexts(*app, 2).label8, u"最近判期間日=0回 / 0点"_s);
    }

    void fixedColumnTexts()
    {
        auto app = MakeApp(13);
        // Only level 1 has an explanation, so only its column shows command30.
        app->explanationAvailable[1] = 1;
        LevelColumnTexts t = BuildLevelColumnTexts(*app, 1);
        QCOMPARE(t.label1, u"1"_s);
        QCOMPARE(t.label3, u"レベル1"_s);
        QCOMPARE(t.label9, u"1"_s);
        QCOMPARE(t.label10, u"1"_s);
        // The start button's accelerator is the level number, two digits for level 12.
        QCOMPARE(t.command4, u"ｽﾀｰﾄ(&1)"_s);
        QCOMPARE(t.command30Visible, true);
        t = BuildLevelColumnTexts(*app, 12);
        QCOMPARE(t.command4, u"ｽﾀｰﾄ(&12)"_s);
        QCOMPARE(t.command30Visible, false);
    }

    void minutesSinceLogin_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("loginTime");
        QTest::addColumn<QString>("text");
        // loginTime counts seconds since midnight, and the first row asks at 36000. Seconds are
        // dropped, so 59 of them give 0 minutes. A login at 86100 asked at 00:05 wraps past
        // midnight to 10 minutes.
        QTest::newRow("just chosen") << QTime(10, 0, 0) << 36000 << u"起動後0分"_s;
        QTest::newRow("59 seconds") << QTime(10, 0, 59) << 36000 << u"起動後0分"_s;
        QTest::newRow("a quarter of an hour") << QTime(10, 15, 30) << 36000 << u"起動後15分"_s;
        QTest::newRow("across midnight") << QTime(0, 5, 0) << 86100 << u"起動後10分"_s;
    }
    void minutesSinceLogin()
    {
        QFETCH(QTime, now);
        QFETCH(int, loginTime);
        QFETCH(QString, text);
        FakeClock clock;
        clock.now = QDateTime(QDate(2026, 12, 12), now);
        auto app = MakeApp(2);
        app->clock = &clock;
        app->loginTime = loginTime;
        QCOMPARE(MinutesSinceLoginText(*app), text);
    }

    void headerLines()
    {
        auto app = MakeApp(2);
        // Blanks around the name are trimmed before the grade is appended after a space.
        app->pupilName = u"  山田太郎  "_s;
        app->pupilId = 1234;
        app->schoolName = u"みどり塾"_s;
        QCOMPARE(PupilLineText(*app), u"山田太郎 小５"_s);
        QCOMPARE(PupilNumberLineText(*app), u"1234:みどり塾"_s);
        // Titles of 6 and 9 characters get 24 points and an 11-character one gets 20.
        QCOMPARE(ProgramTitlePointSize(u"ケタワザ筆算"_s), 24);
        QCOMPARE(ProgramTitlePointSize(u"123456789"_s), 24);
        QCOMPARE(ProgramTitlePointSize(u"ケタワザ筆算ドリル１０"_s), 20);
    }

    void teacherButtons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dataButton");
        QTest::addColumn<bool>("printButton");
        // Blanks around the name are ignored. An exact 先生 unlocks both buttons, 山田先生 only the
        // print button, and a name with the same characters apart unlocks neither.
        QTest::newRow("teacher") << u"先生"_s << true << true;
        QTest::newRow("teacher with blanks") << u" 先生  "_s << true << true;
        QTest::newRow("named teacher") << u"山田先生"_s << false << true;
        QTest::newRow("pupil") << u"先山生子"_s << false << false;
        QTest::newRow("empty") << QString() << false << false;
    }
    void teacherButtons()
    {
        QFETCH(QString, name);
        QFETCH(bool, dataButton);
        QFETCH(bool, printButton);
        QCOMPARE(ShowsTeacherDataButton(name), dataButton);
        QCOMPARE(ShowsPrintButton(name), printButton);
    }

    void keys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("backEnabled");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("level");
        // Keys 1..9 start levels 1..9 and lower-case a..d start levels 10..13, each only if that
        // level exists. 0 goes back when back is enabled. Nothing acts while not armed, and upper
        // case and full-width digits are ignored.
        const int none = int(HubKeyAction::Kind::None);
        const int start = int(HubKeyAction::Kind::StartLevel);
        const int back = int(HubKeyAction::Kind::Back);
        QTest::newRow("1 starts level 1") << u"1"_s << true << 2 << true << start << 1;
        QTest::newRow("2 with 2 levels") << u"2"_s << true << 2 << true << start << 2;
        QTest::newRow("5 with 4 levels") << u"5"_s << true << 4 << true << none << 0;
        QTest::newRow("9 with 9 levels") << u"9"_s << true << 9 << true << start << 9;
        QTest::newRow("a with 10 levels") << u"a"_s << true << 10 << true << start << 10;
        QTest::newRow("d with 13 levels") << u"d"_s << true << 13 << true << start << 13;
        QTest::newRow("d with 12 levels") << u"d"_s << true << 12 << true << none << 0;
        QTest::newRow("e is no key") << u"e"_s << true << 20 << true << none << 0;
        QTest::newRow("upper case A") << u"A"_s << true << 10 << true << none << 0;
        QTest::newRow("full-width 1") << u"１"_s << true << 2 << true << none << 0;
        QTest::newRow("1 while refreshing") << u"1"_s << false << 2 << true << none << 0;
        QTest::newRow("0 goes back") << u"0"_s << true << 2 << true << back << 0;
        QTest::newRow("0 with back disabled") << u"0"_s << true << 2 << false << none << 0;
        QTest::newRow("0 while refreshing") << u"0"_s << false << 2 << true << none << 0;
    }
    void keys()
    {
        QFETCH(QString, key);
        QFETCH(bool, armed);
        QFETCH(int, levels);
        QFETCH(bool, backEnabled);
        QFETCH(int, kind);
        QFETCH(int, level);
        // armed and backEnabled decide the result along with the key and the level count.
        const HubKeyAction a = InterpretHubKey(key, armed, levels, backEnabled);
        QCOMPARE(int(a.kind), kind);
        QCOMPARE(a.level, level);
    }

    void overviewLines()
    {
        auto app = MakeApp(10);
        app->levelNames[1] = u"レベル１"_s;
        app->levelNames[10] = u"とても長いレベルの名前です"_s;
        app->stats.At(kPupil, 1).todayCount = 23;
        app->stats.At(kPupil, 1).passWindowCount = 12;
        // One line per level, whatever the pupil's statistics.
        const QStringList lines = LevelOverviewLines(*app);
        QCOMPARE(lines.size(), 10);
        const QString fw = QString(QChar(0x3000));
        // The level number is right-aligned behind a full-width space and the name is padded or
        // cut to ten characters. Today's marks are padded to twenty with full-width spaces, then
        // come a slash and the pass-window marks. Here 23 runs give five marks plus fifteen pads,
        // and 12 window runs give ◎○○.
        QCOMPARE(lines.at(0), u"    　1"_s + u"  "_s + u"レベル１"_s + QString(6, u' ') + u"  "_s + u"◎◎○○○"_s
                                  + fw.repeated(15) + u"/◎○○"_s);
        QCOMPARE(lines.at(9), u"   　10"_s + u"  "_s + u"とても長いレベルの名"_s + u"  "_s + fw.repeated(20) + u"/"_s);
    }

    void columnPlacement_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("x");
        // Columns 3456 wide from x = 0, parked at 20000 when scrolled away to the left.
        QTest::newRow("first column") << 1 << 1 << 0;
        QTest::newRow("third column") << 3 << 1 << 6912;
        QTest::newRow("scrolled away") << 1 << 2 << 20000;
        QTest::newRow("scrolled into first place") << 2 << 2 << 0;
        // Columns to the right are not clipped: level 6 from column 1 sits at 5 x 3456 = 17280.
        QTest::newRow("beyond the right edge") << 6 << 1 << 17280;
    }
    void columnPlacement()
    {
        QFETCH(int, level);
        QFETCH(int, first);
        QFETCH(int, x);
        QCOMPARE(ColumnLeft(level, first, 0, 3456, 20000), x);
    }

    void firstVisibleColumn()
    {
        // Here 0, and 3 against a second argument of 2, fall back to 1; ScrolledFirstVisibleColumn
        // likewise turns 6 against 5 into 1.
        QCOMPARE(NormaliseFirstVisibleColumn(0, 2), 1);
        QCOMPARE(NormaliseFirstVisibleColumn(2, 2), 2);
        QCOMPARE(NormaliseFirstVisibleColumn(3, 2), 1);
        QCOMPARE(ScrolledFirstVisibleColumn(2, 5), 2);
        QCOMPARE(ScrolledFirstVisibleColumn(6, 5), 1);
    }

    void overPractice_data()
    {
        // Every level is limited to 3 runs in the overuse window; `overused` lists the levels run that
        // often, `finalCleared` whether the final level is cleared.
        QTest::addColumn<int>("levels");
        QTest::addColumn<QList<int>>("overused");
        QTest::addColumn<bool>("finalCleared");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("none overused") << 3 << QList<int>{} << false << QList<int>{};
        QTest::newRow("first level overused") << 3 << QList<int>{1} << false << QList<int>{1};
        // In every row the final level's overlay stays off, so of levels 2 and 3 only 2 appears;
        // once the final level is cleared no overlay shows at all.
        QTest::newRow("last level never") << 3 << QList<int>{2, 3} << false << QList<int>{2};
        QTest::newRow("final level cleared") << 3 << QList<int>{1, 2} << true << QList<int>{};
        QTest::newRow("single level") << 1 << QList<int>{1} << false << QList<int>{};
    }
    void overPractice()
    {
        QFETCH(int, levels);
        QFETCH(QList<int>, overused);
        QFETCH(bool, finalCleared);
        QFETCH(QList<int>, shown);
        auto app = MakeApp(levels);
        for (int i = 1; i <= levels; ++i)
            app->criteria[static_cast<size_t>(i)].overuseCount = VariantValue::FromItem(u"3"_s);
        for (int i : overused)
            app->stats.At(kPupil, i).overuseWindowCount = 3;
        if (finalCleared) {
            // 5 runs and 100 points in the pass window meet the clear count and clear points that
            // MakeApp sets.
            app->stats.At(kPupil, levels).passWindowCount = 5;
            app->stats.At(kPupil, levels).passWindowPoints = 100;
        }
        // The result holds per-level overlay changes and start flags, and whether the final level
        // counted as cleared.
        const OverPracticeResult r = ApplyOverPracticeRule(*app);
        QCOMPARE(r.finalCleared, finalCleared);
        // The rule also writes the cleared flag back into the app state as 1 or 0.
        QCOMPARE(app->finalCleared, finalCleared ? 1 : 0);
        QList<int> actual;
        for (int i = 1; i <= levels; ++i) {
            if (r.overlay[static_cast<size_t>(i)] == OverlayChange::Show)
                actual << i;
        }
        QCOMPARE(actual, shown);
        // With more than one level the final column's overlay is hidden outright, not kept.
        if (levels > 1)
            QCOMPARE(r.overlay[static_cast<size_t>(levels)], OverlayChange::Hide);
    }

    void overPracticeByPoints()
    {
        auto app = MakeApp(2);
        app->criteria[1].overusePoints = VariantValue::FromItem(u"400"_s);
        // The points limit is inclusive: 399 stays hidden and 400 shows the overlay.
        app->stats.At(kPupil, 1).overuseWindowPoints = 399;
        QCOMPARE(ApplyOverPracticeRule(*app).overlay[1], OverlayChange::Hide);
        app->stats.At(kPupil, 1).overuseWindowPoints = 400;
        QCOMPARE(ApplyOverPracticeRule(*app).overlay[1], OverlayChange::Show);
        // Without any limit a level is never over-practised, however often it is run.
        app->criteria[1].overusePoints = VariantValue::FromItem(u"0"_s);
        app->stats.At(kPupil, 1).overuseWindowCount = 500;
        QCOMPARE(ApplyOverPracticeRule(*app).overlay[1], OverlayChange::Hide);
    }

    void closedLevelsKeepTheirOverlay()
    {
        // With the levels not all open, a level the pupil has not cleared leaves the next column as
        // it was; the teacher passes every level.
        auto app = MakeApp(3);
        app->allLevelsOpen = 0;
        app->criteria[1].overuseCount = VariantValue::FromItem(u"1"_s);
        app->stats.At(kPupil, 1).overuseWindowCount = 1;
        OverPracticeResult r = ApplyOverPracticeRule(*app);
        // The overuse limit of 1 is reached here, yet the overlay is Keep rather than Show.
        QCOMPARE(r.overlay[1], OverlayChange::Keep);
        QCOMPARE(r.overlay[2], OverlayChange::Keep);
        QCOMPARE(r.enableStart[2], false);
        app->pupilName = u"先生"_s;
        r = ApplyOverPracticeRule(*app);
        // With the teacher's name, the same state shows level 1's overlay and enables level 2's
        // start.
        QCOMPARE(r.overlay[1], OverlayChange::Show);
        QCOMPARE(r.enableStart[2], true);
    }

    void stepFileIsZeroRecords()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto app = MakeApp(2);
        app->paths.dataFolder = dir.path() + u"/"_s;
        // A longer file from before is replaced, not merely overwritten at the front.
        {
            QFile old(dir.filePath(u"ステップ原.dat"_s));
            QVERIFY(old.open(QIODevice::WriteOnly));
            // 100000 bytes of 'x', longer than the blank file, so any leftover tail would show.
            old.write(QByteArray(100000, 'x'));
        }
        // Writes the blank step file into dataFolder and reports the outcome through Status.
        const Status s = WriteBlankStepFile(*app);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QFile f(dir.filePath(u"ステップ原.dat"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Size and zero count both equal 79992, so the file was cut to length and holds nothing
        // but zero bytes.
        QCOMPARE(bytes.size(), 79992);
        QCOMPARE(bytes.count('\0'), 79992);
    }

    void stepFileFailureIsReported()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto app = MakeApp(2);
        // A folder that does not exist makes the write fail; the error must name the file and say
        // it could not be written.
        app->paths.dataFolder = dir.path() + u"/missing/"_s;
        const Status s = WriteBlankStepFile(*app);
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(u"ステップ原.dat"_s), qPrintable(s.error()));
        QVERIFY2(s.error().contains(u"書き込めませんでした"_s), qPrintable(s.error()));
    }

    void commonDataFifthItem()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto app = MakeApp(2);
        app->paths.dataRoot = dir.path() + u"/"_s;
        // Before the file exists the call fails with an error naming 共通データ.txt.
        Result<QString> r = CommonDataFifthItem(*app);
        QVERIFY(!r.ok());
        QVERIFY(r.error().contains(u"共通データ.txt"_s));
        QFile f(dir.filePath(u"共通データ.txt"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Six lines written as raw bytes in the file's encoding; the fifth is a quoted path.
        f.write("4\r\n\"01234\x82\xDD\x82\xC7\x82\xE8\x8E\x6D\"\r\n0\r\n1\r\n\"\\\\server\\\x83\x66\x81\x5B\x83\x5E\"\r\n6,7,8,9,10\r\n");
        f.close();
        r = CommonDataFifthItem(*app);
        QVERIFY(r.ok());
        // The fifth item comes back without its quotes, with its backslashes kept as written and
        // its bytes turned into the expected text.
        QCOMPARE(r.value(), u"\\\\server\\データ"_s);
    }
};

QTEST_GUILESS_MAIN(TestHubColumns)
#include "tst_hub_columns.moc"
