#pragma once
#include "startup/gui/navigator.h"

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class ChartWidget;
class PageViewer;
class RankingLineMaker;
class ReportPrinter;
struct AppState;
struct ScoreRecordFields;

// The student hub: the pupil's own page with one column per level, from which a level is started.
// Every text and rule it shows comes from hub_columns; the form builds, places and paints.
class seisekitime1 : public QWidget, public ActivatableForm {
    Q_OBJECT
public:
    explicit seisekitime1(AppState& app, Navigator& navigator, QWidget* parent = nullptr);
    ~seisekitime1() override;

    void FormActivate() override;
    void RefreshHub();

    void Command4_Click(int index);
    void Label3_Click(int index);
    void List6_DblClick();
    void Command9_Click();   // the over-practice pass
    // Keys typed anywhere on the screen; returns true when the key was used.
    bool Form_KeyPress(const QString& typed);
    void HScroll1_Change();
    void 回数など表示();
    void Option2_Click(int index);
    void Option1_Click(int index);
    void Command3_Click(int index);
    void Combo1_Click();
    void Combo2_Click(int index);
    // The dated tables: today's results, all results in the date range, the viewer's own times.
    void Command5_Click();
    void Command7_Click();
    void Command16_Click();
    // The ranking of one level into the hidden work list of the graph panel.
    void Command22_Click(int level);
    // The graph and report panel.
    void Command17_Click();
    void Command18_Click();
    void Command21_Click(int index);
    void Command24_Click(int index);
    void Command25_Click();
    // Where "印刷" goes; the form's own printer (the system's, or a PDF file) until a test sets one.
    void SetReportPrinter(ReportPrinter* printer);
    void Command1_Click();
    void Command8_Click();
    void Command10_Click(int index);
    void Command12_Click();
    void Command15_Click();
    void Command30_Click(int index);
    void Command32_Click();
    void Command33_Click();

    int KeysArmed() const { return keysArmed; }
    int FirstVisibleColumn() const { return firstVisibleColumn; }
    int DateRange() const { return dateRange; }
    int TableKind() const { return tableKind; }
    int GraphPupil() const { return graphPupil; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void BuildFixedControls();
    void BuildLevelColumns();
    void PlaceFixedPanels();
    void PlaceColumns();
    void BuildWaitOverlay();   // seisekitime1_overlay_form.cpp
    void ShowWaitOverlay();
    void HideWaitOverlay();
    void SetListsVisible(bool visible);
    // Rankings and tables (seisekitime1_reports_form.cpp).
    void BuildReportControls();
    void SetOptionPanelEnabled(bool enabled);
    QString GradeGroup() const;
    void 成績リスト色表示();
    bool ReadRecordsOrEnd(int window, std::vector<ScoreRecordFields>* records);
    void LoadHubRoster();
    // A list gets its lines when its column is in view; columns scrolled away keep them waiting.
    void PutLines(int level, QStringList lines, int scrollToLine = -1);
    void FillPendingLists();
    void FillTable(std::vector<QStringList> byLevel);
    // The graph panel (seisekitime1_panel_form.cpp).
    void BuildPanelControls();
    std::vector<int> SelectedPanelLevels() const;
    void DrawPanel(int index, const std::vector<int>& pupils);

    AppState& app_;
    Navigator& navigator_;
    int levels_ = 0;
    int columnWidth_ = 0;   // twips
    int scrollMax_ = 1;

    int keysArmed = 0;
    int firstVisibleColumn = 0;
    int suppressOptionEvents = 0;
    int rankingMode = 0;
    int pointsOrder = 0;
    int dateRange = 3;
    std::int16_t tableKind = 0;
    int graphPupil = 0;
    int toPrinter = 0;
    RankingLineMaker* passLines_ = nullptr;
    struct PendingLines {
        bool waiting = false;
        QStringList lines;
        int scrollToLine = -1;
    };
    std::vector<PendingLines> pendingLines_;   // by level   // while one pass builds every level's ranking
    std::unique_ptr<ReportPrinter> ownPrinter_;
    ReportPrinter* printer_ = nullptr;
    bool starting_ = false;

    QFrame* Picture3 = nullptr;
    QWidget* columnArea_ = nullptr;
    std::vector<QFrame*> Picture15;
    std::vector<QLabel*> Label1;
    std::vector<QLabel*> Label3;
    std::vector<QLabel*> Label2;
    std::vector<QLabel*> Label19;
    std::vector<QLabel*> Label9;
    std::vector<QLabel*> Label10;
    std::vector<QLabel*> Label14;
    std::vector<QLabel*> Label15;
    std::vector<QLabel*> Label8;
    std::vector<QLabel*> Label7;
    std::vector<QPushButton*> Command4;
    std::vector<QPushButton*> Command30;
    std::vector<QLineEdit*> Text1;
    std::vector<QListWidget*> List5;
    std::vector<QPushButton*> Command3;

    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* UnsentMark = nullptr;          // runs waiting on this PC
    QLabel* DataFolderWarning = nullptr;   // teacher panel: the data folder cannot be written
    QLabel* Label5 = nullptr;
    std::vector<QLabel*> Label28;
    std::vector<QRadioButton*> Option1;
    std::vector<QRadioButton*> Option2;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QFrame* Picture4 = nullptr;
    QListWidget* List6 = nullptr;
    QLabel* Label21 = nullptr;
    QPushButton* Command33 = nullptr;
    QPushButton* Command32 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QFrame* Picture2 = nullptr;
    QLabel* Label20 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    PageViewer* WebBrowser2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command8 = nullptr;
    std::vector<QPushButton*> Command24;
    QFrame* Picture7 = nullptr;
    QLineEdit* Text2 = nullptr;
    std::vector<QPushButton*> Command10;
    QPushButton* Command15 = nullptr;
    QPushButton* Command12 = nullptr;

    QPushButton* Command17 = nullptr;
    QFrame* Picture11 = nullptr;
    ChartWidget* Picture12 = nullptr;
    QListWidget* List2 = nullptr;
    QListWidget* List3 = nullptr;
    QListWidget* List4 = nullptr;
    QPushButton* Command25 = nullptr;
    QPushButton* Command18 = nullptr;
    std::vector<QPushButton*> Command21;
};
