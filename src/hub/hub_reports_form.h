#pragma once
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class HubGraphPanel;
class HubWaitOverlay;
class QComboBox;
class QLabel;
class QListView;
class QRadioButton;
class QWidget;
class ReportListModel;
struct AppState;
struct ReportRows;
struct ScoreRecordFields;

// The rankings and the dated result tables of the student hub: the option buttons, the grade and
// date-range boxes and the level lists they fill. Every row and text comes from the core
// (rankings, grade_tables, report_list_model); this piece puts the rows into the lists. It does not
// know the page it sits on: what it needs of it comes in as the hooks below.
class HubReports : public QObject {
    Q_OBJECT
public:
    struct PageHooks {
        std::function<void(bool)> setBackEnabled;        // "戻る(0)"
        std::function<void()> overPracticePass;          // the over-practice overlays
        std::function<void(int)> relabelCountHeadings;   // "今日" / "今まで" over a level's counts
        std::function<void()> focusFirstStart;           // the first level's start button
        std::function<int()> firstVisibleColumn;
    };
    HubReports(AppState& app, QWidget* area, int levels, HubWaitOverlay& overlay, HubGraphPanel& panel,
               PageHooks hooks);
    ~HubReports() override;

    // The list of level `level`, made inside its column; the page places it.
    QListView* MakeLevelList(int level, QWidget* column);
    void SetListsVisible(bool visible);
    // Lists of columns that came into view get their opening line.
    void ShowPendingLines();

    // What every activation of the page does to the choices: the captions of the order buttons,
    // then the buttons selected again without rebuilding the lists.
    void SetActivationCaptions();
    void SelectWithoutRebuilding(int levels);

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

    int DateRange() const { return dateRange; }
    int TableKind() const { return tableKind; }
    int RankingMode() const { return rankingMode; }
    int PointsOrder() const { return pointsOrder; }
    QString GradeGroup() const;

private:
    void SetOptionPanelEnabled(bool enabled);
    void 成績リスト色表示();
    bool ReadRecordsOrEnd(int window, std::vector<ScoreRecordFields>* records);
    void PutRows(int level, ReportRows rows);
    void PutRowsOfEveryLevel(std::vector<ReportRows> byLevel);   // element 0 unused, as the lists
    void RankAllLevels();

    AppState& app_;
    int levels_;
    HubWaitOverlay& overlay_;
    HubGraphPanel& panel_;
    PageHooks hooks_;

    int suppressOptionEvents = 0;
    int rankingMode = 0;
    int pointsOrder = 0;
    int dateRange = 3;
    std::int16_t tableKind = 0;

    std::vector<QListView*> List5;           // by level, element 0 the template
    std::vector<ReportListModel*> models_;   // by level
    // A list filled while its column is out of view opens at its line once the column comes in.
    std::vector<int> pendingOpening_;        // by level; kNoPending when nothing waits
    std::vector<QRadioButton*> Option1;
    std::vector<QRadioButton*> Option2;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLabel* Label5 = nullptr;
};
