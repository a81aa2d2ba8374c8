#pragma once
#include "common/result.h"
#include "startup/gui/navigator.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QTimer;
struct AppState;

// What the splash runs when its tenth of a second is up, given by the program that shows it
// (app/program_start_gui.h), so that start-up depends on none of the subsystems it starts.
struct StartSteps {
    // Reads the whole configuration; an error ends the start with its text.
    std::function<Status(AppState&, const QString& programFolder)> loadConfiguration;
    // Work due before the name screen counts the runs.
    std::function<void(AppState&)> beforeNameScreen;
};

// The splash form: shows a waiting notice, seeds the random generator, chooses the season colour,
// and a tenth of a second later reads the configuration and hands over to the name screen.
class Firstfrm final : public QWidget, public ActivatableForm {
    Q_OBJECT
public:
    Firstfrm(AppState& app, Navigator& navigator, QString programFolder, StartSteps steps,
             QWidget* parent = nullptr);

    // The start-up sequence of the form's load: show, seed, colour, arm Timer1.
    void FormLoad();
    void FormActivate() override;

    QWidget* Picture1 = nullptr;
    QLabel* Label19 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Timer1_Timer();
    void StartProgram();

    AppState& app_;
    Navigator& navigator_;
    QString programFolder_;
    StartSteps steps_;
};
