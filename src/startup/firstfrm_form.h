#pragma once
#include "startup/gui/navigator.h"

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;
struct AppState;

// The splash form: shows a waiting notice, seeds the random generator, chooses the season colour,
// and a tenth of a second later reads the configuration and hands over to the name screen.
class Firstfrm final : public QWidget, public ActivatableForm {
    Q_OBJECT
public:
    Firstfrm(AppState& app, Navigator& navigator, QString programFolder, QWidget* parent = nullptr);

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
};
