/*
 * Runs one multiplication drill against the run fields of AppState. Activate prepares the give-up
 * button, the status strip, the problem count and the clock, then deals the first problem. Keys
 * build the typed answer, and space judges it. A correct answer counts toward problemsPerRun and
 * deals the next problem. A wrong one shows the worked solution, logs the mistake and moves the
 * start back 60 seconds, and the next problem waits for '+' pressed twice. Tick moves the time bar
 * and hides cells as the target and pass times near; the last correct answer or reaching timeLimit
 * leads to FinishDrillRun, which records the run and pauses before the results. Any hook may let
 * events run, so Stopped and the flags are checked again after each one.
 */
#include "drill/drill_run.h"

#include "common/leading_number.h"
#include "drill/give_up_file.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "startup/app_state.h"
#include "startup/fatal.h"

#include <QtGlobal>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// One day of the clock, which restarts at midnight; SinceOnClock adds it back when a difference is
// more than half a day negative.
constexpr double kSecondsPerDay = 86400.0;
// Subtracted from drillStartTime for each wrong answer, so the elapsed time grows by a minute.
constexpr float kWrongAnswerPenalty = 60.0f;

// Calls a hook only when it is set; any DrillHooks member may be left empty.
template <class F, class... Args>
void CallHook(const F& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

// The clock restarts at 0 at midnight; a run or a session that spans midnight still counts forward.
// A start held in single precision can lie a few milliseconds after the clock reading it was taken
// from; that small step back is no midnight.
double SinceOnClock(double now, double start)
{
    // Example: start 86390 and now 30 give -86360, below -43200, so adding 86400 yields 40
    // seconds; start 100.004 and now 100.0 give -0.004, which is clamped to 0.
    double d = now - start;
    if (d < -kSecondsPerDay / 2)
        d += kSecondsPerDay;
    else if (d < 0)
        d = 0;
    return d;
}

} // namespace

DrillRun::DrillRun(AppState& app, DrillHooks hooks) : app_(app), hooks_(std::move(hooks))
{
    // Cells 10..39 start shown; Tick hides them as the time nears the target and pass times.
    for (int i = 10; i <= 39; ++i)
        view_.cellVisible[i] = true;
    view_.label5Text = {u"2こ"_s, u"2こ"_s, u"2こ"_s};
}

int DrillRun::LevelIndex() const
{
    // Clamps currentLevel so that criteria and levelNames are indexed in range; a level out of
    // range reads the nearest end.
    return qBound(0, app_.currentLevel, kMaxLevels - 1);
}

bool DrillRun::Stopped() const
{
    // Checked again after each hook that lets events run, since a click or the program's end may
    // arrive in the meantime.
    return givenUp_ || app_.programEnded;
}

void DrillRun::LetEventsRun()
{
    CallHook(hooks_.letEventsRun);
}

void DrillRun::Activate(double trackWidth)
{
    // SetUpStatusBar clears runFinished, which NextProblem checks, and it sets timeLimit before
    // the clock starts.
    PrepareGiveUpButton();
    SetUpStatusBar(trackWidth);
    ResetProblemCount();
    StartDrillClock();
    NextProblem();
}

void DrillRun::PrepareGiveUpButton()
{
    const Result<int> counted = CountGiveUpsOn(GiveUpFilePath(app_, app_.pupilId), app_.clock->Today());
    // An unreadable file is reported when the button is pressed; until then it counts as none.
    const int giveUps = counted ? counted.value() : 0;
    // Example: 2 give-ups today put 3 in the caption; at 5 the button is disabled.
    if (giveUps < kGiveUpsPerDay) {
        view_.command2Caption = u"ギブアップ（後"_s + QString::number(kGiveUpsPerDay - giveUps) + u"回）"_s;
        view_.command2Enabled = true;
    } else {
        view_.command2Caption = u"ギブアップ"_s;
        view_.command2Enabled = false;
    }
}

void DrillRun::SetUpStatusBar(double trackWidth)
{
    CallHook(hooks_.unloadHubAndWaiting);
    // A new run starts unfinished and unjudged, and the typed text of a former run is dropped.
    app_.runFinished = 0;
    app_.runFinishing = 0;
    app_.answerVerdict = 0;
    typedAnswer_.clear();

    const int level = LevelIndex();
    const LevelCriteria& criteria = app_.criteria[level];
    // In 64 bits: five times a value typed into the criteria file must not wrap around.
    app_.timeLimit = std::int64_t{criteria.lowestPassTime} * 5;
    view_.sLabel10Text = u"0"_s;
    view_.trackWidth = trackWidth;
    // A level without criteria has no time limit to scale the bar by.
    app_.barScale = app_.timeLimit > 0 ? trackWidth / double(app_.timeLimit) : 0.0;
    view_.sShape2Width = 0;
    // Marks are scaled by barScale. For example, a track of 4950 and a lowestPassTime of 120 give
    // a timeLimit of 600 and 8.25 per second, so a 60-second target mark is 495 wide and the pass
    // mark is 990 wide.
    view_.sShape3Width = criteria.targetTime * app_.barScale;
    view_.sShape4Width = criteria.lowestPassTime * app_.barScale;

    view_.sLabel2Text = app_.programTitle;
    // Titles of more than nine characters take the smaller point size.
    view_.sLabel2PointSize = app_.programTitle.size() > 9 ? 14.0 : 16.8;
    view_.sLabel7Text = app_.pupilName.trimmed();
    view_.sLabel8Text = app_.levelNames[level];

    // Sums today's runs of levels 1..15 for this pupil; the float sum is truncated to an int.
    float today = 0.0f;
    for (int l = 1; l <= 15; ++l)
        today += app_.stats.At(app_.pupilId, l).todayCount;
    app_.todayRunsAllLevels = static_cast<int>(today);

    view_.sLabel14Text = app_.schoolName;
    view_.sLabel13Text = QString::number(MinutesSinceLogin());
    // Run numbers count the run now starting: the stored counts plus 1.
    view_.sLabel12Text = QString::number(app_.todayRunsAllLevels + 1);
    view_.sLabel11Text = QString::number(static_cast<int>(app_.stats.At(app_.pupilId, level).todayCount) + 1);
}

void DrillRun::ResetProblemCount()
{
    app_.problemsPerRun = 5;
    view_.sLabel9Text = u"5"_s;
}

void DrillRun::StartDrillClock()
{
    // Held in float, so late in the day its step is about 8 ms; this is why SinceOnClock clamps
    // small negatives to 0.
    app_.drillStartTime = static_cast<float>(app_.clock->SecondsSinceMidnight());
    view_.tickEnabled = true;
}

void DrillRun::NextProblem()
{
    // Refuses while the run is over or an answer is being handled; ReactToAnswer clears answerBusy
    // before it calls here.
    if (app_.timeUp == 1 || app_.runFinished == 1 || app_.answerBusy == 1 || Stopped())
        return;
    // Hides the worked solution, the hint panels and the mistake marks left from a wrong answer.
    view_.label2Visible = false;
    view_.picture1Visible = false;
    view_.picture3Visible = false;
    view_.picture4Visible = false;
    view_.inputText.clear();
    view_.shape3Visible.fill(false);
    view_.shape4Visible.fill(false);
    view_.shape5Visible.fill(false);
    view_.mistakeVisible = false;
    view_.markedRow = MistakeRow::None;
    view_.pointMarked = false;

    problem_ = MakeProblem(*app_.random, ProblemKindForLevel(app_.currentLevel));

    // Decimal places of each factor; 0 is a whole number, which gets no dot and no hint.
    const int c = problem_.multiplicandPlaces;
    const int d = problem_.multiplierPlaces;
    if (c != 0) {
        view_.shape3Visible[c] = true;
        view_.label5Text[0] = FactorHintText(c);
        view_.label5Visible[0] = true;
    } else {
        view_.label5Visible[0] = false;
    }
    if (d != 0) {
        view_.shape4Visible[d] = true;
        view_.label5Text[1] = FactorHintText(d);
        view_.label5Visible[1] = true;
    } else {
        view_.label5Visible[1] = false;
    }
    // The product has c + d places; for example, 2 and 1 places show product dot 3. Two whole
    // numbers set index 0, which Paint never shows.
    view_.shape5Visible[c + d] = true;
    view_.label5Text[2] = ProductHintText(c, d);
    view_.label5Visible[2] = true;

    view_.partialProductsVisible = false;
    view_.shape2Visible = false;
    view_.label1Text[0] = problem_.multiplicandText;
    view_.label1Text[1] = problem_.multiplierText;
    view_.label1Text[2] = QString::number(problem_.onesPartialProduct);
    view_.label1Text[3] = QString::number(problem_.tensPartialProduct);
    view_.label2Text = problem_.productText;
}

void DrillRun::KeyPress(int keyAscii)
{
    if (app_.timeUp == 1 || app_.runFinished == 1 || app_.answerBusy == 1 || Stopped())
        return;
    // After a wrong answer (state 1), only '+' does anything: two in a row (1, then 2) move on to
    // the next problem, and any other key starts the count over.
    if (app_.plusKeyState >= 1) {
        if (keyAscii == '+' && app_.plusKeyState == 1)
            app_.plusKeyState = 2;
        else if (keyAscii == '+' && app_.plusKeyState == 2)
            CommandkakuninClick();
        else
            app_.plusKeyState = 1;
        return;
    }
    // Space judges the answer; answerBusy keeps NextProblem and the time-up in Tick from starting
    // while the answer is handled.
    if (keyAscii == ' ') {
        app_.answerBusy = 1;
        JudgeAnswer();
        ReactToAnswer();
        app_.answerBusy = 0;
    } else if (keyAscii == kKeyBackspace) {
        if (!typedAnswer_.isEmpty()) {
            typedAnswer_.chop(1);
            view_.inputText = typedAnswer_;
        }
    } else if (typedAnswer_.size() >= kMaxTypedChars) {
        CallHook(hooks_.playWarning, app_);
    } else if (keyAscii >= 42 && keyAscii <= 57 && keyAscii != '+') {
        typedAnswer_.append(QChar(keyAscii));
        view_.inputText = typedAnswer_;
    }
}

void DrillRun::KeyDown(int keyCode)
{
    // Only the up arrow acts here: it clears the whole typed answer.
    if (keyCode != kKeyUp)
        return;
    typedAnswer_.clear();
    view_.inputText.clear();
}

void DrillRun::CommandkakuninClick()
{
    // Leaves the wrong-answer state and moves on; ReactToAnswer has already charged the penalty.
    app_.plusKeyState = 0;
    typedAnswer_.clear();
    view_.label3Visible = false;
    NextProblem();
}

void DrillRun::JudgeAnswer()
{
    if (app_.timeUp == 1 || app_.runFinished == 1) {
        app_.answerBusy = 0;
        return;
    }
    // Verdict 1 means correct and 2 means wrong, found by comparing the number read from the start
    // of the typed text with exactAnswer.
    app_.answerVerdict = LeadingNumber(typedAnswer_) == problem_.exactAnswer ? 1 : 2;
}

void DrillRun::ReactToAnswer()
{
    if (app_.timeUp == 1 || app_.runFinished == 1 || Stopped())
        return;
    if (app_.answerVerdict == 1) {
        app_.answerVerdict = 0;
        // The sound hook may let events run, so the run may have ended in the meantime.
        CallHook(hooks_.playCorrect, app_);
        if (Stopped())
            return;
        ++app_.correctCount;
        // Problems still to answer; for example, 3 correct out of 5 shows 2.
        view_.sLabel9Text = QString::number(app_.problemsPerRun - app_.correctCount);
        if (app_.correctCount < app_.problemsPerRun) {
            // Cleared first, because NextProblem does nothing while answerBusy is 1.
            app_.answerBusy = 0;
            typedAnswer_.clear();
            NextProblem();
        } else {
            // The last correct answer sets runFinished before FinishDrillRun, so Tick can no
            // longer declare time up for this run.
            view_.tickEnabled = false;
            app_.runFinished = 1;
            FinishDrillRun();
        }
        return;
    }
    // Blocks typing until '+' is pressed twice.
    app_.plusKeyState = 1;
    diagnosis_ = DiagnoseAnswer(problem_, typedAnswer_);
    view_.mistakeText = MistakeAdvice(diagnosis_.kind);
    view_.mistakeVisible = !view_.mistakeText.isEmpty();
    // Only a partial-product mistake marks a row, and only a point mistake marks the product's
    // dot.
    view_.markedRow = diagnosis_.kind == MistakeKind::Partial ? diagnosis_.row : MistakeRow::None;
    view_.pointMarked = diagnosis_.kind == MistakeKind::Point;
    view_.label2Visible = true;
    view_.picture1Visible = true;
    view_.picture3Visible = true;
    view_.picture4Visible = true;
    view_.label3Visible = true;
    view_.partialProductsVisible = true;
    view_.shape2Visible = true;
    // Paints the worked solution before the logging and the sound.
    LetEventsRun();
    if (Stopped())
        return;
    // A wrong answer the judge saw as wrong is kept even when the diagnosis finds no step.
    CallHook(hooks_.logMistake, app_, problem_, typedAnswer_,
             diagnosis_.kind == MistakeKind::None ? MistakeKind::Other : diagnosis_.kind);
    CallHook(hooks_.playWrong, app_);
    if (Stopped())
        return;
    // The next Tick shows an elapsed time 60 seconds higher, which may reach timeLimit at once.
    app_.drillStartTime -= kWrongAnswerPenalty;
    view_.sLabel9Text = QString::number(app_.problemsPerRun - app_.correctCount);
    app_.answerBusy = 0;
}

int DrillRun::ElapsedNow() const
{
    const double d = SinceOnClock(app_.clock->SecondsSinceMidnight(), static_cast<double>(app_.drillStartTime));
    // Rounds to the nearest whole second, so 12.6 s gives 13.
    return static_cast<int>(std::lrint(d));
}

int DrillRun::MinutesSinceLogin() const
{
    const double d = SinceOnClock(app_.clock->SecondsSinceMidnight(), app_.loginTime);
    // 179.9 s is floored to 179, and integer division then gives 2 minutes.
    return static_cast<int>(std::floor(d)) / 60;
}

void DrillRun::Tick()
{
    if (!view_.tickEnabled || Stopped())
        return;
    // Stored in AppState, where FinishDrillRun reads it as the run's seconds.
    app_.elapsedSeconds = ElapsedNow();
    const int elapsed = app_.elapsedSeconds;

    const LevelCriteria& criteria = app_.criteria[LevelIndex()];
    const std::int64_t target = criteria.targetTime;
    if (elapsed <= target) {
        // Target cells 30..39: at elapsed 45 of a target of 50, cells 30..34 are hidden; from the
        // target on, all ten are hidden; with ten or more seconds to go, none are.
        for (std::int64_t i = 0; i <= 9 - (target - elapsed); ++i)
            view_.cellVisible[30 + i] = false;
    }
    const std::int64_t lowest = criteria.lowestPassTime;
    // Cells 30..39 again, one per second over the last ten seconds up to lowestPassTime; for
    // example, lowest 60 and elapsed 57 hide cell 36.
    if (elapsed <= lowest) {
        for (int i = 0; i <= 9; ++i) {
            if (lowest - i == elapsed)
                view_.cellVisible[39 - i] = false;
        }
    }

    view_.sLabel10Text = QString::number(elapsed);
    // The bar grows only below the limit; at or past the limit the full width is set further down.
    if (elapsed < app_.timeLimit)
        view_.sShape2Width = elapsed * app_.barScale;

    LetEventsRun();
    if (Stopped())
        return;

    // Checked again after events have run, before time up is decided.
    if (app_.elapsedSeconds < app_.timeLimit) {
        view_.sShape2Width = app_.elapsedSeconds * app_.barScale;
        return;
    }
    view_.sShape2Width = view_.trackWidth;
    // Time up is declared only when no finish or answer is in progress; a tick during answer
    // handling leaves it to a later tick.
    if (app_.runFinishing == 0 && app_.runFinished == 0 && app_.answerBusy == 0) {
        app_.timeUp = 1;
        view_.tickEnabled = false;
        FinishDrillRun();
    }
}

void DrillRun::MinutesTick()
{
    view_.sLabel13Text = QString::number(MinutesSinceLogin());
}

void DrillRun::GiveUpClick()
{
    // Any of these flags means the run is over or is being recorded.
    const auto ended = [this] {
        return givenUp_ || app_.programEnded || app_.runFinishing == 1 || app_.runFinished == 1 || app_.timeUp == 1;
    };
    // Once the run is being recorded it can no longer be abandoned.
    if (ended())
        return;
    const QString path = GiveUpFilePath(app_, app_.pupilId);
    const Result<int> counted = CountGiveUpsOn(path, app_.clock->Today());
    // When the count cannot be read, the give-up is refused rather than allowed past the daily
    // limit.
    if (!counted) {
        app_.shell->ShowMessage(u"注意"_s, u"ギブアップの回数を確かめられないので、今はギブアップできません。先生を呼びなさい。\r\n"_s
                                    + counted.error(), MessageIcon::Warning);
        return;
    }
    const int giveUps = counted.value();
    if (giveUps >= kGiveUpsPerDay) {
        app_.shell->ShowMessage(app_.programTitle,
                                u"本日"_s + QString::number(giveUps) + u"回ギブアップしたので、もうギブアップできません"_s,
                                MessageIcon::None);
        return;
    }
    // Names the give-ups left after this one: with 1 used, 5 - 1 - 1 = 3.
    app_.shell->ShowMessage(app_.programTitle,
                            u"ギブアップできるのはあと"_s + QString::number(kGiveUpsPerDay - giveUps - 1) + u"回です"_s,
                            MessageIcon::None);
    // The clock keeps ticking behind the message; a run that ended meanwhile is recorded, not abandoned.
    if (ended())
        return;
    const Status written = AppendGiveUpDate(path, app_.clock->Today());
    // A failed write is shown, but the give-up still goes ahead.
    if (!written)
        app_.shell->ShowMessage(u"注意"_s, written.error(), MessageIcon::Warning);
    // givenUp_ makes Stopped true, so later key, tick and finish steps of this run return at once.
    givenUp_ = true;
    view_.tickEnabled = false;
    view_.command2Enabled = false;
    CallHook(hooks_.showHubAfterGiveUp);
    CallHook(hooks_.letEventsRun);
}

void DrillRun::FinishDrillRun()
{
    LetEventsRun();
    // runFinishing makes a second call return, so a run is recorded only once.
    if (app_.runFinishing == 1 || Stopped())
        return;
    app_.runFinishing = 1;
    view_.overlayVisible = true;
    // Time up shows one overlay line and a finished run shows the other.
    view_.lblsss2Visible = app_.timeUp == 1;
    view_.lblsss1Visible = app_.timeUp != 1;
    view_.command2Enabled = false;
    LetEventsRun();
    view_.tickEnabled = false;
    // A timed-out run records 99999 seconds.
    app_.seconds = app_.timeUp == 1 ? 99999 : app_.elapsedSeconds;

    // With no recordRun hook, the run counts as recorded.
    const Status recorded = hooks_.recordRun ? hooks_.recordRun(app_, app_.currentLevel) : Status();
    if (!recorded) {
        EndProgramWithMessage(app_, u"成績記録エラー"_s,
                              u"成績を記録できませんでした。先生を呼びなさい。\r\n"_s + recorded.error());
        return;
    }
    if (app_.programEnded)
        return;
    CallHook(hooks_.showWaiting);
    LetEventsRun();
    // Waits one second before the results form.
    ShowResultsAfterPause(1);
}

void DrillRun::ShowResultsAfterPause(double seconds)
{
    // reference moves forward 10 ms for each counted step, and a step counts only once the clock
    // is more than 10 ms past reference; one second therefore needs 100 steps.
    qint64 reference = app_.clock->MonotonicMs();
    int steps = 0;
    // Each pass waits a few milliseconds, so a counter that never moved would otherwise hold the
    // pupil here for good; this many passes are far more than any pause needs.
    constexpr int kMaxPasses = 20000;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const qint64 now = app_.clock->MonotonicMs();
        if (now - reference > 10) {
            ++steps;
            if (steps * 10 / 1000.0 >= seconds)
                break;
            reference += 10;
        }
        // If the program ends during the pause, the results are skipped.
        if (app_.programEnded)
            return;
        if (hooks_.pauseStep)
            hooks_.pauseStep();
        else
            LetEventsRun();
    }
    CallHook(hooks_.showResults);
}
