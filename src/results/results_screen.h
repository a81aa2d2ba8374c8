#pragma once
#include "common/result.h"

#include <QString>
#include <functional>

struct AppState;

// What the results screen shows: the texts and states of its controls, by control name.
struct ResultsView {
    QString label13;   // runs of this level today
    QString label14;   // runs of all levels today
    QString label15;   // program title
    QString label16;   // level name
    QString label17;   // pupil's name
    QString label18;   // result line
    QString label19;   // points line
    QString label20;   // best-time congratulation
    bool label20Visible = false;
    bool picture1Visible = false;   // final-level banner
    QString label2Text = QStringLiteral("このレベルクリア");
    bool label2Visible = false;
    bool command4Visible = false;   // "メニューへ"
    bool command4Focus = false;
    bool command5Visible = false;   // "もう一度"
    bool timer1Enabled = false;
    // While the shared folder cannot be reached: the plain line in place of today's counts.
    QString dataLine;
    bool dataLineVisible = false;
};

// The rules of the results screen, without a window: what it shows and which sounds it plays, in
// order, for the run that just ended (app.seconds of app.currentLevel by app.pupilId).
class ResultsScreen {
public:
    explicit ResultsScreen(AppState& app);

    // The activation: recomputes the statistics, fills the view and plays the sounds. Wherever the
    // screen lets pending events run, it calls `showAndRunEvents`, so that the form paints the view
    // as it stands before a sound plays. A failed load of the score file ends the program (with its
    // message) and comes back as the failure.
    Status Activate(const std::function<void()>& showAndRunEvents);
    // The first tick of Timer1 reveals the buttons; later ticks change nothing.
    void TimerTick();

    const ResultsView& View() const { return view_; }

    // The points line for a result time on a level, as the screen writes it.
    static QString PointsLine(const AppState& app, int seconds, int level);
    // The result line for a result time.
    static QString ResultLine(int seconds);

private:
    AppState& app_;
    ResultsView view_;
};
