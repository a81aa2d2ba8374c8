/*
 * Shows a table of mistake counts for the chosen period: the school's line on top, then one line
 * per pupil, with a bar for each diagnosis. ShowAnalysis reads the counts through the
 * installation's mistake log and has AnalyseMistakes total them for today and the period. It keeps
 * the result in analysis_ and points the model at it under a model reset, so the model holds only
 * a pointer. The model makes each cell's text when the view asks. BarDelegate paints the columns
 * from the fifth on, using the share the model reports. Choosing a period or activating the form
 * rebuilds the analysis, and 戻る, Esc and closing all leave through Command1_Click.
 */
#include "teacher/frm_mistakes_form.h"

#include "platform/clock.h"
#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QAbstractTableModel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

// Columns 0 to 3 are name, level, total and breakdown; each diagnosis column follows in kind
// order.
constexpr int kFirstBarColumn = 4;
// A custom role, so the bar's share travels beside the display text of the same cell.
constexpr int kBarShareRole = Qt::UserRole + 1;  // the bar's length as a share of the widest bar

// One colour per diagnosis, in the order they are tried.
const std::uint32_t kBarColours[kMistakeKindCount] = {0xE04040, 0x4080E0, 0xE0A000, 0x40A040, 0x909090};

// Paints a count as a bar with its number.
class BarDelegate final : public QStyledItemDelegate {
public:
    // Each bar column gets its own delegate, and the kind picks its colour from kBarColours.
    explicit BarDelegate(int kindIndex, QObject* parent) : QStyledItemDelegate(parent), kind_(kindIndex) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        // The model's background is painted first, so the school line's tint shows under its bars.
        p->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
        const double share = index.data(kBarShareRole).toDouble();
        if (share > 0) {
            // The bar stops 34 px short of the right edge, clear of the right-aligned number, and
            // keeps 5 px above and below.
            QRect bar = option.rect.adjusted(3, 5, -34, -5);
            // Any nonzero share shows at least 2 px. For example, an 88 px column leaves a 51 px
            // bar area, and a share of 0.01 gives 0 px, which is raised to 2.
            bar.setWidth(std::max(2, static_cast<int>(bar.width() * share)));
            p->fillRect(bar, Rgb(kBarColours[kind_]));
        }
        p->setPen(option.palette.color(QPalette::Text));
        p->setFont(option.font);
        p->drawText(option.rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, index.data().toString());
        p->restore();
    }

private:
    int kind_;
};

} // namespace

// The list's lines kept as the analysis gives them (numbers and the pupil's shared name); a line's
// texts are made when the view asks for them, so a school of thousands of pupils costs the lines
// on screen.
class MistakeTableModel final : public QAbstractTableModel {
public:
    // A bold copy of the table's font, used for the school's line.
    MistakeTableModel(const QFont& font, QObject* parent) : QAbstractTableModel(parent), bold_(font)
    {
        bold_.setBold(true);
        headers_ = {u"名前"_s, u"レベル"_s, u"合計"_s, u"多い順"_s};
        // One header per kind after the four fixed ones, so a kind's column is kFirstBarColumn
        // plus its index.
        for (MistakeKind k : kMistakeKinds)
            headers_ << MistakeKindName(k);
    }

    void SetAnalysis(const MistakeAnalysis* analysis)
    {
        beginResetModel();
        analysis_ = analysis;
        // At least 1, so when every count is zero the shares are 0 rather than a division by zero.
        largest_ = std::max(1, analysis->largestCount);
        schoolLargest_ = std::max(1, *std::max_element(analysis->school.counts.begin(), analysis->school.counts.end()));
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // One line more than the pupils, for the school. There are no lines at all before the
        // first analysis.
        return parent.isValid() || !analysis_ ? 0 : static_cast<int>(analysis_->rows.size()) + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(headers_.size());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headers_.size())
            return headers_[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    // Enabled only: cells cannot be selected or edited.
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!analysis_ || !index.isValid() || index.row() >= rowCount())
            return {};
        // The school's line first, then the pupils.
        const bool school = index.row() == 0;
        // Pupil lines are shifted by one, because row 0 is the school.
        const MistakeSummaryRow& row = school ? analysis_->school : analysis_->rows[index.row() - 1];
        const int column = index.column();
        // Negative for the first four columns, which have no bar.
        const int kind = column - kFirstBarColumn;
        switch (role) {
        case Qt::DisplayRole:
            switch (column) {
            case 0: return MistakeRowName(row);
            case 1: return MistakeRowLevel(row);
            case 2: return QString::number(row.total);
            case 3: return MistakeRowBreakdown(row);
            default: return QString::number(row.counts[static_cast<size_t>(kind)]);
            }
        case Qt::ToolTipRole:
            return column == 3 ? QVariant(MistakeRowBreakdown(row)) : QVariant();
        case Qt::TextAlignmentRole:
            if (column == 1)
                return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
            return QVariant::fromValue(column == 0 || column == 3 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                  : Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return QBrush(school ? Rgb(0xFFF0C0) : Rgb(0xFFFFFF));
        case Qt::FontRole:
            return school ? QVariant(bold_) : QVariant();
        case kBarShareRole:
            // For example, a pupil with 30 in a column, against a largestCount of 120, gets a bar
            // a quarter of the bar area wide.
            if (kind < 0)
                return {};
            // The school's line counts everyone: its bars are scaled by its own largest count.
            return static_cast<double>(row.counts[static_cast<size_t>(kind)]) / (school ? schoolLargest_ : largest_);
        default:
            return {};
        }
    }

private:
    const MistakeAnalysis* analysis_ = nullptr;
    QStringList headers_;
    QFont bold_;
    int largest_ = 1;
    int schoolLargest_ = 1;
};


FrmMistakes::FrmMistakes(AppState& app, Navigator& navigator, QWidget* parent)
    : QWidget(parent), app_(app), navigator_(navigator)
{
    setObjectName(u"FrmMistakes"_s);
    setWindowTitle(u"ミス分析"_s);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // A seasonColour of 0 falls back to a fixed colour.
    pal.setColor(QPalette::Window, Rgb(app_.seasonColour != 0 ? app_.seasonColour : 0xC0E0E0));
    setPalette(pal);
    resize(kScreenWidth, kScreenHeight);
    BuildControls();
}

FrmMistakes::~FrmMistakes() = default;

void FrmMistakes::BuildControls()
{
    Picture1 = new QWidget(this);
    Picture1->setObjectName(u"Picture1"_s);
    Picture1->setGeometry(0, 0, kScreenWidth, kScreenHeight);

    Label1 = new QLabel(u"ミス分析"_s, Picture1);
    Label1->setObjectName(u"Label1"_s);
    QFont title = MinchoFont(24);
    title.setBold(true);
    Label1->setFont(title);
    Label1->setGeometry(16, 8, 300, 48);

    auto* group = new QButtonGroup(this);
    const QStringList captions = MistakePeriodCaptions();
    for (int i = 0; i < kMistakePeriodCount; ++i) {
        auto* b = new QRadioButton(captions[i], Picture1);
        b->setObjectName(u"OptionPeriod(%1)"_s.arg(i));
        b->setFont(GothicFont(12));
        // The buttons and table take no focus, so the form itself keeps the key focus that Esc
        // needs.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(330 + 110 * i, 16, 104, 32);
        group->addButton(b);
        connect(b, &QRadioButton::clicked, this, [this, i] { OptionPeriod_Click(i); });
        OptionPeriod.push_back(b);
    }
    // Checks the button that matches the starting period.
    OptionPeriod[static_cast<size_t>(period_)]->setChecked(true);

    Command1 = new QPushButton(u"戻る"_s, Picture1);
    Command1->setObjectName(u"Command1"_s);
    Command1->setFont(GothicFont(12));
    Command1->setFocusPolicy(Qt::NoFocus);
    Command1->setGeometry(kScreenWidth - 16 - 120, 10, 120, 40);
    connect(Command1, &QPushButton::clicked, this, &FrmMistakes::Command1_Click);

    TableMistakes = new QTableView(Picture1);
    TableMistakes->setObjectName(u"TableMistakes"_s);
    TableMistakes->setFont(GothicFont(11));
    TableMistakes->setFocusPolicy(Qt::NoFocus);
    TableMistakes->setSelectionMode(QAbstractItemView::NoSelection);
    TableMistakes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableMistakes->verticalHeader()->hide();
    TableMistakes->verticalHeader()->setDefaultSectionSize(28);
    model_ = new MistakeTableModel(TableMistakes->font(), TableMistakes);
    TableMistakes->setModel(model_);
    // 合計 holds seven digits: a school counts over a million mistakes in a few years.
    const int widths[] = {156, 50, 68, 260, 88, 88, 88, 88, 88};
    for (int c = 0; c < static_cast<int>(std::size(widths)); ++c)
        TableMistakes->setColumnWidth(c, widths[c]);
    // Bar delegates cover only the diagnosis columns; the four fixed ones are drawn normally.
    for (int i = 0; i < kMistakeKindCount; ++i)
        TableMistakes->setItemDelegateForColumn(kFirstBarColumn + i, new BarDelegate(i, TableMistakes));
    TableMistakes->setGeometry(16, 62, kScreenWidth - 32, kScreenHeight - 62 - 56);

    LabelStatus = new QLabel(Picture1);
    LabelStatus->setObjectName(u"LabelStatus"_s);
    LabelStatus->setFont(GothicFont(11));
    LabelStatus->setGeometry(16, kScreenHeight - 48, kScreenWidth - 32, 40);
    LabelStatus->setWordWrap(true);
}

void FrmMistakes::FormActivate()
{
    // Recentred on every activation as well as on resize.
    CentreInParent(Picture1);
    setFocus(Qt::ActiveWindowFocusReason);
    ShowAnalysis();
}

void FrmMistakes::OptionPeriod_Click(int index)
{
    // An index outside the periods is ignored.
    if (index < 0 || index >= kMistakePeriodCount)
        return;
    period_ = static_cast<MistakePeriod>(index);
    // Checked here too, so a call that does not come from a click still shows the right button.
    OptionPeriod[static_cast<size_t>(index)]->setChecked(true);
    ShowAnalysis();
}

void FrmMistakes::ShowAnalysis()
{
    // The counts are read on every call; the read error and unread-line count are taken from the
    // log after that read.
    const MistakeCounts& counts = MistakeLogOf(app_).Counts(MistakeLogPath(app_));
    readError_ = MistakeLogOf(app_).ReadError();
    unreadLines_ = MistakeLogOf(app_).UnreadLines();
    analysis_ = AnalyseMistakes(counts, app_.clock->Today(), period_);
    // Points the model at the member analysis_, which each call replaces under a model reset.
    model_->SetAnalysis(&analysis_);

    QStringList status;
    if (!readError_.isEmpty())
        status << readError_;
    status << u"この期間のミス: "_s + QString::number(analysis_.school.total) + u"件"_s;
    if (unreadLines_ > 0)
        status << u"読めなかった行: "_s + QString::number(unreadLines_) + u"行"_s;
    if (const QString failures = MistakeLogFailureText(app_.mistakeLogFailures); !failures.isEmpty())
        status << failures;
    // The parts are joined with a full-width space.
    LabelStatus->setText(status.join(u"　"_s));
}

void FrmMistakes::Command1_Click()
{
    // Stops a second Esc or close from navigating again during the unload.
    if (leaving_)
        return;
    leaving_ = true;
    navigator_.ShowHub();
    navigator_.UnloadMistakeAnalysis();
}

void FrmMistakes::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Command1_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmMistakes::closeEvent(QCloseEvent* event)
{
    // The window's close leads back like "戻る"; the host drops the form itself.
    event->ignore();
    Command1_Click();
}

void FrmMistakes::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CentreInParent(Picture1);
}
