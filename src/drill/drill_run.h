#pragma once
#include "common/result.h"
#include "drill/mistake_diagnosis.h"
#include "drill/problem.h"

#include <QString>
#include <array>
#include <functional>

struct AppState;

// Everything the drill screen paints. The form copies it onto its controls after every call into
// the run (and before it lets events run), so the form itself holds no rule.
struct DrillView {
    // Label1(0..3): multiplicand, multiplier, ones and tens partial products; Label1(4) is the "×".
    std::array<QString, 4> label1Text;
    bool partialProductsVisible = false;  // Label1(2), Label1(3)
    bool shape2Visible = false;           // the line under the partial products
    QString label2Text;                   // product digits
    bool label2Visible = false;
    bool picture1Visible = false;         // solution panel
    bool picture3Visible = false;         // hint panel of the multiplicand
    bool picture4Visible = false;         // hint panel of the multiplier
    std::array<QString, 3> label5Text;    // hint texts
    std::array<bool, 3> label5Visible{};
    std::array<bool, 4> shape3Visible{};  // decimal dot of the multiplicand, 1..3
    std::array<bool, 4> shape4Visible{};  // decimal dot of the multiplier, 1..3
    std::array<bool, 7> shape5Visible{};  // decimal dot of the product, 1..6
    bool label3Visible = false;           // "＋を２回押しなさい"
    // After a wrong answer: the line naming the step that went wrong, and the mark on the row of
    // the partial product or on the product's point at fault.
    QString mistakeText;
    bool mistakeVisible = false;
    MistakeRow markedRow = MistakeRow::None;
    bool pointMarked = false;
    QString inputText;                    // inputLabel

    // Status strip.
    QString sLabel2Text;
    double sLabel2PointSize = 16.8;
    QString sLabel7Text;   // pupil name
    QString sLabel8Text;   // level name
    QString sLabel14Text;  // school name
    QString sLabel9Text;   // problems still to answer
    QString sLabel10Text;  // elapsed seconds
    QString sLabel13Text;  // minutes since the name was chosen
    QString sLabel12Text;  // run number today, all levels
    QString sLabel11Text;  // run number today, this level
    double trackWidth = 0;   // sShape5, twips
    double sShape2Width = 0; // elapsed-time bar
    double sShape3Width = 0; // target time mark
    double sShape4Width = 0; // lowest pass time mark
    std::array<bool, 40> cellVisible{};  // sPicture3(10..39)

    QString command2Caption;
    bool command2Enabled = false;
    bool tickEnabled = false;  // sTimer1

    // End-of-run overlay.
    bool overlayVisible = false;  // sPicture2
    bool lblsss1Visible = false;  // "成績記録中"
    bool lblsss2Visible = false;  // "時間切れ"
};

// What the run needs from the outside: the points where events may run, the sounds, the recording
// of the result and the moves between forms. The form wires the real ones; a test scripts them.
struct DrillHooks {
    std::function<void()> letEventsRun;
    // One short wait of the pause before the results screen (lets events run, sleeps a little).
    std::function<void()> pauseStep;
    std::function<void(AppState&)> playCorrect;
    std::function<void(AppState&)> playWrong;
    std::function<void(AppState&)> playWarning;
    std::function<Status(AppState&, int)> recordRun;
    std::function<void()> unloadHubAndWaiting;  // when the status strip is set up
    std::function<void()> showWaiting;          // BASEFRM, after recording
    std::function<void()> showResults;          // unload the drill, show FrmSyuuryou
    std::function<void()> showHubAfterGiveUp;   // show the hub, unload the drill
    // Keeps a wrong answer with its diagnosis; a failure must not disturb the run.
    std::function<void(AppState&, const Problem&, const QString&, MistakeKind)> logMistake;
};


constexpr int kMaxTypedChars = 12;
constexpr int kKeyUp = 38;
constexpr int kKeyBackspace = 8;

// One drill run: problems, answer entry, clock, time limit, give-up and the end of the run. It reads
// and writes the run fields of AppState; the time of day comes from app.clock and chance from
// app.random.
class DrillRun {
public:
    DrillRun(AppState& app, DrillHooks hooks);

    const DrillView& View() const { return view_; }
    const Problem& CurrentProblem() const { return problem_; }
    const QString& TypedAnswer() const { return typedAnswer_; }
    const MistakeDiagnosis& LastDiagnosis() const { return diagnosis_; }

    // The whole activation: give-up button, status strip, problem count, clock, first problem.
    // `trackWidth` is the width of the time-bar track in twips.
    void Activate(double trackWidth);

    void PrepareGiveUpButton();
    void SetUpStatusBar(double trackWidth);
    void ResetProblemCount();
    void StartDrillClock();
    void NextProblem();

    // Key input as the form receives it: a typed character code, and key-down codes (38 = up).
    void KeyPress(int keyAscii);
    void KeyDown(int keyCode);
    void CommandkakuninClick();
    void JudgeAnswer();
    void ReactToAnswer();

    void Tick();         // sTimer1, every second
    void MinutesTick();  // sTimer2, every ten seconds
    void GiveUpClick();  // Command2

    void FinishDrillRun();
    void ShowResultsAfterPause(double seconds);

    // Whole minutes since the pupil chose their name, across midnight.
    int MinutesSinceLogin() const;
    // Whole seconds of the run by the clock now, penalties included, across midnight.
    int ElapsedNow() const;

private:
    void LetEventsRun();
    int LevelIndex() const;
    bool Stopped() const;  // the run ended or was given up: no further step may start

    AppState& app_;
    DrillHooks hooks_;
    DrillView view_;
    Problem problem_;
    QString typedAnswer_;
    MistakeDiagnosis diagnosis_;
    bool givenUp_ = false;
};
