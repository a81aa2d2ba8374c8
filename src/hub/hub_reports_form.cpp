#include "hub/hub_reports_form.h"

#include "hub/grade_tables.h"
#include "hub/hub_columns.h"
#include "hub/hub_graph_panel_form.h"
#include "hub/hub_wait_overlay_gui.h"
#include "hub/hub_widgets_gui.h"
#include "hub/rankings.h"
#include "hub/report_list_model.h"
#include "platform/clock.h"
#include "startup/app_state.h"
#include "startup/fatal.h"
#include "startup/gui/screen_gui.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int kNoPending = -2;

// A new listing starts at its top, whatever the list before it had been scrolled to; then the line
// asked for (if any) is brought to the top, as far as the list can scroll.
void ShowFromLine(QListView* list, int line)
{
    list->scrollToTop();
    if (line > 0 && line < list->model()->rowCount())
        list->scrollTo(list->model()->index(line, 0), QAbstractItemView::PositionAtTop);
}

} // namespace

HubReports::HubReports(AppState& app, QWidget* area, int levels, HubWaitOverlay& overlay, HubGraphPanel& panel,
                       PageHooks hooks)
    : QObject(area), app_(app), levels_(levels), overlay_(overlay), panel_(panel), hooks_(std::move(hooks))
{
    // Ranking choices: the display mode and, within it, what the lists show.
    auto* modeGroup = new QButtonGroup(this);
    const QStringList modeCaptions = {QStringLiteral("ﾀｲﾑ表示"), QStringLiteral("ﾎﾟｲﾝﾄ表示"), QStringLiteral("個人ﾀｲﾑ")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(modeCaptions[i], area);
        b->setObjectName(Indexed("Option2", i));
        b->setFont(GothicFont(10));
        b->setFocusPolicy(Qt::NoFocus);
        Place(b, 240 + 1380 * i, 1020, 1320, 330);
        modeGroup->addButton(b);
        connect(b, &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
        Option2.push_back(b);
    }
    auto* showGroup = new QButtonGroup(this);
    const QStringList showCaptions = {QString(), QStringLiteral("BEST表示"), QStringLiteral("本日のみ"), QStringLiteral("すべて")};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(showCaptions[i], area);
        b->setObjectName(Indexed("Option1", i));
        b->setFont(GothicFont(10));
        b->setFocusPolicy(Qt::NoFocus);
        Place(b, 4560 + 1380 * (i - 1), 1020, 1320, 330);
        showGroup->addButton(b);
        connect(b, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        if (i == 0)
            b->hide();   // the design template
        Option1.push_back(b);
    }
    Combo1 = new QComboBox(area);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(GothicFont(10));
    Place(Combo1, 8820, 990, 1680, 360);
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    Combo2 = new QComboBox(area);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setFont(GothicFont(10));
    Place(Combo2, 10620, 990, 2760, 360);
    connect(Combo2, &QComboBox::activated, this, &HubReports::Combo2_Click);

    Label5 = MakeLabel(area, QStringLiteral("Label5"), 11, Qt::AlignLeft | Qt::AlignVCenter);
    Place(Label5, 240, 1440, 5400, 360);

    // Grade groups, showing the one chosen on the name screen, and date ranges.
    Combo1->addItems(HubGradeGroups());
    const int group = Combo1->findText(app_.gradeFilter);
    if (group >= 0)
        Combo1->setCurrentIndex(group);
    Combo2->addItems(HubDateRanges());
    Combo2->setCurrentIndex(kHubDefaultDateRange - 1);
    dateRange = kHubDefaultDateRange;
    // The range box is shown only with the table of its range (Command7_Click shows it).
    Combo2->hide();
}

HubReports::~HubReports() = default;

QListView* HubReports::MakeLevelList(int level, QWidget* column)
{
    const std::size_t k = static_cast<std::size_t>(level);
    if (List5.size() <= k) {
        List5.resize(k + 1, nullptr);
        models_.resize(k + 1, nullptr);
        pendingOpening_.resize(k + 1, kNoPending);
    }
    auto* model = new ReportListModel(app_, this);
    auto* list = new QListView(column);
    list->setObjectName(Indexed("List5", level));
    list->setFont(GothicFont(9));
    list->setFocusPolicy(Qt::NoFocus);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every line has the same height: the list need not measure each of them.
    list->setUniformItemSizes(true);
    list->setModel(model);
    List5[k] = list;
    models_[k] = model;
    return list;
}

QString HubReports::GradeGroup() const
{
    return Combo1->currentText();
}

void HubReports::SetOptionPanelEnabled(bool enabled)
{
    for (QRadioButton* b : Option1)
        b->setEnabled(enabled);
    for (QRadioButton* b : Option2)
        b->setEnabled(enabled);
}

void HubReports::SetListsVisible(bool visible)
{
    for (int i = 1; i <= levels_ && i < static_cast<int>(List5.size()); ++i)
        List5[static_cast<size_t>(i)]->setVisible(visible);
}

void HubReports::SetActivationCaptions()
{
    const OptionCaptions captions = ActivationOptionCaptions();
    Option1[1]->setText(captions.option1_1);
    Option1[2]->setText(captions.option1_2);
}

void HubReports::SelectWithoutRebuilding(int levels)
{
    overlay_.Bar()->setMaximum(std::max(levels, 1));
    suppressOptionEvents = 1;
    Option1[1]->setChecked(true);
    Option1_Click(1);
    Option2_Click(1);
    Option2[1]->setChecked(true);
    hooks_.setBackEnabled(true);
    suppressOptionEvents = 0;
}

void HubReports::回数など表示()
{
    for (int i = 1; i <= levels_ && i < static_cast<int>(models_.size()); ++i) {
        hooks_.relabelCountHeadings(i);
        models_[static_cast<size_t>(i)]->Clear();
    }
    std::fill(pendingOpening_.begin(), pendingOpening_.end(), kNoPending);
}

void HubReports::PutRows(int level, ReportRows rows)
{
    if (level < 1 || level > levels_ || level >= static_cast<int>(models_.size()))
        return;
    const std::size_t k = static_cast<std::size_t>(level);
    pendingOpening_[k] = OpeningLine(rows);
    models_[k]->SetRows(std::move(rows));
    ShowPendingLines();
}

void HubReports::PutRowsOfEveryLevel(std::vector<ReportRows> byLevel)
{
    for (int i = 1; i <= levels_ && i < static_cast<int>(byLevel.size()); ++i)
        PutRows(i, std::move(byLevel[static_cast<size_t>(i)]));
}

void HubReports::ShowPendingLines()
{
    // Only the columns in view: a list scrolled away opens at its line when it comes into view,
    // and a hundred lists need not be laid out for one pass.
    const int first = std::max(hooks_.firstVisibleColumn(), 1);
    const int last = std::min(levels_, first + kHubVisibleColumns - 1);
    for (int i = first; i <= last && i < static_cast<int>(pendingOpening_.size()); ++i) {
        int& pending = pendingOpening_[static_cast<size_t>(i)];
        if (pending == kNoPending)
            continue;
        QListView* list = List5[static_cast<size_t>(i)];
        ShowFromLine(list, pending);
        list->clearSelection();
        pending = kNoPending;
    }
}

void HubReports::成績リスト色表示()
{
    for (int i = 1; i <= levels_ && i < static_cast<int>(List5.size()); ++i) {
        QListView* list = List5[static_cast<size_t>(i)];
        list->clearSelection();
        list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void HubReports::Option2_Click(int index)
{
    panel_.HidePanel();
    hooks_.setBackEnabled(false);
    SetListsVisible(false);
    overlay_.Show();
    if (suppressOptionEvents)
        return;
    Combo2->hide();
    if (index == 0 || index == 1) {
        rankingMode = index + 1;
        const OptionCaptions captions = OptionCaptionsForMode(rankingMode);
        Option1[1]->setText(captions.option1_1);
        Option1[2]->setText(captions.option1_2);
        if (!captions.option1_3.isEmpty())
            Option1[3]->setText(captions.option1_3);
        Option1[3]->setEnabled(true);
        int chosen = 1;
        for (int i = 1; i <= 3; ++i) {
            if (Option1[static_cast<size_t>(i)]->isChecked())
                chosen = i;
        }
        if (rankingMode == 2 && chosen != 3)
            pointsOrder = chosen;
        Option1_Click(chosen);
        return;
    }
    panel_.ShowGraphButton();
    Command16_Click();
}

void HubReports::Option1_Click(int index)
{
    hooks_.setBackEnabled(false);
    SetListsVisible(false);
    overlay_.Show();
    if (suppressOptionEvents)
        return;
    Combo2->hide();
    SetOptionPanelEnabled(false);
    LetEventsRun();

    // Right after the page loads nothing is chosen yet: that counts as the time display.
    const int mode = rankingMode == 2 ? 2 : 1;
    if (index == 1 || (mode == 2 && index == 2)) {
        if (mode == 1) {
            Label5->setText(QStringLiteral("ベスト成績"));
        } else {
            pointsOrder = index;
            Label5->setText(index == 1 ? QStringLiteral("獲得ポイント（今まで順位）")
                                       : QStringLiteral("獲得ポイント（今日の順位）"));
        }
        RankAllLevels();
    } else if (index == 2) {
        Command5_Click();
    } else if (index == 3) {
        Command7_Click();
    }
    if (app_.programEnded)
        return;

    // Whatever was listed, the pupil can always choose again.
    SetOptionPanelEnabled(true);
    hooks_.setBackEnabled(true);
    hooks_.overPracticePass();
    SetListsVisible(true);
    overlay_.Hide();
}

void HubReports::RankAllLevels()
{
    tableKind = 1;
    回数など表示();
    overlay_.StartProgress(std::max(levels_, 1));
    // Every level's ranking in one walk over the statistics; each list gets its rows, and makes
    // the texts of the lines it shows.
    const RankingKind kind = RankingKindFor(rankingMode, pointsOrder);
    std::vector<std::vector<RankingRow>> rankings = BuildRankings(app_, levels_, kind, GradeGroup());
    for (int i = 1; i <= levels_; ++i) {
        overlay_.Progress(i, i == 1 || i == levels_);
        PutRows(i, ReportRows::Ranking(std::move(rankings[static_cast<size_t>(i)]), kind));
    }
}

void HubReports::Command3_Click(int index)
{
    if (index < 1 || index > levels_)
        return;
    // One column's own ranking replaces its part of a range table: the box no longer names what
    // every list shows.
    Combo2->hide();
    hooks_.relabelCountHeadings(index);
    const RankingKind kind = RankingKindFor(rankingMode, pointsOrder);
    PutRows(index, ReportRows::Ranking(BuildRanking(app_, index, kind, GradeGroup()), kind));
}

void HubReports::Combo1_Click()
{
    const int mode = Option2[0]->isChecked() ? 0 : 1;
    Option2[static_cast<size_t>(mode)]->setChecked(true);
    Option2_Click(mode);
    hooks_.focusFirstStart();
}

void HubReports::Combo2_Click(int index)
{
    // The box is on screen only while the lists hold the table of its range, and a choice in it
    // always rebuilds that table (an activation of the page keeps the table and the box but
    // selects another option button). A choice that cannot apply is put back, so that the box
    // never names a range the lists do not show.
    if (!Combo2->isVisibleTo(Combo2->parentWidget()) || index < 0 || index >= Combo2->count()) {
        Combo2->setCurrentIndex(dateRange - 1);
        return;
    }
    dateRange = index + 1;
    Option1[3]->setChecked(true);
    Option1_Click(3);
}

bool HubReports::ReadRecordsOrEnd(int window, std::vector<ScoreRecordFields>* records)
{
    overlay_.Show();
    Result<std::vector<ScoreRecordFields>> read = ReadTableRecords(app_, window);
    if (!read.ok()) {
        EndProgramWithMessage(app_, QStringLiteral("注意"), read.error());
        return false;
    }
    *records = std::move(read.value());
    const int n = static_cast<int>(records->size());
    overlay_.StartProgress(static_cast<int>((n + 1) * 1.1));
    overlay_.Progress(n, true);
    return true;
}

void HubReports::Command5_Click()
{
    Label5->setText(QStringLiteral("本日の成績"));
    tableKind = 2;
    回数など表示();
    std::vector<ScoreRecordFields> records;
    if (!ReadRecordsOrEnd(kTodayTableWindow, &records))
        return;
    std::vector<ReportRows> byLevel =
        TableRowsByLevel(ReportRows::Kind::Today, levels_, TodayTable(app_, records, GradeGroup()));
    PutRowsOfEveryLevel(std::move(byLevel));
    成績リスト色表示();
    SetOptionPanelEnabled(true);
}

void HubReports::Command7_Click()
{
    tableKind = 3;
    回数など表示();
    const int daysBack = DaysBack(dateRange, app_.clock->Today());
    Label5->setText(QString());
    std::vector<ScoreRecordFields> records;
    if (!ReadRecordsOrEnd(kRangeTableWindow, &records))
        return;
    const int mode = rankingMode == 2 ? 2 : 1;
    std::vector<ReportRows> byLevel =
        TableRowsByLevel(ReportRows::Kind::Range, levels_, RangeTable(app_, records, daysBack, GradeGroup()), mode);
    PutRowsOfEveryLevel(std::move(byLevel));
    LetEventsRun();
    成績リスト色表示();
    SetOptionPanelEnabled(true);
    Combo2->show();
}

void HubReports::Command16_Click()
{
    panel_.PrepareForOwnTimes();
    tableKind = 3;
    回数など表示();
    Label5->setText(QStringLiteral("個人別ﾀｲﾑ"));
    std::vector<ScoreRecordFields> records;
    if (!ReadRecordsOrEnd(kRangeTableWindow, &records))
        return;
    std::vector<ReportRows> byLevel =
        TableRowsByLevel(ReportRows::Kind::OwnTimes, levels_, OwnTimesTable(app_, records, GradeGroup()));
    PutRowsOfEveryLevel(std::move(byLevel));
    overlay_.Hide();
    hooks_.overPracticePass();
    SetListsVisible(true);
    SetOptionPanelEnabled(true);
    hooks_.setBackEnabled(true);
}
