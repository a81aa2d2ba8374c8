/*
 * Builds and runs the student hub page. It has a fixed header panel, a sideways-scrolled row of
 * level columns and a page viewer below, all sized in twips through Place and Tw. Construction
 * makes the fixed controls, then the columns, then raises the overlays and installs this form as
 * event filter on every child, so typed keys and level-label clicks land here. RefreshHub runs on
 * each activation. It disarms keys behind the wait overlay, reloads statistics, rewrites every
 * column and re-arms keys only at the end. A level starts through Command4_Click or Label3_Click,
 * which both refuse while the teacher panel is open or the level's start button is disabled.
 */
#include "hub/seisekitime1_form.h"

#include "hub/hub_columns.h"
#include "hub/hub_data_status.h"
#include "hub/hub_graph_panel_form.h"
#include "hub/hub_mistakes_gui.h"
#include "hub/hub_reach_gui.h"
#include "hub/hub_reports_form.h"
#include "hub/hub_side_panels_form.h"
#include "hub/hub_teacher.h"
#include "hub/hub_wait_overlay_gui.h"
#include "hub/hub_widgets_gui.h"
#include "media/page_viewer_widget.h"
#include "platform/shell.h"
#include "startup/app_state.h"
#include "startup/fatal.h"
#include "startup/gui/screen_gui.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

// Panel and column geometry, in twips.
constexpr int kPanelWidth = 15360;
constexpr int kPanelHeight = 11520;
constexpr int kAreaLeft = 384;
constexpr int kAreaTop = 1920;
constexpr int kAreaHeight = 6240;
// The scroll bar sits 30 below the area at 1920 + 6240 + 30 = 8190, and the page starts 300 lower
// at 8490. The page height fills the rest of the panel less a 60 margin: 11520 - 8490 - 60 = 2970.
constexpr int kScrollTop = kAreaTop + kAreaHeight + 30;
constexpr int kBrowserTop = kScrollTop + 300;
constexpr int kBrowserHeight = kPanelHeight - kBrowserTop - 60;
constexpr int kOverlayHeight = 1200;
constexpr int kInset = 30;   // gap between neighbouring columns

// A property name that tags each column's Label3 with its level. eventFilter reads it to turn a
// left-button release into Label3_Click.
const char* const kLevelIndex = "hubLevel";

} // namespace

seisekitime1::seisekitime1(AppState& app, Navigator& navigator, const HubAdditions& additions,
                           QWidget* parent)
    : QWidget(parent), app_(app), navigator_(navigator)
{
    setObjectName(QStringLiteral("seisekitime1"));
    setWindowTitle(app_.programTitle);
    setFocusPolicy(Qt::StrongFocus);
    resize(kScreenWidth, kScreenHeight);
    // The fixed controls must exist first: the colouring, navigation and placement below use
    // overlay_ and WebBrowser2, and the columns need columnArea_, HScroll1 and reports_.
    BuildFixedControls();
    // The panel, the page below it and the colours; then the columns.
    SetBackground(this, app_.seasonColour);
    overlay_->SetBackground(app_.seasonColour);
    WebBrowser2->Navigate(app_.paths.dataFolder + QStringLiteral("PageSeisekisita.htm"));
    PlaceFixedPanels();
    BuildLevelColumns();
    // Raised after the columns exist, so the wait overlay and the level overview lie above them.
    overlay_->Raise();
    overview_->Raise();
    AttachMistakeAdditions(this, app_, navigator_);
    // The additions run before the filter loop, so the controls they add also feed keys to this
    // form.
    if (additions)
        additions(*this, app_);
    // Keys typed anywhere on the page reach the form first, whichever control holds the focus.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

seisekitime1::~seisekitime1() = default;

void seisekitime1::BuildFixedControls()
{
    overlay_ = std::make_unique<HubWaitOverlay>(this);
    // Clamping keeps levels_ within 0..kHubMaxColumns, so every per-level vector holds at most
    // kHubMaxColumns + 1 entries.
    levels_ = std::clamp(app_.levelCount, 0, kHubMaxColumns);
    Picture3 = new QFrame(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Place(Picture3, 0, 0, kPanelWidth, kPanelHeight);

    Label11 = new QLabel(Picture3);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Place(Label11, 240, 60, 5520, 720);
    Label12 = MakeLabel(Picture3, QStringLiteral("Label12"), 16, Qt::AlignLeft | Qt::AlignVCenter);
    Place(Label12, 5880, 60, 4080, 480);
    Label13 = MakeLabel(Picture3, QStringLiteral("Label13"), 11, Qt::AlignLeft | Qt::AlignVCenter);
    Place(Label13, 5880, 570, 4080, 330);
    Label17 = MakeLabel(Picture3, QStringLiteral("Label17"), 11, Qt::AlignLeft | Qt::AlignVCenter);
    Place(Label17, 10080, 60, 2400, 330);
    Label18 = MakeLabel(Picture3, QStringLiteral("Label18"), 11, Qt::AlignLeft | Qt::AlignVCenter);
    Place(Label18, 10080, 450, 2400, 330);
    UnsentMark = MakeLabel(Picture3, QStringLiteral("UnsentMark"), 9, Qt::AlignLeft | Qt::AlignVCenter);
    Place(UnsentMark, 11520, 60, 1050, 330);
    UnsentMark->hide();

    Command1 = MakeButton(Picture3, QStringLiteral("Command1"), QStringLiteral("戻る(0)"), 12);
    Place(Command1, 13560, 60, 1560, 720);
    connect(Command1, &QPushButton::clicked, this, &seisekitime1::Command1_Click);

    // These lambdas read reports_, which is only assigned a few lines below, so they may only be
    // called once construction has finished.
    panel_ = new HubGraphPanel(app_, Picture3, levels_,
                               {[this] { return reports_->RankingMode(); }, [this] { return reports_->PointsOrder(); },
                                [this] { return reports_->GradeGroup(); }});
    HubReports::PageHooks hooks;
    hooks.setBackEnabled = [this](bool enabled) { Command1->setEnabled(enabled); };
    hooks.overPracticePass = [this] { Command9_Click(); };
    hooks.relabelCountHeadings = [this](int level) { RelabelCountHeadings(level); };
    hooks.focusFirstStart = [this] {
        // Element 0 is the hidden template, so index 1 is the first level. Before the columns are
        // built, or with no levels, the hook does nothing.
        if (Command4.size() > 1)
            Command4[1]->setFocus();
    };
    // The member is read when the hook is called, so later scrolling is seen.
    hooks.firstVisibleColumn = [this] { return firstVisibleColumn; };
    reports_ = new HubReports(app_, Picture3, levels_, *overlay_, *panel_, std::move(hooks));
    const QStringList headings = {QStringLiteral("◎＝10回　○＝1回"), QStringLiteral("今まで回数"), QStringLiteral("本日回数")};
    // The three headings sit 2400 twips apart, at x = 6000, 8400 and 10800.
    for (int i = 0; i < 3; ++i) {
        QLabel* l = MakeLabel(Picture3, Indexed("Label28", i), 9, Qt::AlignLeft | Qt::AlignVCenter);
        l->setText(headings[i]);
        Place(l, 6000 + 2400 * i, 1500, 2280, 330);
    }

    columnArea_ = new QWidget(Picture3);
    columnArea_->setObjectName(QStringLiteral("ColumnArea"));

    HScroll1 = new QScrollBar(Qt::Horizontal, Picture3);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setFocusPolicy(Qt::NoFocus);
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int) { HScroll1_Change(); });

    // The level overview and the teacher panel lie over the columns when asked for.
    overview_ = new HubLevelOverview(app_, Picture3, [this](int level) { Command4_Click(level); });
    teacher_ = new HubTeacherPanel(app_, navigator_, Picture3);

    // The page below the columns is wider than the panel, so it belongs to the form itself.
    WebBrowser2 = new PageViewer(this);
    WebBrowser2->setObjectName(QStringLiteral("WebBrowser2"));
    WebBrowser2->setFocusPolicy(Qt::NoFocus);
}

void seisekitime1::BuildLevelColumns()
{
    // Column width and the template sizes taken from it.
    const HubColumnLayout layout = ComputeHubColumnLayout(levels_);
    columnWidth_ = layout.columnWidth;
    scrollMax_ = layout.scrollMax;
    // The area is the narrower of kHubAreaWidth and kHubVisibleColumns columns, but the next line
    // never makes it narrower than one column.
    const int areaWidth = std::min(kHubAreaWidth, kHubVisibleColumns * columnWidth_);
    Place(columnArea_, kAreaLeft, kAreaTop, std::max(areaWidth, columnWidth_), kAreaHeight);
    Place(HScroll1, kAreaLeft, kScrollTop, areaWidth, 255);
    HScroll1->setVisible(layout.scrollVisible);
    // setRange can move the value and emit valueChanged. With signals blocked, HScroll1_Change
    // does not run PlaceColumns while Picture15 is still empty.
    HScroll1->blockSignals(true);
    HScroll1->setRange(1, scrollMax_);
    HScroll1->setPageStep(1);
    HScroll1->blockSignals(false);

    // With a 3000-twip column: w = 2940, half = 1470, and the number label gets 588.
    const int w = columnWidth_ - 2 * kInset;
    const int half = w / 2;
    const int number = static_cast<int>(w * 0.2);
    // Narrow columns take a 9-point font and wider ones 11.
    const double small = columnWidth_ < 5000 ? 9 : 11;

    // Element 0 is the hidden design template; elements 1.. are the level columns.
    for (int i = 0; i <= levels_; ++i) {
        auto* column = new QFrame(columnArea_);
        column->setObjectName(Indexed("Picture15", i));
        column->setFrameShape(QFrame::Box);
        Place(column, 0, 0, columnWidth_, kAreaHeight);
        Picture15.push_back(column);

        QLabel* l1 = MakeLabel(column, Indexed("Label1", i), 14);
        Place(l1, kInset, kInset, number, 420);
        QLabel* l3 = MakeLabel(column, Indexed("Label3", i), 12);
        Place(l3, kInset + number, kInset, w - number, 420);
        // The template column also gets index 0, but Label3_Click rejects it.
        l3->setProperty(kLevelIndex, i);
        l3->setCursor(Qt::PointingHandCursor);
        QLabel* l2 = MakeLabel(column, Indexed("Label2", i), small);
        Place(l2, kInset, 480, half, 300);
        QLabel* l19 = MakeLabel(column, Indexed("Label19", i), small);
        Place(l19, kInset + half, 480, w - half, 300);
        SetTextColour(l19, 0xFFFFFF);
        QLabel* l9 = MakeLabel(column, Indexed("Label9", i), small);
        Place(l9, kInset, 810, half, 270);
        QLabel* l10 = MakeLabel(column, Indexed("Label10", i), small);
        Place(l10, kInset + half, 810, w - half, 270);
        QLabel* l14 = MakeLabel(column, Indexed("Label14", i), small);
        Place(l14, kInset, 1080, half, 300);
        QLabel* l15 = MakeLabel(column, Indexed("Label15", i), small);
        Place(l15, kInset + half, 1080, w - half, 300);
        QLabel* l8 = MakeLabel(column, Indexed("Label8", i), small);
        Place(l8, kInset, 1410, w, 300);
        SetBackground(l8, kHubLightGrey);
        QLabel* l7 = MakeLabel(column, Indexed("Label7", i), small);
        Place(l7, kInset, 1740, w, 300);
        SetBackground(l7, kHubLightGrey);

        // Continuing 2940: the start button is 1646 wide, and the explanation button gets 2940 -
        // 1646 - 60 = 1234.
        const int startWidth = static_cast<int>(w * 0.56);
        QPushButton* c4 = MakeButton(column, Indexed("Command4", i), QString(), 11);
        Place(c4, kInset, 2100, startWidth, 480);
        connect(c4, &QPushButton::clicked, this, [this, i] { Command4_Click(i); });
        QPushButton* c30 = MakeButton(column, Indexed("Command30", i), QStringLiteral("★解説★"), 9);
        Place(c30, kInset + startWidth + 60, 2100, w - startWidth - 60, 480);
        connect(c30, &QPushButton::clicked, this, [this, i] { Command30_Click(i); });
        // Same geometry as the start button, so when the over-practice pass shows it, the red text
        // covers that button.
        auto* t1 = new QLineEdit(column);
        t1->setObjectName(Indexed("Text1", i));
        t1->setFont(GothicFont(10));
        t1->setReadOnly(true);
        t1->setFocusPolicy(Qt::NoFocus);
        t1->setAlignment(Qt::AlignCenter);
        SetTextColour(t1, 0xFF0000);
        Place(t1, kInset, 2100, startWidth, 480);
        t1->hide();
        QPushButton* c3 = MakeButton(column, Indexed("Command3", i), QStringLiteral("成績表示"), 9);
        Place(c3, kInset, 2640, w, 330);
        connect(c3, &QPushButton::clicked, this, [this, i] { reports_->Command3_Click(i); });
        // The list fills the rest of the column: 6240 - 3030 - 30 = 3180 twips high.
        Place(reports_->MakeLevelList(i, column), kInset, 3030, w, kAreaHeight - 3030 - kInset);

        // Each pass pushes once to every vector, template included, so element k always belongs to
        // level k.
        Label2.push_back(l2);
        Label19.push_back(l19);
        Label9.push_back(l9);
        Label10.push_back(l10);
        Label14.push_back(l14);
        Label15.push_back(l15);
        Label8.push_back(l8);
        Label7.push_back(l7);
        Command4.push_back(c4);
        Command30.push_back(c30);
        Text1.push_back(t1);

        // The template keeps its controls in the vectors but is hidden and gets no texts.
        if (i == 0) {
            column->hide();
            continue;
        }
        const LevelColumnTexts t = BuildLevelColumnTexts(app_, i);
        l1->setText(t.label1);
        l3->setText(t.label3);
        l3->setToolTip(t.label3);
        l2->setText(t.label2);
        SetBackground(l2, t.label2Colour);
        l19->setText(t.label19);
        SetBackground(l19, t.label19Colour);
        l9->setText(t.label9);
        l10->setText(t.label10);
        c4->setText(t.command4);
        c30->setVisible(t.command30Visible);
        l8->setText(t.label8);
        l7->setText(t.label7);
        t1->setText(OverPracticeText());
    }
    // Level 1 starts at the left. PlaceColumns then moves every real column into place.
    firstVisibleColumn = 1;
    PlaceColumns();
}

void seisekitime1::PlaceFixedPanels()
{
    CentreInParent(Picture3);
    // A little wider than the columns; on a screen no wider than the columns it starts at the left
    // edge, so that the start of each line of the page is never cut off.
    const int pageWidth = static_cast<int>(Picture3->width() * 1.02);
    const int pageLeft = std::max(0, Picture3->x() + (Picture3->width() - pageWidth) / 2);
    WebBrowser2->setGeometry(pageLeft, Picture3->y() + Tw(kBrowserTop), pageWidth, Tw(kBrowserHeight));
    overlay_->Place(Tw(kOverlayHeight));
}

void seisekitime1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Each resize re-centres the panel, and the page and overlay follow it.
    PlaceFixedPanels();
}

void seisekitime1::PlaceColumns()
{
    // Columns scrolled away to the left are parked beyond the right edge of the column area. Those
    // out of view are hidden as well: a hundred columns of controls that nobody sees would each be
    // laid out, shown and walked through on every paint of the page.
    const int left = 0;
    const int park = kHubAreaWidth + columnWidth_;
    for (int i = 1; i <= levels_; ++i) {
        const int x = ColumnLeft(i, firstVisibleColumn, left, columnWidth_, park);
        QFrame* column = Picture15[static_cast<size_t>(i)];
        column->move(Tw(x), 0);
        // Only levels firstVisibleColumn to firstVisibleColumn + kHubVisibleColumns - 1 stay
        // visible, wherever ColumnLeft put the rest.
        column->setVisible(i >= firstVisibleColumn && i < firstVisibleColumn + kHubVisibleColumns);
    }
}

void seisekitime1::FormActivate()
{
    RefreshHub();
}

void seisekitime1::RefreshHub()
{
    // 1. Teacher buttons.
    teacher_->SetButtonVisible(ShowsTeacherDataButton(app_.pupilName));
    panel_->SetPrintButtonVisible(ShowsPrintButton(app_.pupilName));
    // 2. Minutes since the name was chosen.
    Label17->setText(MinutesSinceLoginText(app_));
    // 3. No key may start a level until the refresh is over.
    keysArmed = 0;
    ShowWaitOverlay();
    reports_->SetActivationCaptions();   // 4.
    // 5.
    navigator_.UnloadNameSelection();
    const Result<StatsReach> reach = RefreshStatsFromDataFolder(app_);
    // On failure the program ends with the error as its message, and the rest of the refresh is
    // skipped.
    if (!reach.ok())
        return EndProgramWithMessage(app_, QStringLiteral("注意"), reach.error());
    Label18->setText(TodayTotalText(app_));   // 6.
    // 7. Put the option buttons back without rebuilding the lists.
    reports_->SelectWithoutRebuilding(levels_);
    reports_->SetListsVisible(true);   // 8.
    // 9.
    Label12->setText(PupilLineText(app_));
    Label13->setText(PupilNumberLineText(app_));
    Label11->setText(app_.programTitle);
    const QString unsent = UnsentMarkText(app_);
    UnsentMark->setText(unsent);
    UnsentMark->setVisible(!unsent.isEmpty());
    // The point size is chosen from the title text itself.
    QFont titleFont = MinchoFont(ProgramTitlePointSize(app_.programTitle));
    titleFont.setBold(true);
    Label11->setFont(titleFont);
    // 10.
    firstVisibleColumn = NormaliseFirstVisibleColumn(firstVisibleColumn, scrollMax_);
    HScroll1->blockSignals(true);
    HScroll1->setValue(firstVisibleColumn);
    HScroll1->blockSignals(false);
    PlaceColumns();
    // 11. Every line of every column, so that a column never shows the counts of an earlier visit.
    for (int i = 1; i <= levels_; ++i) {
        const size_t k = static_cast<size_t>(i);
        const LevelColumnTexts t = BuildLevelColumnTexts(app_, i);
        Label2[k]->setText(t.label2);
        SetBackground(Label2[k], t.label2Colour);
        Label19[k]->setText(t.label19);
        SetBackground(Label19[k], t.label19Colour);
        Label8[k]->setText(t.label8);
        Label7[k]->setText(t.label7);
        Command30[k]->setVisible(t.command30Visible);
        // Every start button is enabled again. The over-practice pass in step 12 can only enable
        // buttons and show or hide the red text over them.
        Command4[k]->setEnabled(true);
        Label15[k]->setText(t.label15);
        Label14[k]->setText(t.label14);
    }
    // 12.
    Command9_Click();
    RefreshMistakeAdditions(this);
    // The data-reach display gets RefreshHub as a callback, so it can run the whole refresh again.
    ShowHubDataReach(this, app_, reach.value(), [this] { RefreshHub(); });
    // 13.
    overlay_->Hide();
    // Re-armed last, so no key starts a level during any earlier step.
    keysArmed = 1;
}

void seisekitime1::Command9_Click()
{
    // The result's arrays are indexed by level like the column vectors, so element 0 is never
    // read. Keep leaves a column's red text as it was.
    const OverPracticeResult r = ApplyOverPracticeRule(app_);
    for (int i = 1; i <= levels_; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (r.enableStart[k])
            Command4[k]->setEnabled(true);
        switch (r.overlay[k]) {
        case OverlayChange::Keep:
            break;
        case OverlayChange::Hide:
            Text1[k]->hide();
            break;
        case OverlayChange::Show:
            Text1[k]->setText(OverPracticeText());
            Text1[k]->raise();
            Text1[k]->show();
            break;
        }
    }
    // Raised again so the wait overlay stays above the red texts this pass may have raised.
    overlay_->Raise();
}

void seisekitime1::Command4_Click(int index)
{
    // Refused for an index outside 1..levels_, for a start already in progress, while the teacher
    // panel is open, or when that level's button is disabled.
    if (index < 1 || index > levels_ || starting_)
        return;
    const size_t k = static_cast<size_t>(index);
    if (teacher_->IsOpen() || !Command4[k]->isEnabled())
        return;
    // Disarmed before the pending events run, so that a second key press queued behind this one
    // cannot start another run.
    starting_ = true;
    keysArmed = 0;
    ShowWaitOverlay();
    app_.currentLevel = index;
    // Pending events run here so the overlay can paint. starting_ turns away any click or key
    // handled during this wait.
    LetEventsRun();
    navigator_.StartDrillRun();
    // Cleared only after StartDrillRun returns.
    starting_ = false;
}

void seisekitime1::Label3_Click(int index)
{
    if (index < 1 || index > levels_ || starting_)
        return;
    const size_t k = static_cast<size_t>(index);
    if (teacher_->IsOpen() || !Command4[k]->isEnabled())
        return;
    // Unlike Command4_Click, this path shows no overlay and does not set starting_, and it unloads
    // the hub after the drill run starts.
    keysArmed = 0;
    app_.currentLevel = index;
    navigator_.StartDrillRun();
    navigator_.UnloadHub();
}

bool seisekitime1::Form_KeyPress(const QString& typed)
{
    // Keys count only while armed, and the back key only while the back button is enabled.
    const HubKeyAction a = InterpretHubKey(typed, keysArmed != 0, levels_, Command1->isEnabled());
    switch (a.kind) {
    case HubKeyAction::Kind::StartLevel:
        Command4_Click(a.level);
        return true;
    case HubKeyAction::Kind::Back:
        Command1_Click();
        return true;
    case HubKeyAction::Kind::None:
        break;
    }
    return false;
}

bool seisekitime1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys with no text, such as arrows or modifiers, pass on. A used key is consumed, so the
        // child control never sees it.
        if (!key->text().isEmpty() && Form_KeyPress(key->text()))
            return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // Only widgets carrying the level property react: one Label3 per column.
        const QVariant level = watched->property(kLevelIndex);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (level.isValid() && mouse->button() == Qt::LeftButton) {
            Label3_Click(level.toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void seisekitime1::keyPressEvent(QKeyEvent* event)
{
    // Reached when the form itself has focus; keys typed in child controls arrive through
    // eventFilter.
    if (!event->text().isEmpty() && Form_KeyPress(event->text()))
        return;
    QWidget::keyPressEvent(event);
}

void seisekitime1::HScroll1_Change()
{
    // The scroll value is turned into the first visible level before the columns move, and the
    // reports are told to show their pending lines.
    firstVisibleColumn = ScrolledFirstVisibleColumn(HScroll1->value(), levels_);
    PlaceColumns();
    reports_->ShowPendingLines();
}

void seisekitime1::Command1_Click()
{
    // Keys are disarmed and the overlay shown before the name selection is brought up.
    keysArmed = 0;
    ShowWaitOverlay();
    navigator_.ShowNameSelection();
}

void seisekitime1::Command30_Click(int index)
{
    if (index < 1 || index > levels_)
        return;
    // explanationUrl is indexed by level, and any URL that does not end in "swf" is ignored.
    const QString& url = app_.explanationUrl[static_cast<size_t>(index)];
    if (!url.endsWith(QStringLiteral("swf")))
        return;
    app_.selectedExplanationUrl = url;
    navigator_.ShowExplanation(this);
}


void seisekitime1::ShowWaitOverlay()
{
    overlay_->Show();
}

void seisekitime1::RelabelCountHeadings(int level)
{
    // Sets one column's two count headings to 今日 and 今まで. As a private member, it is reached from
    // the reports only through the relabelCountHeadings hook.
    if (level < 1 || level > levels_)
        return;
    Label9[static_cast<size_t>(level)]->setText(QStringLiteral("今日"));
    Label10[static_cast<size_t>(level)]->setText(QStringLiteral("今まで"));
}
