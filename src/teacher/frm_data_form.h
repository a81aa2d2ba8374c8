#pragma once
#include "startup/gui/navigator.h"
#include "teacher/records_manager.h"

#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class RecordsListModel;
class UniformListView;
struct AppState;

// The records manager: every record of the score file in a list; a double click opens one record
// to change its pupil or time, or to delete it. The rules and the file work are RecordsManager's.
class FrmData : public QWidget, public ActivatableForm {
    Q_OBJECT
public:
    explicit FrmData(AppState& app, Navigator& navigator, QWidget* parent = nullptr);
    ~FrmData() override;

    void FormActivate() override;
    void FillList();
    void List1_Click();
    void List1_DblClick(int row);
    void Combo1_Click();
    void VScroll1_Change();
    void Command2_Click();   // "変更して記録"
    void Command3_Click();   // "消去"
    void Command4_Click();   // "戻る"
    void Command5_Click();   // "CSV出力"

    const RecordsManager& Manager() const { return manager_; }
    RecordsManager& Manager() { return manager_; }
    // Picks the export's file from the suggested one (the save dialog; a test answers itself).
    using ExportPathChooser = std::function<QString(const QString& suggested)>;
    void SetExportPathChooser(ExportPathChooser chooser) { chooseExportPath_ = std::move(chooser); }
    // A pupil or time typed in the edit panel and not yet written.
    bool HasUnsavedEdit() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void ShowOpenRecord();
    void HideEditPanel();
    void AfterChange(const RecordChange& change, int row);
    void SelectRow(int row);
    void Say(const QString& text);
    void ShowLockWait();
    void HideLockWait();
    QString ChooseExportPath(const QString& suggested);

    AppState& app_;
    Navigator& navigator_;
    RecordsManager manager_;
    bool loaded_ = false;
    bool leaving_ = false;
    ExportPathChooser chooseExportPath_;

    QFrame* Picture2 = nullptr;
    UniformListView* List1 = nullptr;
    RecordsListModel* listModel_ = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QFrame* Picture3 = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 5> Label2{};
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;   // Text1(1)
    QScrollBar* VScroll1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QFrame* Picture6 = nullptr;
    QLabel* Label8 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};
