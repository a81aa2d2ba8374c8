#pragma once
#include "results/results_screen.h"
#include "startup/gui/navigator.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
struct AppState;

// The results screen "終了": time, points, bests and banners of the run that just ended, with their
// sounds; after a moment the way back to the menu or into the same level again. The rules live in
// ResultsScreen; this form paints what it says.
class FrmSyuuryou final : public QWidget, public ActivatableForm {
    Q_OBJECT
public:
    explicit FrmSyuuryou(AppState& app, Navigator& navigator, QWidget* parent = nullptr);
    ~FrmSyuuryou() override;

    void FormActivate() override;
    void Timer1_Timer();
    void Command4_Click();
    void Command5_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void ShowView();

    AppState& app_;
    Navigator& navigator_;
    ResultsScreen screen_;
    bool activated_ = false;
    bool leaving_ = false;

    QLabel* Image1 = nullptr;
    QWidget* Picture4 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* DataReachLine = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label20 = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QTimer* Timer1 = nullptr;
};
