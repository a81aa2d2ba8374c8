#pragma once
#include "drill/drill_run.h"
#include "startup/gui/navigator.h"

#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTimer;
struct AppState;

// The drill screen. It builds its controls, hands every key, click and timer to the DrillRun and
// paints what the run says. `routines` brings the sounds, the mistake log and the recording of the
// result (results/drill_routines.h gives the program's own); the form adds the moves between forms.
class MainFrm final : public QWidget, public ActivatableForm {
    Q_OBJECT
public:
    MainFrm(AppState& app, Navigator& navigator, DrillHooks routines, QWidget* parent = nullptr);
    ~MainFrm() override;

    // Starts the run the first time the form comes to the front; a later activation leaves the run
    // as it is.
    void FormActivate() override;

    DrillRun& Run() { return *run_; }

    // Controls, named as on the screen (each also carries its name as objectName).
    QWidget* Picture2 = nullptr;
    std::vector<QLabel*> Label1;        // 0..4
    QWidget* Shape1 = nullptr;
    QWidget* Shape2 = nullptr;
    std::vector<QWidget*> Shape3;       // 1..3 (0 the hidden template)
    std::vector<QWidget*> Shape4;       // 1..3
    std::vector<QWidget*> Shape5;       // 1..6
    QWidget* Picture1 = nullptr;
    QWidget* Picture3 = nullptr;
    QWidget* Picture4 = nullptr;
    QLabel* Label2 = nullptr;
    std::vector<QLabel*> Label5;        // 0..2
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* inputLabel = nullptr;
    QPushButton* Commandkakunin = nullptr;
    // After a wrong answer: the line naming the step at fault, and the outlines that mark the
    // partial product row or the product's point.
    QLabel* lblMistake = nullptr;
    QWidget* shpMistakeRow = nullptr;
    QWidget* shpMistakePoint = nullptr;

    QWidget* sPicture1 = nullptr;
    QLabel* sLabel2 = nullptr;
    QLabel* sLabel3 = nullptr;
    QLabel* sLabel4 = nullptr;
    QLabel* sLabel5 = nullptr;
    QLabel* sLabel6 = nullptr;
    QLabel* sLabel7 = nullptr;
    QLabel* sLabel8 = nullptr;
    QLabel* sLabel9 = nullptr;
    QLabel* sLabel10 = nullptr;
    QLabel* sLabel11 = nullptr;
    QLabel* sLabel12 = nullptr;
    QLabel* sLabel13 = nullptr;
    QLabel* sLabel14 = nullptr;
    std::vector<QLabel*> sLabel16;      // 0..5
    std::vector<QLabel*> sLabel17;      // 0..2
    QWidget* sShape2 = nullptr;
    QWidget* sShape3 = nullptr;
    QWidget* sShape4 = nullptr;
    QWidget* sShape5 = nullptr;
    std::vector<QWidget*> sPicture3;    // 10..39
    QPushButton* Command2 = nullptr;
    QTimer* sTimer1 = nullptr;
    QTimer* sTimer2 = nullptr;

    QWidget* sPicture2 = nullptr;
    QLabel* lblsss1 = nullptr;
    QLabel* lblsss2 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildProblemArea();
    void BuildStatusStrip();
    void BuildOverlay();
    void BuildMistakeMarks();
    void PaintMistakeMarks();
    bool HandleKey(QKeyEvent* event);
    void Paint();
    void LetEventsRunHere();
    void PauseStep();

    AppState& app_;
    Navigator& navigator_;
    std::unique_ptr<DrillRun> run_;
    bool activated_ = false;
};
