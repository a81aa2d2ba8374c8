/*
 * Computes the texts, colours, layout numbers and enable rules of the student hub from the shared
 * AppState, without touching widgets. Per-level statistics come from app.stats for the current
 * pupil, and target and clear rules from app.criteria. BuildHubRefreshTexts gathers the header
 * texts, one LevelColumnTexts per shown level and the over-practice pass. That pass also writes
 * app.finalCleared, so a refresh changes state as well as reading it.
 */
#include "hub/hub_columns.h"

#include "platform/clock.h"
#include "results/judgement.h"
#include "startup/app_state.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

int ShownLevels(const AppState& app)
{
    // Number of columns shown: levelCount limited to 0..kHubMaxColumns.
    return std::clamp(app.levelCount, 0, kHubMaxColumns);
}

const PupilLevelStats& Stats(const AppState& app, int level)
{
    // An out-of-range pupil id is clamped, so it reads the first or last pupil's statistics
    // instead of indexing outside the table.
    return app.stats.At(std::clamp(app.pupilId, 0, kMaxPupils - 1), level);
}

QString Num(long long n)
{
    return QString::number(n);
}

} // namespace

QString CountMarks(double count)
{
    // Counts come from a float holding a whole number; anything odd (negative, not a number) shows
    // no marks rather than a wall of them.
    if (!(count >= 1.0))
        return {};
    // Capped at a million to keep the string bounded: 23 gives two ◎ followed by three ○.
    const long long n = static_cast<long long>(std::min(count, 1.0e6));
    return QString(static_cast<qsizetype>(n / 10), QChar(0x25CE)) + QString(static_cast<qsizetype>(n % 10), QChar(0x25CB));
}

QString TrimBlanks(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    // Only ASCII spaces are trimmed; full-width spaces and tabs stay.
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

QString MultiplierText(float multiplier)
{
    std::array<char, 64> buf{};
    // Fixed format with no precision gives the shortest text that reads back as the same float, so
    // 1.5f prints as "1.5".
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), multiplier, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QString::number(static_cast<double>(multiplier), 'g', 7);
    return QString::fromLatin1(buf.data(), res.ptr - buf.data());
}

HubColumnLayout ComputeHubColumnLayout(int levelCount)
{
    HubColumnLayout l;
    // At least one column, so the width division below never divides by zero.
    const int n = std::clamp(levelCount, 1, kHubMaxColumns);
    if (n <= kHubVisibleColumns) {
        // Up to four columns share the full width with no scroll bar: three levels get 4864 twips
        // each.
        l.columnWidth = kHubAreaWidth / n;
        l.scrollVisible = false;
        l.scrollMax = 1;
    } else {
        l.columnWidth = kHubScrollColumnWidth;
        l.scrollVisible = true;
        // The scroll range lets the last column reach the rightmost of the four slots: 10 levels
        // give scrollMax 7, which shows columns 7 to 10.
        l.scrollMax = n - (kHubVisibleColumns - 1);
    }
    // The number cell gets a truncated fifth: a 3456 column gives 691, the name 2765 and each half
    // 1728.
    l.numberWidth = static_cast<int>(l.columnWidth * 0.2);
    l.nameWidth = l.columnWidth - l.numberWidth;
    l.halfWidth = l.columnWidth / 2;
    return l;
}

LevelColumnTexts BuildLevelColumnTexts(const AppState& app, int level)
{
    LevelColumnTexts t;
    const PupilLevelStats& s = Stats(app, level);
    // level must be a valid index into criteria, levelNames and explanationAvailable.
    const LevelCriteria& c = app.criteria[static_cast<size_t>(level)];
    const QString name = app.levelNames[static_cast<size_t>(level)];

    t.label1 = Num(level);
    t.label3 = name;
    t.label9 = Num(level);
    t.label10 = Num(level);
    // The "(&n)" suffix makes the level number the button's Alt accelerator.
    t.command4 = QStringLiteral("ｽﾀｰﾄ(&") + Num(level) + QStringLiteral(")");
    t.command30Visible = app.explanationAvailable[static_cast<size_t>(level)] == 1;

    t.label2 = CountMarks(s.todayCount);
    // Today's marks turn green once any run exists today, and the pass-window marks turn blue from
    // one run.
    t.label2Colour = s.todayCount > 0 ? kHubGreen : kHubGrey;
    t.label19 = CountMarks(s.passWindowCount);
    t.label19Colour = s.passWindowCount < 1 ? kHubGrey : kHubBlue;

    t.label8 = QStringLiteral("最近") + c.passWindowDays.ToString() + QStringLiteral("日=")
        + Num(s.passWindowCount) + QStringLiteral("回 / ") + Num(s.passWindowPoints) + QStringLiteral("点");
    // A clearPoints of 9999 shows no clear requirement on the target line; ApplyOverPracticeRule
    // treats the same value on a level as opening it without clearing the level before.
    if (c.clearPoints == 9999) {
        t.label7 = QStringLiteral("目標=") + Num(c.targetTime) + QStringLiteral("秒") + QStringLiteral(" --------");
    } else {
        t.label7 = QStringLiteral("目標=") + Num(c.targetTime) + QStringLiteral("秒") + QStringLiteral(" ")
            + Num(c.clearCount) + QStringLiteral("回/") + Num(c.clearPoints) + QStringLiteral("点(×")
            + MultiplierText(c.pointMultiplier) + QStringLiteral(")");
    }

    // todayCount is a floating count, so it is truncated to a whole number for the text.
    const long long today = static_cast<long long>(s.todayCount);
    t.label15 = s.totalCount == 0
        ? QStringLiteral("------")
        : Num(s.totalCount) + QStringLiteral("回/") + Num(s.totalPoints) + QStringLiteral("点");
    t.label14 = s.todayCount == 0
        ? QStringLiteral("-----")
        : Num(today) + QStringLiteral("回/") + Num(s.todayPoints) + QStringLiteral("点");
    return t;
}

int TodayTotalRuns(const AppState& app)
{
    // Levels 1..kMaxLevels-1 are summed whatever levelCount is; the total is truncated only at the
    // end.
    double total = 0;
    for (int level = 1; level < kMaxLevels; ++level)
        total += Stats(app, level).todayCount;
    return static_cast<int>(total);
}

QString TodayTotalText(const AppState& app)
{
    return QStringLiteral("本日総回数＝") + Num(TodayTotalRuns(app)) + QStringLiteral("回");
}

int MinutesSinceLogin(const AppState& app)
{
    if (!app.clock)
        return 0;
    // 100 seconds after midnight with a login at 86300 gives -86200, which wraps to 200, shown as
    // 3 minutes.
    int diff = static_cast<int>(std::floor(app.clock->SecondsSinceMidnight())) - app.loginTime;
    // A pupil who chose the name before midnight would otherwise see a negative count.
    if (diff < 0)
        diff += 86400;
    return diff / 60;
}

QString MinutesSinceLoginText(const AppState& app)
{
    return QStringLiteral("起動後") + Num(MinutesSinceLogin(app)) + QStringLiteral("分");
}

QString PupilLineText(const AppState& app)
{
    return TrimBlanks(app.pupilName) + QStringLiteral(" ") + app.pupilGrade;
}

QString PupilNumberLineText(const AppState& app)
{
    return Num(app.pupilId) + QStringLiteral(":") + app.schoolName;
}

int ProgramTitlePointSize(const QString& title)
{
    // Titles longer than nine characters drop to 20 points.
    return title.size() > 9 ? 20 : 24;
}

bool ShowsTeacherDataButton(const QString& pupilName)
{
    return TrimBlanks(pupilName) == QStringLiteral("先生");
}

bool ShowsPrintButton(const QString& pupilName)
{
    return pupilName.contains(QStringLiteral("先生"));
}

OverPracticeResult ApplyOverPracticeRule(AppState& app)
{
    OverPracticeResult r;
    const int n = ShownLevels(app);
    // Both vectors are indexed 1..n with slot 0 unused. Overlays start as Keep, so a level the
    // loop never reaches keeps its current overlay, and slot 1 of enableStart is never set here.
    r.overlay.assign(static_cast<size_t>(n) + 1, OverlayChange::Keep);
    r.enableStart.assign(static_cast<size_t>(n) + 1, false);
    const int pupil = std::clamp(app.pupilId, 0, kMaxPupils - 1);
    const int finalLevel = app.finalLevel;
    // A finalLevel outside 1..kMaxLevels-1 counts as not cleared.
    r.finalCleared = finalLevel >= 1 && finalLevel < kMaxLevels && IsCleared(app, pupil, finalLevel);
    app.finalCleared = r.finalCleared ? 1 : 0;

    const bool teacher = TrimBlanks(app.pupilName) == QStringLiteral("先生");
    // The last level has no level after it, so it is never looked at and never gets the overlay.
    for (int i = 1; i < n; ++i) {
        // Level i+1 opens when all levels are open, the viewer is the teacher, level i+1 has no
        // clear requirement (9999), or level i is cleared.
        const bool passes = app.allLevelsOpen == 1 || teacher
            || app.criteria[static_cast<size_t>(i + 1)].clearPoints == 9999 || IsCleared(app, pupil, i);
        if (!passes)
            continue;
        r.enableStart[static_cast<size_t>(i + 1)] = true;
        r.overlay[static_cast<size_t>(i + 1)] = OverlayChange::Hide;
        // Once the next level is open, level i shows the overlay only if it is overdone and the
        // final level is not cleared. The next iteration may turn overlay[i+1], set to Hide above,
        // into Show.
        const bool overPractised = !r.finalCleared && IsOverdone(app, pupil, i);
        r.overlay[static_cast<size_t>(i)] = overPractised ? OverlayChange::Show : OverlayChange::Hide;
    }
    return r;
}

HubKeyAction InterpretHubKey(const QString& typed, bool keysArmed, int levelCount, bool backEnabled)
{
    HubKeyAction a;
    // Unarmed keys and input other than a single character do nothing.
    if (!keysArmed || typed.size() != 1)
        return a;
    const QChar c = typed.at(0);
    int level = 0;
    // Digits 1–9 pick levels 1–9 and lower-case a–d pick 10–13; upper case matches nothing.
    if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
        level = c.unicode() - '0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('d'))
        level = 10 + (c.unicode() - 'a');
    else if (c == QLatin1Char('0')) {
        // 0 is only the back key and never starts a level.
        if (backEnabled)
            a.kind = HubKeyAction::Kind::Back;
        return a;
    }
    // The level must be among the shown columns: with 5 levels, 'a' (10) does nothing.
    if (level >= 1 && std::min(levelCount, kHubMaxColumns) >= level) {
        a.kind = HubKeyAction::Kind::StartLevel;
        a.level = level;
    }
    return a;
}

QString LevelOverviewLine(const AppState& app, int level)
{
    const PupilLevelStats& s = Stats(app, level);
    // Pads on the left and keeps the last six characters: level 3 gives four spaces, a full-width
    // space and "3", and level 12 loses one leading space.
    const QString number = (QStringLiteral("    　") + Num(level)).right(6);
    // The name is padded or cut to exactly ten characters.
    const QString name = (app.levelNames[static_cast<size_t>(level)] + QString(10, QLatin1Char(' '))).left(10);
    // Today's marks are padded with full-width spaces to 20 characters before the slash; longer
    // mark strings are cut at 20.
    const QString today = (CountMarks(s.todayCount) + QString(20, QChar(0x3000))).left(20);
    return number + QStringLiteral("  ") + name + QStringLiteral("  ") + today + QStringLiteral("/")
        + CountMarks(s.passWindowCount);
}

QStringList LevelOverviewLines(const AppState& app)
{
    QStringList lines;
    for (int i = 1; i <= ShownLevels(app); ++i)
        lines << LevelOverviewLine(app, i);
    return lines;
}

int NormaliseFirstVisibleColumn(int firstVisibleColumn, int scrollMax)
{
    // A stored first column outside 1..scrollMax resets to 1.
    if (firstVisibleColumn <= 0 || firstVisibleColumn > scrollMax)
        return 1;
    return firstVisibleColumn;
}

int ScrolledFirstVisibleColumn(int scrollValue, int levelCount)
{
    // Bounded by levelCount instead of scrollMax; any out-of-range value goes back to 1.
    if (scrollValue > levelCount || scrollValue < 1)
        return 1;
    return scrollValue;
}

int ColumnLeft(int level, int firstVisibleColumn, int left, int width, int parkX)
{
    const int x = left + (level - firstVisibleColumn) * width;
    // Columns scrolled off to the left are parked: left 120, width 3456, level 1 with first column
    // 3 gives -6792, so parkX is used.
    return x < 0 ? parkX : x;
}

QStringList HubGradeGroups()
{
    return {QStringLiteral("全学年"), QStringLiteral("中学生全体"), QStringLiteral("小学生全体"),
            QStringLiteral("中３"), QStringLiteral("中２"), QStringLiteral("中１"),
            QStringLiteral("小６"), QStringLiteral("小５"), QStringLiteral("小４"),
            QStringLiteral("小３"), QStringLiteral("小２"), QStringLiteral("小１")};
}

QStringList HubDateRanges()
{
    return {QStringLiteral("　　　今週の全成績"), QStringLiteral("　　先週からの全成績"),
            QStringLiteral("　　１ヶ月間の全成績"), QStringLiteral("　　１年間の全成績"),
            QStringLiteral("　　今までの全成績")};
}

OptionCaptions OptionCaptionsForMode(int rankingMode)
{
    // Mode 2 fills all three captions; every other mode gets the time captions and leaves the
    // third empty.
    if (rankingMode == 2)
        return {QStringLiteral("合計累計"), QStringLiteral("合計本日"), QStringLiteral("すべて")};
    return {QStringLiteral("BEST表示"), QStringLiteral("本日のみ"), QString()};
}

OptionCaptions ActivationOptionCaptions()
{
    return {QStringLiteral("累計順"), QStringLiteral("本日順"), QString()};
}

HubRefreshTexts BuildHubRefreshTexts(AppState& app)
{
    HubRefreshTexts r;
    r.command8Visible = ShowsTeacherDataButton(app.pupilName);
    r.command24Visible = ShowsPrintButton(app.pupilName);
    r.label17 = MinutesSinceLoginText(app);
    r.label18 = TodayTotalText(app);
    r.label12 = PupilLineText(app);
    r.label13 = PupilNumberLineText(app);
    r.label11 = app.programTitle;
    r.label11PointSize = ProgramTitlePointSize(app.programTitle);
    const int n = ShownLevels(app);
    // columns is indexed 1..n like the overlays, with slot 0 left empty.
    r.columns.resize(static_cast<size_t>(n) + 1);
    for (int i = 1; i <= n; ++i)
        r.columns[static_cast<size_t>(i)] = BuildLevelColumnTexts(app, i);
    // This step also writes app.finalCleared, which is why the refresh takes the app by non-const
    // reference.
    r.overPractice = ApplyOverPracticeRule(app);
    return r;
}
