#pragma once
#include <QFrame>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ReportPrinter;
struct AppState;

// The teacher's screen for paper: practice sheets ("プリント作成") and the parents' monthly report
// ("保護者レポート"). It lies over the hub's column area; the pages come from the core (print_jobs)
// and go to the printer, or to a PDF file in the data folder when there is none.
class PrintPanel final : public QFrame {
public:
    enum class Mode { Worksheet, Report };
    PrintPanel(AppState& app, QWidget* parent);
    ~PrintPanel() override;

    // Fills the lists afresh (the roster may have changed) and shows the panel for `mode`.
    void Open(Mode mode);
    void SetPrinter(ReportPrinter* printer);   // nullptr: the real printer again

    // "作成": builds the pages of the current choice and sends them out; tells the user where.
    void Create();

private:
    AppState& app_;
    Mode mode_ = Mode::Worksheet;
    std::unique_ptr<ReportPrinter> ownPrinter_;
    ReportPrinter* printer_ = nullptr;
    QLabel* title_ = nullptr;
    QComboBox* level_ = nullptr;
    QComboBox* count_ = nullptr;
    QComboBox* month_ = nullptr;
    QRadioButton* forPupil_ = nullptr;
    QRadioButton* forGroup_ = nullptr;
    QRadioButton* forBlank_ = nullptr;
    QComboBox* pupil_ = nullptr;
    QComboBox* group_ = nullptr;
    QCheckBox* aim_ = nullptr;
    QPushButton* create_ = nullptr;
    QPushButton* back_ = nullptr;
    QList<QWidget*> worksheetOnly_;
    QList<QWidget*> reportOnly_;
};

// Adds "プリント作成" and "保護者レポート" to the hub's teacher panel, and the panel they open.
void AttachPrintButtons(QWidget* hub, AppState& app);
