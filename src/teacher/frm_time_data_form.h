#pragma once
#include "startup/gui/navigator.h"
#include "teacher/criteria_editor.h"
#include "teacher/time_distribution.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
struct AppState;

// The criteria editor: the level criteria in a grid edited through a box that floats over the
// current cell, with the help text of the column and the spread of the recorded times of the
// current row's level. The rules are CriteriaEditor's and TimeDistribution's.
class FrmTimeData : public QWidget, public ActivatableForm {
    Q_OBJECT
public:
    explicit FrmTimeData(AppState& app, Navigator& navigator, QWidget* parent = nullptr);
    ~FrmTimeData() override;

    void FormActivate() override;
    bool Command3_Click();   // "更新記録"; true once the file is written
    void Command2_Click();   // "元に戻す"
    void Command4_Click();   // "戻る"
    void MSFlexGrid1_Click(int row, int column);

    const CriteriaEditor& Editor() const { return editor_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void LoadGrid(bool revert);
    void ShowCells();
    void ShowCell(int row, int column);
    void PlaceBox();
    void DrawDistribution();
    bool GridKey(QKeyEvent* key);
    void Say(const QString& text);

    AppState& app_;
    Navigator& navigator_;
    CriteriaEditor editor_;
    TimeDistribution distribution_;
    bool loaded_ = false;
    bool leaving_ = false;
    int drawnLevel_ = -1;

    QFrame* Picture1 = nullptr;   // the main panel
    QTableWidget* MSFlexGrid1 = nullptr;
    QLineEdit* Gridinputtext = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
    QFrame* Picture3 = nullptr;
    QListWidget* List3 = nullptr;
    QListWidget* List4 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QFrame* Picture6 = nullptr;
    QLabel* Label8 = nullptr;
};
