#pragma once
#include "drill/mistake_log.h"
#include "startup/gui/navigator.h"
#include "teacher/mistake_analysis.h"

#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class MistakeTableModel;
struct AppState;

// The teacher's "ミス分析" screen: for each pupil and level the wrong answers of a chosen period by
// diagnosis, with a bar per diagnosis and a line for the whole school. The counting lives in
// AnalyseMistakes over the program's one follower of the log; this form lays out the list (a model
// whose line texts are made only for the lines on screen) and paints the bars. "戻る", Esc and
// the window's close all lead back to the teacher's page.
class FrmMistakes final : public QWidget, public ActivatableForm {
    Q_OBJECT
public:
    explicit FrmMistakes(AppState& app, Navigator& navigator, QWidget* parent = nullptr);
    ~FrmMistakes() override;

    // Brings the log's counts up to date (only new lines are read) each time the screen comes to
    // the front.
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
    QString readError_;
    int unreadLines_ = 0;
    MistakePeriod period_ = MistakePeriod::Month;
    MistakeAnalysis analysis_;
    bool leaving_ = false;

    QWidget* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    std::vector<QRadioButton*> OptionPeriod;
    QPushButton* Command1 = nullptr;
    QTableView* TableMistakes = nullptr;
    MistakeTableModel* model_ = nullptr;
    QLabel* LabelStatus = nullptr;
};
