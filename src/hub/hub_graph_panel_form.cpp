/*
 * The constructor builds the print buttons, the "グラフ" button and a hidden framed panel holding the
 * chart, a multi-select level list, a pupil list over one ReportListModel and a never-shown work
 * list over another. Command17 opens the chart for graphPupil with the first three levels chosen,
 * and Command25 swaps its button for the pupil list. Clicks in either list redraw through
 * Command24_Click. Command21 and Command24 both end in DrawPanel, which reads the score file once
 * and then either sends the built steps to printer_ or shows the last page in the chart widget.
 * graphPupil carries the pupil between calls, and PrepareForOwnTimes refills both lists and resets
 * it to the viewer.
 */
#include "hub/hub_graph_panel_form.h"

#include "hub/chart_widget.h"
#include "hub/grade_tables.h"
#include "hub/gui/report_printer_gui.h"
#include "hub/hub_columns.h"
#include "hub/hub_widgets_gui.h"
#include "hub/level_chart.h"
#include "hub/report_list_model.h"
#include "hub/report_printer.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "startup/fatal.h"
#include "startup/gui/screen_gui.h"

#include <QFrame>
#include <QItemSelectionModel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

namespace {

// Point size handed to the chart widget's surface for screen drawing; printing draws on A4Surface
// instead.
constexpr double kPanelBasePointSize = 6;

// A read-only list over the given model; uniform item sizes let the view skip measuring each row.
QListView* MakeList(QWidget* parent, const QString& name, ReportListModel* model)
{
    auto* list = new QListView(parent);
    list->setObjectName(name);
    list->setModel(model);
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

} // namespace

// printer_ starts at the panel's own printer, held by ownPrinter_, so SetReportPrinter(nullptr)
// can always return to it.
HubGraphPanel::HubGraphPanel(AppState& app, QWidget* area, int levels, Choices choices)
    : QObject(area), app_(app), levels_(levels), choices_(std::move(choices))
{
    ownPrinter_ = std::make_unique<QtReportPrinter>();
    printer_ = ownPrinter_.get();

    // Both buttons start hidden on the page. Index 0 is moved into the panel below as "表示"; index
    // 1 stays on the page as "印刷" and is shown only through SetPrintButtonVisible.
    for (int i = 0; i <= 1; ++i) {
        auto* b = MakeButton(area, Indexed("Command24", i), QStringLiteral("印刷"), 9);
        Place(b, 12600, 450, 900, 330);
        b->hide();
        Command24.push_back(b);
    }

    Command17 = MakeButton(area, QStringLiteral("Command17"), QStringLiteral("グラフ"), 10);
    Place(Command17, 13500, 990, 1620, 390);
    Command17->hide();
    connect(Command17, &QPushButton::clicked, this, &HubGraphPanel::Command17_Click);

    // The panel lies over the column area.
    Picture11 = new QFrame(area);
    Picture11->setObjectName(QStringLiteral("Picture11"));
    Picture11->setFrameShape(QFrame::Box);
    SetBackground(Picture11, kHubLightGrey);
    Place(Picture11, 384, 1920, kHubAreaWidth, 6240);
    Picture12 = new ChartWidget(Picture11);
    Picture12->setObjectName(QStringLiteral("Picture12"));
    Place(Picture12, 60, 60, 11040, 6120);

    List3 = new QListWidget(Picture11);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setFont(GothicFont(10));
    List3->setSelectionMode(QAbstractItemView::MultiSelection);
    Place(List3, 11220, 60, 1200, 2400);
    // The visibility check keeps a level click from drawing anything while the panel is not shown.
    connect(List3, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
        if (Picture11->isVisible())
            Command24_Click(0);
    });
    const QStringList drawCaptions = {QStringLiteral("表示"), QStringLiteral("印刷")};
    for (int i = 0; i < 2; ++i) {
        QPushButton* b = MakeButton(Picture11, Indexed("Command21", i), drawCaptions[i], 10);
        Place(b, 12540 + 1020 * i, 60, 900, 450);
        // Index 0 draws on screen and index 1 prints, both for graphPupil alone.
        connect(b, &QPushButton::clicked, this, [this, i] { Command21_Click(i); });
        Command21.push_back(b);
    }
    Command18 = MakeButton(Picture11, QStringLiteral("Command18"), QStringLiteral("戻る"), 10);
    Place(Command18, 13560, 600, 900, 450);
    connect(Command18, &QPushButton::clicked, this, &HubGraphPanel::Command18_Click);
    Command25 = MakeButton(Picture11, QStringLiteral("Command25"), QStringLiteral("他の人のデータを見る"), 9);
    Place(Command25, 11220, 2520, 3240, 450);
    connect(Command25, &QPushButton::clicked, this, &HubGraphPanel::Command25_Click);
    pupils_ = new ReportListModel(app_, this);
    List2 = MakeList(Picture11, QStringLiteral("List2"), pupils_);
    List2->setFont(GothicFont(10));
    List2->setSelectionMode(QAbstractItemView::MultiSelection);
    // List2 has the same left edge and top as Command25, so it takes the button's place once
    // Command25_Click hides the button.
    Place(List2, 11220, 2520, 3240, 3120);
    List2->hide();
    connect(List2, &QListView::clicked, this, [this](const QModelIndex&) { Command24_Click(0); });
    // "表示" for the pupils chosen in the list; its "印刷" sits on the page for the teacher.
    Command24[0]->setParent(Picture11);
    Command24[0]->setText(QStringLiteral("表示"));
    Place(Command24[0], 12540, 600, 900, 450);
    Command24[0]->show();
    // Each button passes its own index, so index 0 draws on screen and index 1 prints the pupils
    // chosen in List2.
    for (int i = 0; i < 2; ++i)
        connect(Command24[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { Command24_Click(i); });
    // work_ and List4 are never shown; only Command22_Click fills them.
    work_ = new ReportListModel(app_, this);
    List4 = MakeList(Picture11, QStringLiteral("List4"), work_);
    List4->hide();
    Picture11->hide();
}

HubGraphPanel::~HubGraphPanel() = default;

void HubGraphPanel::SetReportPrinter(ReportPrinter* printer)
{
    // A null printer puts back the panel's own printer.
    printer_ = printer ? printer : ownPrinter_.get();
}

void HubGraphPanel::SetPrintButtonVisible(bool visible)
{
    // Only index 1 is toggled; index 0 is the panel's own "表示" button.
    Command24[1]->setVisible(visible);
}

void HubGraphPanel::ShowGraphButton()
{
    Command17->show();
}

void HubGraphPanel::HidePanel()
{
    Command17->hide();
    Picture11->hide();
}

void HubGraphPanel::PrepareForOwnTimes()
{
    // The roster is read again into the shared tables and the list of other pupils, in roster order.
    std::vector<PupilChoiceRow> rows;
    const Status loaded = LoadRoster(app_, [&rows](const ListedPupil& p) {
        // Each listed pupil becomes one row of number, grade label and name.
        rows.push_back({p.entry.number, p.gradeLabel, p.entry.name});
    });
    pupils_->SetRows(ReportRows::Pupils(std::move(rows)));
    // A list filled again opens at its top, wherever the one before it had been scrolled to.
    List2->scrollToTop();
    // The list is set from whatever rows the callback received, even when the load fails; the
    // warning appears only when a shell exists.
    if (!loaded.ok() && app_.shell)
        app_.shell->ShowMessage(QStringLiteral("注意"), loaded.error(), MessageIcon::Warning);
    List3->clear();
    // Item k holds level k+1, which SelectedLevels relies on.
    for (int i = 1; i <= levels_; ++i)
        List3->addItem(QString::number(i));
    graphPupil = app_.pupilId;
}

void HubGraphPanel::Command22_Click(int level)
{
    // The list is cleared first, so a level outside 1..levels_ leaves it empty.
    work_->Clear();
    if (level < 1 || level > levels_)
        return;
    const RankingKind kind = RankingKindFor(choices_.rankingMode(), choices_.pointsOrder());
    work_->SetRows(ReportRows::Ranking(BuildRanking(app_, level, kind, choices_.gradeGroup()), kind, true));
}

std::vector<int> HubGraphPanel::SelectedLevels() const
{
    std::vector<int> levels;
    for (int k = 0; k < List3->count(); ++k) {
        if (List3->item(k)->isSelected())
            levels.push_back(k + 1);
    }
    return levels;
}

void HubGraphPanel::Command17_Click()
{
    graphPupil = app_.pupilId;
    List2->hide();
    List2->clearSelection();
    Command25->show();
    List3->clearSelection();
    // Selects the first three levels, or all of them when fewer are listed; with two levels, both.
    for (int k = 0; k < std::min(3, static_cast<int>(List3->count())); ++k)
        List3->item(k)->setSelected(true);
    Command21_Click(0);
}

void HubGraphPanel::Command18_Click()
{
    Picture11->hide();
}

void HubGraphPanel::Command25_Click()
{
    Command25->hide();
    List2->show();
}

void HubGraphPanel::Command21_Click(int index)
{
    DrawPanel(index, {graphPupil});
}

void HubGraphPanel::Command24_Click(int index)
{
    // The page's "印刷" may come before the panel was ever opened: the viewer's first levels then.
    if (List3->count() == 0) {
        for (int i = 1; i <= levels_; ++i)
            List3->addItem(QString::number(i));
        for (int k = 0; k < std::min(3, levels_); ++k)
            List3->item(k)->setSelected(true);
    }
    // The chosen pupils in list order.
    std::vector<int> pupils;
    for (int k = 0; k < pupils_->rowCount(); ++k) {
        // Rows are walked in model order, so pupils comes out in list order and its last entry
        // becomes graphPupil.
        if (List2->selectionModel()->isRowSelected(k, QModelIndex()))
            pupils.push_back(pupils_->Rows().PupilOf(k));
    }
    // The teacher's own page has no chart of its own: printing needs a pupil chosen first.
    if (index == 1 && pupils.empty() && graphPupil == 0) {
        if (app_.shell)
            app_.shell->ShowMessage(QStringLiteral("注意"),
                                    QStringLiteral("印刷する生徒が選ばれていません。「ﾀｲﾑ表示」のグラフで生徒を選んでから印刷してください。"),
                                    MessageIcon::Warning);
        return;
    }
    // With nothing selected and graphPupil 0, the viewer's id is used, so pupils becomes {viewer}.
    // With rows 2 and 5 selected, pupils becomes {p2, p5} and graphPupil becomes p5.
    if (graphPupil == 0)
        graphPupil = app_.pupilId;
    if (pupils.empty())
        pupils.push_back(graphPupil);
    graphPupil = pupils.back();
    DrawPanel(index, pupils);
}

void HubGraphPanel::DrawPanel(int index, const std::vector<int>& pupils)
{
    toPrinter = index == 1 ? 1 : 0;
    // One read of the score file for every chart and summary of the drawing.
    Result<std::vector<ScoreRecordFields>> records = ReadTableRecords(app_, kRangeTableWindow);
    // A failed read ends the program with its error; the return keeps the empty result from being
    // used.
    if (!records.ok()) {
        EndProgramWithMessage(app_, QStringLiteral("注意"), records.error());
        return;
    }
    const std::vector<int> levels = SelectedLevels();
    const int pointsOrder = choices_.pointsOrder();
    const QString group = choices_.gradeGroup();
    if (toPrinter) {
        // Only printing requires a level; the screen drawing goes on even when no level is
        // selected.
        if (levels.empty()) {
            if (app_.shell)
                app_.shell->ShowMessage(QStringLiteral("注意"), QStringLiteral("印刷するレベルを選んでください。"),
                                        MessageIcon::Warning);
            return;
        }
        const std::vector<DrawStep> steps =
            BuildPanelReport(app_, records.value(), pupils, levels, pointsOrder, group, A4Surface(), app_.clock->Today());
        const Result<QString> out = OutputPanelReport(app_, *printer_, steps);
        if (app_.shell) {
            // On success the printer's message is shown under "印刷"; on failure the error is shown
            // under "注意" as a warning.
            app_.shell->ShowMessage(out.ok() ? QStringLiteral("印刷") : QStringLiteral("注意"),
                                    out.ok() ? out.value() : out.error(),
                                    out.ok() ? MessageIcon::Information : MessageIcon::Warning);
        }
        return;
    }
    // The panel is raised above the column area it lies over before it is shown.
    Picture11->raise();
    Picture11->show();
    // The screen shows only the last pupil and only the last page of the built steps.
    const std::vector<DrawStep> steps = BuildPanelReport(app_, records.value(), {pupils.back()}, levels, pointsOrder,
                                                         group, Picture12->Surface(kPanelBasePointSize));
    Picture12->SetSteps(LastPage(steps));
}
