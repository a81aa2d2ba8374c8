#pragma once
#include "drill/mistake_log.h"
#include "startup/gui/navigator.h"
#include "teacher/mistake_analysis.h"

#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;
struct AppState;

// The teacher's "ミス分析" screen: for each pupil and level the wrong answers of a chosen period by
// diagnosis, with a bar per diagnosis and a line for the whole school. The counting lives in
// AnalyseMistakes; this form reads the log, lays out the list and paints the bars. "戻る", Esc and
// the window's close all lead back to the teacher's page.
class FrmMistakes final : public QWidget, public ActivatableForm {
    Q_OBJECT
public:
    explicit FrmMistakes(AppState& app, Navigator& navigator, QWidget* parent = nullptr);
    ~FrmMistakes() override;

    // Reads the log afresh each time the screen comes to the front.
    void FormActivate() override;
    void OptionPeriod_Click(int index);
    void Command1_Click();

    const MistakeAnalysis& Analysis() const { return analysis_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void ShowAnalysis();

    AppState& app_;
    Navigator& navigator_;
    MistakeLogContents log_;
    QString readError_;
    MistakePeriod period_ = MistakePeriod::Month;
    MistakeAnalysis analysis_;
    bool leaving_ = false;

    QWidget* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    std::vector<QRadioButton*> OptionPeriod;
    QPushButton* Command1 = nullptr;
    QTableWidget* TableMistakes = nullptr;
    QLabel* LabelStatus = nullptr;
};
