/*
 * Turns the run that just ended into the results screen's view and its sounds. Activate first
 * shows a provisional count of today's runs. It then refreshes the statistics and fills every
 * label, calling the caller's event hook before and after each sound so the view is painted first.
 * It also clears the app's two new-best flags. Activate sets timer1Enabled, and only TimerTick's
 * first call after that changes the view: it reveals the menu button and decides whether the retry
 * button or the "move on" warning appears.
 */
#include "results/results_screen.h"

#include "media/sound_cues.h"
#include "results/data_reach.h"
#include "results/judgement.h"
#include "startup/app_state.h"
#include "startup/fatal.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace {

// The shortest decimal text that reads back as the same 32-bit float (1.5 -> "1.5", 2 -> "2").
QString ShortestDecimal(float value)
{
    // Called without a precision, to_chars gives the shortest text that round-trips. 64 bytes is
    // far more than any float needs.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(end.ptr - buffer));
}

// Today's counts are floats holding whole numbers.
QString WholeText(double value)
{
    // llround rounds half away from zero, so a count stored as 2.9999997 still shows "3".
    return QString::number(static_cast<qlonglong>(std::llround(value)));
}

const PupilLevelStats& StatsOf(const AppState& app, int pupil, int level)
{
    // Out-of-range pupils and levels get this value-initialized record instead of an access
    // outside the statistics table.
    static const PupilLevelStats kNone{};
    if (pupil < 0 || pupil >= kMaxPupils || level < 0 || level >= kMaxLevels)
        return kNone;
    return std::as_const(app).stats.At(pupil, level);
}

} // namespace

ResultsScreen::ResultsScreen(AppState& app) : app_(app) {}

QString ResultsScreen::PointsLine(const AppState& app, int seconds, int level)
{
    if (seconds >= kFinishedBelow)
        return QStringLiteral("次は最後までがんばろう！");
    const int base = DisplayBasePoints(app, seconds, level);
    const int points = ApplyMultiplier(app, base, level);
    // A level outside the table shows a multiplier of 0. For example, base 80 with multiplier 1.5
    // writes "80点×1.5→", followed by ApplyMultiplier's result.
    const float multiplier =
        level >= 0 && level < kMaxLevels ? app.criteria[static_cast<std::size_t>(level)].pointMultiplier : 0.0f;
    return QStringLiteral("獲得ポイント：") + QString::number(base) + QStringLiteral("点×") +
           ShortestDecimal(multiplier) + QStringLiteral("→") + QString::number(points) + QStringLiteral("点");
}

QString ResultsScreen::ResultLine(int seconds)
{
    // The no-result limit is tested first, so a time at or above it never reads as a give-up.
    if (seconds >= kNoResultSeconds)
        return QStringLiteral("記録なし");
    if (seconds < kFinishedBelow)
        return QStringLiteral("今の成績：") + QString::number(seconds) + QStringLiteral("秒");
    return QStringLiteral("ギブアップ");
}

Status ResultsScreen::Activate(const std::function<void()>& showAndRunEvents)
{
    // Wraps the hook so that an empty std::function is never called.
    const auto runEvents = [&] {
        if (showAndRunEvents)
            showAndRunEvents();
    };
    const int p = app_.pupilId;
    const int level = app_.currentLevel;
    const int t = app_.seconds;

    // Until the statistics include this run, the count of today's runs is one more than they say.
    view_.label13 = WholeText(static_cast<double>(StatsOf(app_, p, level).todayCount) + 1.0);

    // On failure, label13 keeps the provisional text and the rest of the view stays unfilled,
    // because the program ends here.
    const Result<StatsReach> reach = RefreshStatsFromDataFolder(app_);
    if (!reach.ok()) {
        EndProgramWithMessage(app_, QStringLiteral("注意"), reach.error());
        return Status::Failure(reach.error());
    }
    // Without the shared folder there is nothing to count against: no counts, no bests.
    const bool unreachable = reach.value() == StatsReach::Unreachable;

    if (ShowsFinalLevelBanner(app_, p, level))
        view_.picture1Visible = true;
    view_.timer1Enabled = true;

    view_.label19 = PointsLine(app_, t, level);
    view_.label18 = ResultLine(t);
    view_.label17 = app_.pupilName.trimmed();
    view_.label15 = app_.programTitle;
    view_.label16 = level >= 0 && level < kMaxLevels ? app_.levelNames[static_cast<std::size_t>(level)] : QString();
    // Replaces the provisional count with the refreshed one.
    view_.label13 = QStringLiteral(" (このレベル　") + WholeText(StatsOf(app_, p, level).todayCount) +
                    QStringLiteral("回目)");
    double allLevels = 0.0;
    // Level 0 is left out of the all-levels total.
    for (int l = 1; l <= 100; ++l)
        allLevels += static_cast<double>(StatsOf(app_, p, l).todayCount);
    view_.label14 = QStringLiteral("（") + WholeText(allLevels) + QStringLiteral("回目)");
    if (unreachable) {
        view_.label13.clear();
        view_.label14.clear();
        view_.dataLine = DataFolderUnreachableLine();
        view_.dataLineVisible = true;
    }
    runEvents();

    // The level best takes precedence over the personal best, and only one of the three sounds
    // plays.
    if (t < kFinishedBelow && !unreachable) {
        if (app_.newLevelBest) {
            view_.label20 = QStringLiteral("！！！最高新記録！！！");
            view_.label20Visible = true;
            runEvents();
            PlayOverallBestSound(app_);
            runEvents();
        } else if (app_.newPersonalBest) {
            view_.label20 = QStringLiteral("新記録おめでとう");
            view_.label20Visible = true;
            runEvents();
            PlayPersonalBestSound(app_);
            runEvents();
        } else if (level >= 0 && level < kMaxLevels &&
                   t <= app_.criteria[static_cast<std::size_t>(level)].lowestPassTime) {
            PlayFailSound(app_);
        }
    }

    // The banner stays only on a cleared final level. The pass sound plays only when that level
    // was not cleared before.
    if (level == app_.finalLevel && IsCleared(app_, p, level)) {
        if (!app_.alreadyCleared)
            PlayPassSound(app_);
    } else {
        view_.picture1Visible = false;
    }

    // Reset so that the next run does not repeat this run's congratulation.
    app_.newPersonalBest = false;
    app_.newLevelBest = false;
    runEvents();
    return {};
}

void ResultsScreen::TimerTick()
{
    // Activate turns the timer on and this first tick turns it off, so every later tick returns
    // here.
    if (!view_.timer1Enabled)
        return;
    view_.timer1Enabled = false;
    view_.picture1Visible = false;
    view_.command4Visible = true;
    view_.command4Focus = true;

    const int p = app_.pupilId;
    const int level = app_.currentLevel;
    // A level that is not overdone only offers the retry button.
    if (!IsOverdone(app_, p, level)) {
        view_.command5Visible = true;
        return;
    }
    const bool cleared = IsCleared(app_, p, level);
    const bool isFinal = level == app_.finalLevel;
    // The retry button is withheld only for a cleared level that is not the final one, and only
    // while finalCleared is 0.
    if (cleared && isFinal) {
        view_.label2Text.clear();
        view_.label2Visible = false;
        view_.command5Visible = true;
    } else if (cleared && !isFinal && app_.finalCleared == 0) {
        // Practising a cleared level further only earns the warning: move the pupil on.
        view_.label2Text = QStringLiteral("次のレベルへ進みましょう");
        view_.label2Visible = true;
    } else {
        view_.command5Visible = true;
    }
}
