#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ChartWidget;
class QFrame;
class QListView;
class QListWidget;
class QPushButton;
class QWidget;
class ReportListModel;
class ReportPrinter;
struct AppState;

// The graph and report panel of the student hub: charts of a pupil's runs per level with a summary
// against the whole school, drawn on the screen or printed (to a PDF file when there is no printer).
// The drawing steps come from the core (level_chart); this piece shows or prints them. It lies over
// the hub's column area and knows nothing of the hub beyond the two choices it reads.
class HubGraphPanel : public QObject {
    Q_OBJECT
public:
    // What the panel takes from the ranking choices of the page at the moment it draws.
    struct Choices {
        std::function<int()> rankingMode;
        std::function<int()> pointsOrder;
        std::function<QString()> gradeGroup;
    };
    HubGraphPanel(AppState& app, QWidget* area, int levels, Choices choices);
    ~HubGraphPanel() override;

    void Command17_Click();
    void Command18_Click();
    void Command21_Click(int index);
    void Command24_Click(int index);
    void Command25_Click();
    // The ranking of one level into the hidden work list List4.
    void Command22_Click(int level);

    // The own-times table: the roster read again into the pupil list, the levels listed and the
    // viewer as the panel's pupil.
    void PrepareForOwnTimes();
    void ShowGraphButton();
    // Any other listing hides the button and the panel.
    void HidePanel();
    // "印刷" on the page, for the teacher.
    void SetPrintButtonVisible(bool visible);
    // Where "印刷" goes; the panel's own printer (the system's, or a PDF file) until a test sets one.
    void SetReportPrinter(ReportPrinter* printer);
    int GraphPupil() const { return graphPupil; }

private:
    std::vector<int> SelectedLevels() const;
    void DrawPanel(int index, const std::vector<int>& pupils);

    AppState& app_;
    int levels_;
    Choices choices_;
    int graphPupil = 0;
    int toPrinter = 0;
    std::unique_ptr<ReportPrinter> ownPrinter_;
    ReportPrinter* printer_ = nullptr;

    QPushButton* Command17 = nullptr;
    QFrame* Picture11 = nullptr;
    ChartWidget* Picture12 = nullptr;
    QListView* List2 = nullptr;
    ReportListModel* pupils_ = nullptr;
    QListWidget* List3 = nullptr;
    QListView* List4 = nullptr;
    ReportListModel* work_ = nullptr;
    QPushButton* Command25 = nullptr;
    QPushButton* Command18 = nullptr;
    std::vector<QPushButton*> Command21;
    std::vector<QPushButton*> Command24;
};
