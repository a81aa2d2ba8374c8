#pragma once
#include "startup/gui/navigator.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class HubGraphPanel;
class HubLevelOverview;
class HubReports;
class HubTeacherPanel;
class HubWaitOverlay;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class PageViewer;
struct AppState;

// The student hub: the pupil's own page with one column per level, from which a level is started.
// Every text and rule it shows comes from hub_columns; the form builds, places and paints. The
// rankings and tables of the column lists (HubReports), the graph panel (HubGraphPanel), the
// level overview, the teacher panel and the wait overlay are pieces the form owns; none of them
// calls back into it except through the hooks it hands them.
// Controls that screens above the hub add to it (the teacher's print buttons): given the page and
// the process's state while the page is built, before its keys are watched.
using HubAdditions = std::function<void(QWidget& hub, AppState& app)>;

class seisekitime1 : public QWidget, public ActivatableForm {
    Q_OBJECT
public:
    explicit seisekitime1(AppState& app, Navigator& navigator, const HubAdditions& additions = {},
                          QWidget* parent = nullptr);
    ~seisekitime1() override;

    void FormActivate() override;
    void RefreshHub();

    void Command4_Click(int index);
    void Label3_Click(int index);
    void Command9_Click();   // the over-practice pass
    // Keys typed anywhere on the screen; returns true when the key was used.
    bool Form_KeyPress(const QString& typed);
    void HScroll1_Change();
    void Command1_Click();
    void Command30_Click(int index);

    HubReports& Reports() { return *reports_; }
    HubGraphPanel& Panel() { return *panel_; }
    HubLevelOverview& Overview() { return *overview_; }
    int KeysArmed() const { return keysArmed; }
    int FirstVisibleColumn() const { return firstVisibleColumn; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildFixedControls();
    void BuildLevelColumns();
    void PlaceFixedPanels();
    void PlaceColumns();
    void ShowWaitOverlay();
    void RelabelCountHeadings(int level);

    AppState& app_;
    Navigator& navigator_;
    int levels_ = 0;
    int columnWidth_ = 0;   // twips
    int scrollMax_ = 1;
    int keysArmed = 0;
    int firstVisibleColumn = 0;
    bool starting_ = false;

    std::unique_ptr<HubWaitOverlay> overlay_;
    HubGraphPanel* panel_ = nullptr;
    HubReports* reports_ = nullptr;
    HubLevelOverview* overview_ = nullptr;
    HubTeacherPanel* teacher_ = nullptr;

    QFrame* Picture3 = nullptr;
    QWidget* columnArea_ = nullptr;
    std::vector<QFrame*> Picture15;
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

    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* UnsentMark = nullptr;          // runs waiting on this PC
    QScrollBar* HScroll1 = nullptr;
    PageViewer* WebBrowser2 = nullptr;
    QPushButton* Command1 = nullptr;
};
