// The rankings and the dated result tables of the student hub: the option buttons, the grade and
// date-range boxes and the lists they fill. Every row and text comes from the core (rankings,
// grade_tables, report_lines); this file only puts them into the lists.
#include "hub/seisekitime1_form.h"

#include "hub/grade_tables.h"
#include "hub/hub_columns.h"
#include "hub/hub_widgets_gui.h"
#include "hub/rankings.h"
#include "hub/report_lines.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "startup/fatal.h"
#include "startup/gui/screen_gui.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// A new listing starts at its top, whatever the list before it had been scrolled to; then the line
// asked for (if any) is brought to the top, as far as the list can scroll.
void ShowFromLine(QListWidget* list, int line)
{
    list->scrollToTop();
    if (line > 0 && line < list->count())
        list->scrollToItem(list->item(line), QAbstractItemView::PositionAtTop);
}

} // namespace

void seisekitime1::BuildReportControls()
{
    // Ranking choices: the display mode and, within it, what the lists show.
    auto* modeGroup = new QButtonGroup(this);
    const QStringList modeCaptions = {QStringLiteral("ﾀｲﾑ表示"), QStringLiteral("ﾎﾟｲﾝﾄ表示"), QStringLiteral("個人ﾀｲﾑ")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(modeCaptions[i], Picture3);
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
        auto* b = new QRadioButton(showCaptions[i], Picture3);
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
    Combo1 = new QComboBox(Picture3);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(GothicFont(10));
    Place(Combo1, 8820, 990, 1680, 360);
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });
    Combo2 = new QComboBox(Picture3);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setFont(GothicFont(10));
    Place(Combo2, 10620, 990, 2760, 360);
    connect(Combo2, &QComboBox::activated, this, &seisekitime1::Combo2_Click);

    Label5 = MakeLabel(Picture3, QStringLiteral("Label5"), 11, Qt::AlignLeft | Qt::AlignVCenter);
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

QString seisekitime1::GradeGroup() const
{
    return Combo1->currentText();
}

void seisekitime1::SetOptionPanelEnabled(bool enabled)
{
    for (QRadioButton* b : Option1)
        b->setEnabled(enabled);
    for (QRadioButton* b : Option2)
        b->setEnabled(enabled);
}

void seisekitime1::回数など表示()
{
    for (int i = 1; i <= levels_; ++i) {
        const size_t k = static_cast<size_t>(i);
        Label9[k]->setText(QStringLiteral("今日"));
        Label10[k]->setText(QStringLiteral("今まで"));
        List5[k]->clear();
    }
    pendingLines_.assign(static_cast<size_t>(levels_) + 1, PendingLines{});
}

void seisekitime1::PutLines(int level, QStringList lines, int scrollToLine)
{
    if (level < 1 || level > levels_)
        return;
    if (pendingLines_.size() != static_cast<size_t>(levels_) + 1)
        pendingLines_.assign(static_cast<size_t>(levels_) + 1, PendingLines{});
    PendingLines& p = pendingLines_[static_cast<size_t>(level)];
    p.waiting = true;
    p.lines = std::move(lines);
    p.scrollToLine = scrollToLine;
    FillPendingLists();
}

void seisekitime1::FillPendingLists()
{
    // Only the columns in view: a hundred lists of two thousand lines each would take far longer to
    // fill than the pupil waits for, and a column scrolled into view gets its lines at once.
    const int last = std::min(levels_, firstVisibleColumn + kHubVisibleColumns - 1);
    for (int i = std::max(firstVisibleColumn, 1); i <= last && i < static_cast<int>(pendingLines_.size()); ++i) {
        PendingLines& p = pendingLines_[static_cast<size_t>(i)];
        if (!p.waiting)
            continue;
        QListWidget* list = List5[static_cast<size_t>(i)];
        // Every line has the same height: the list need not measure each of them.
        list->setUniformItemSizes(true);
        list->clear();
        list->addItems(p.lines);
        ShowFromLine(list, p.scrollToLine);
        list->clearSelection();
        p = PendingLines{};
    }
}

void seisekitime1::成績リスト色表示()
{
    for (int i = 1; i <= levels_; ++i) {
        QListWidget* list = List5[static_cast<size_t>(i)];
        list->clearSelection();
        list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    }
}

void seisekitime1::Option2_Click(int index)
{
    Command17->hide();
    Picture11->hide();
    Command1->setEnabled(false);
    SetListsVisible(false);
    ShowWaitOverlay();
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
    Command17->show();
    Command16_Click();
}

void seisekitime1::Option1_Click(int index)
{
    Command1->setEnabled(false);
    SetListsVisible(false);
    ShowWaitOverlay();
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
        tableKind = 1;
        回数など表示();
        ProgressBar2->setRange(0, std::max(levels_, 1));
        RankingLineMaker lines(app_);
        passLines_ = &lines;
        // The bar repaints itself on every new value; a pass that is quick shows it only at the
        // end, a slow one (a very long roster) still moves it every tenth of a second.
        QElapsedTimer sinceShown;
        sinceShown.start();
        for (int i = 1; i <= levels_; ++i) {
            if (i == 1 || i == levels_ || sinceShown.elapsed() >= 100) {
                ProgressBar2->setValue(i);
                sinceShown.restart();
            }
            Command3_Click(i);
        }
        passLines_ = nullptr;
    } else if (index == 2) {
        Command5_Click();
    } else if (index == 3) {
        Command7_Click();
    }
    if (app_.programEnded)
        return;

    // Whatever was listed, the pupil can always choose again.
    SetOptionPanelEnabled(true);
    Command1->setEnabled(true);
    Command9_Click();
    SetListsVisible(true);
    HideWaitOverlay();
}

void seisekitime1::Command3_Click(int index)
{
    if (index < 1 || index > levels_)
        return;
    const size_t k = static_cast<size_t>(index);
    // One column's own ranking replaces its part of a range table: the box no longer names what
    // every list shows.
    if (!passLines_)
        Combo2->hide();
    Label9[k]->setText(QStringLiteral("今日"));
    Label10[k]->setText(QStringLiteral("今まで"));
    const RankingKind kind = RankingKindFor(rankingMode, pointsOrder);
    const std::vector<RankingRow> rows = BuildRanking(app_, index, kind, GradeGroup());
    RankingLineMaker ownLines(app_);
    RankingLineMaker& maker = passLines_ ? *passLines_ : ownLines;
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(rows.size()));
    int viewerLine = -1;
    for (const RankingRow& r : rows) {
        if (r.viewer && viewerLine < 0)
            viewerLine = static_cast<int>(lines.size());
        lines.append(maker.Line(r, kind));
    }
    // The line just above the viewer's own comes into view, so that the viewer sees who is ahead.
    PutLines(index, std::move(lines), viewerLine > 0 ? viewerLine - 1 : -1);
}

void seisekitime1::Command22_Click(int level)
{
    List4->clear();
    if (level < 1 || level > levels_)
        return;
    const RankingKind kind = RankingKindFor(rankingMode, pointsOrder);
    QStringList lines;
    for (const RankingRow& r : BuildRanking(app_, level, kind, GradeGroup()))
        lines.append(RankingLine(app_, r, kind, true));
    List4->addItems(lines);
}

void seisekitime1::Combo1_Click()
{
    const int mode = Option2[0]->isChecked() ? 0 : 1;
    Option2[static_cast<size_t>(mode)]->setChecked(true);
    Option2_Click(mode);
    if (Command4.size() > 1)
        Command4[1]->setFocus();
}

void seisekitime1::Combo2_Click(int index)
{
    // The box is on screen only while the lists hold the table of its range, and a choice in it
    // always rebuilds that table (an activation of the page keeps the table and the box but
    // selects another option button). A choice that cannot apply is put back, so that the box
    // never names a range the lists do not show.
    if (!Combo2->isVisibleTo(this) || index < 0 || index >= Combo2->count()) {
        Combo2->setCurrentIndex(dateRange - 1);
        return;
    }
    dateRange = index + 1;
    Option1[3]->setChecked(true);
    Option1_Click(3);
}

bool seisekitime1::ReadRecordsOrEnd(int window, std::vector<ScoreRecordFields>* records)
{
    ShowWaitOverlay();
    Result<std::vector<ScoreRecordFields>> read = ReadTableRecords(app_, window);
    if (!read.ok()) {
        EndProgramWithMessage(app_, QStringLiteral("注意"), read.error());
        return false;
    }
    *records = std::move(read.value());
    const int n = static_cast<int>(records->size());
    ProgressBar2->setRange(0, static_cast<int>((n + 1) * 1.1));
    ProgressBar2->setValue(n);
    return true;
}

namespace {

// Each level's lines of a table, in record order.
template <class Line>
std::vector<QStringList> LinesByLevel(int levels, const std::vector<GradeTableRow>& rows, Line&& line)
{
    std::vector<QStringList> byLevel(static_cast<size_t>(levels) + 1);
    for (const GradeTableRow& r : rows)
        byLevel[static_cast<size_t>(r.level)].append(line(r));
    return byLevel;
}

} // namespace

void seisekitime1::FillTable(std::vector<QStringList> byLevel)
{
    for (int i = 1; i <= levels_; ++i)
        PutLines(i, std::move(byLevel[static_cast<size_t>(i)]));
}

void seisekitime1::Command5_Click()
{
    Label5->setText(QStringLiteral("本日の成績"));
    tableKind = 2;
    回数など表示();
    std::vector<ScoreRecordFields> records;
    if (!ReadRecordsOrEnd(kTodayTableWindow, &records))
        return;
    const std::vector<GradeTableRow> rows = TodayTable(app_, records, GradeGroup());
    TableLineMaker lines(app_);
    FillTable(LinesByLevel(levels_, rows, [&lines](const GradeTableRow& r) { return lines.Today(r); }));
    成績リスト色表示();
    SetOptionPanelEnabled(true);
}

void seisekitime1::Command7_Click()
{
    tableKind = 3;
    回数など表示();
    const int daysBack = DaysBack(dateRange, app_.clock->Today());
    Label5->setText(QString());
    std::vector<ScoreRecordFields> records;
    if (!ReadRecordsOrEnd(kRangeTableWindow, &records))
        return;
    const std::vector<GradeTableRow> rows = RangeTable(app_, records, daysBack, GradeGroup());
    const int mode = rankingMode == 2 ? 2 : 1;
    TableLineMaker lines(app_);
    FillTable(LinesByLevel(levels_, rows, [&lines, mode](const GradeTableRow& r) { return lines.Range(r, mode); }));
    LetEventsRun();
    成績リスト色表示();
    SetOptionPanelEnabled(true);
    Combo2->show();
}

void seisekitime1::LoadHubRoster()
{
    List2->clear();
    QStringList lines;
    const Status loaded = LoadRoster(app_, [&lines](const ListedPupil& p) {
        lines.append(p.gradeLabel + QStringLiteral(" / ") + TrimSpaces(p.entry.name) + QLatin1Char('/')
                     + QString::number(p.entry.number));
    });
    List2->addItems(lines);
    if (!loaded.ok() && app_.shell)
        app_.shell->ShowMessage(QStringLiteral("注意"), loaded.error(), MessageIcon::Warning);
}

void seisekitime1::Command16_Click()
{
    LoadHubRoster();
    List3->clear();
    for (int i = 1; i <= levels_; ++i)
        List3->addItem(QString::number(i));
    graphPupil = app_.pupilId;
    tableKind = 3;
    回数など表示();
    Label5->setText(QStringLiteral("個人別ﾀｲﾑ"));
    std::vector<ScoreRecordFields> records;
    if (!ReadRecordsOrEnd(kRangeTableWindow, &records))
        return;
    const std::vector<GradeTableRow> rows = OwnTimesTable(app_, records, GradeGroup());
    FillTable(LinesByLevel(levels_, rows, [](const GradeTableRow& r) { return OwnTimeLine(r); }));
    HideWaitOverlay();
    Command9_Click();
    SetListsVisible(true);
    SetOptionPanelEnabled(true);
    Command1->setEnabled(true);
}
