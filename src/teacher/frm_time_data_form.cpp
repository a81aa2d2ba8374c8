/*
 * Shows the level criteria in a grid that the teacher edits through one line edit floating over
 * the current cell, beside two lists of recorded times for the current row's level. CriteriaEditor
 * holds the cells, the current position, the changed-cell marks and the saving; the form only
 * mirrors it. Each key or click goes to the editor first; then ShowCell or ShowCells repaints,
 * PlaceBox moves the box and the help text, and DrawDistribution refills the lists when the level
 * changed. The file and the score spread are read on the first FormActivate only. After that,
 * "更新記録" saves, "元に戻す" reloads, and "戻る", Esc and closing the window offer to save before going
 * back to the hub.
 */
#include "teacher/frm_time_data_form.h"

#include "platform/shell.h"
#include "results/criteria_table.h"
#include "startup/app_state.h"
#include "teacher/teacher_controls_gui.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTableWidget>

using namespace teacher_gui;

namespace {

constexpr int kPanelWidth = 15360;
constexpr int kPanelHeight = 11520;
// Background of the cells the editor reports as Marked; unmarked cells get the default brush back.
const QColor kChangedCell(255, 255, 0);

} // namespace

FrmTimeData::FrmTimeData(AppState& app, Navigator& navigator, QWidget* parent)
    : QWidget(parent), app_(app), navigator_(navigator)
{
    setObjectName(QStringLiteral("FrmTimeData"));
    setWindowTitle(QStringLiteral("合格タイムデータ変更"));
    SetBackground(this, 0x808080);
    resize(kScreenWidth, kScreenHeight);
    BuildControls();
}

FrmTimeData::~FrmTimeData() = default;

void FrmTimeData::BuildControls()
{
    Picture1 = MakePanel(this, QStringLiteral("Picture1"), 0xE0F0E0);
    Place(Picture1, 0, 0, kPanelWidth, kPanelHeight);

    Label5 = MakeLabel(Picture1, QStringLiteral("Label5"), QStringLiteral("成績の基準となるデータを変更できます"), 14);
    Place(Label5, 120, 90, 9000, 480);

    // Table row r-1 shows editor row r, and column 0 holds the level; the table itself never
    // edits, selects or takes focus, because all typing goes through Gridinputtext.
    MSFlexGrid1 = new QTableWidget(0, CriteriaEditor::kColumns, Picture1);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFont(GothicFont(10));
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    MSFlexGrid1->setFocusPolicy(Qt::NoFocus);
    // Tab leaves the box for the buttons rather than walking the cells.
    MSFlexGrid1->setTabKeyNavigation(false);
    QStringList headings;
    for (int c = 0; c < CriteriaEditor::kColumns; ++c)
        headings << CriteriaEditor::Heading(c);
    MSFlexGrid1->setHorizontalHeaderLabels(headings);
    Place(MSFlexGrid1, 120, 660, 9600, 8280);
    MSFlexGrid1->horizontalHeader()->setFont(GothicFont(8));
    // The level is narrow; the named columns share the rest. The spare columns are not shown.
    const int narrow = 36;
    // Column 0 gets the narrow width and columns 1..kLastShownColumn split what is left after 24
    // and the narrow width; e.g. a 640-wide grid with kLastShownColumn 7 gives (640 - 24 - 36) / 7
    // = 82 each.
    const int width = (MSFlexGrid1->width() - 24 - narrow) / CriteriaEditor::kLastShownColumn;
    for (int c = 0; c < CriteriaEditor::kColumns; ++c) {
        MSFlexGrid1->setColumnWidth(c, c >= 1 ? width : narrow);
        MSFlexGrid1->setColumnHidden(c, c > CriteriaEditor::kLastShownColumn);
    }
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(20);
    // cellClicked reports 0-based rows; the +1 turns them into the editor's 1-based rows.
    connect(MSFlexGrid1, &QTableWidget::cellClicked, this,
            [this](int row, int column) { MSFlexGrid1_Click(row + 1, column); });
    // The box scrolls with the grid.
    const auto follow = [this] {
        // With no data rows there is no cell to follow, and PlaceBox has already hidden the box.
        if (editor_.DataRows() >= 1)
            Gridinputtext->setGeometry(
                MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(editor_.Row() - 1, editor_.Column())));
    };
    connect(MSFlexGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(MSFlexGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);

    // Parented to the viewport, so the visualRect of a cell, which is in viewport coordinates, can
    // be used as the box geometry as it is.
    Gridinputtext = new QLineEdit(MSFlexGrid1->viewport());
    Gridinputtext->setObjectName(QStringLiteral("Gridinputtext"));
    Gridinputtext->setFont(GothicFont(10));
    Gridinputtext->setFrame(false);
    // The cell being edited stands out from the grid, not only by a caret.
    Gridinputtext->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid rgb(0, 0, 192); background: rgb(224, 240, 255); }"));
    // Keys typed in the box pass through eventFilter first, so the arrows move between cells
    // instead of moving the caret.
    Gridinputtext->installEventFilter(this);
    // textEdited fires only for the teacher's typing, not for setText, so putting a cell's text
    // into the box does not count as a change.
    connect(Gridinputtext, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.BoxTextChanged(text);
        ShowCell(editor_.Row(), editor_.Column());
    });

    Label6 = MakeLabel(Picture1, QStringLiteral("Label6"), QStringLiteral("列の説明"), 11);
    Place(Label6, 120, 9000, 1500, 360);
    Label3 = MakeLabel(Picture1, QStringLiteral("Label3"), QString(), 11, Qt::AlignLeft | Qt::AlignTop);
    Label3->setWordWrap(true);
    Place(Label3, 1680, 9000, 8040, 1080);
    Label1 = MakeLabel(Picture1, QStringLiteral("Label1"), QStringLiteral("スペース：セルクリア　　Shift + ↓：セルコピー"), 11);
    Place(Label1, 120, 10140, 9600, 360);

    Picture3 = MakePanel(Picture1, QStringLiteral("Picture3"), 0xFFFFE0);
    Place(Picture3, 9900, 660, 5340, 8280);
    Label7 = MakeLabel(Picture3, QStringLiteral("Label7"), QStringLiteral("現在までの成績度数分布"), 11, Qt::AlignCenter);
    Place(Label7, 60, 60, 5220, 360);
    Label9 = MakeLabel(Picture3, QStringLiteral("Label9"), QStringLiteral("全成績"), 10, Qt::AlignCenter);
    Place(Label9, 60, 450, 2580, 300);
    Label10 = MakeLabel(Picture3, QStringLiteral("Label10"), QStringLiteral("最高タイム"), 10, Qt::AlignCenter);
    Place(Label10, 2700, 450, 2580, 300);
    List3 = new QListWidget(Picture3);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setFont(GothicFont(8));
    List3->setFocusPolicy(Qt::NoFocus);
    Place(List3, 60, 780, 2580, 7420);
    List4 = new QListWidget(Picture3);
    List4->setObjectName(QStringLiteral("List4"));
    List4->setFont(GothicFont(8));
    List4->setFocusPolicy(Qt::NoFocus);
    Place(List4, 2700, 780, 2580, 7420);

    Command3 = MakeButton(Picture1, QStringLiteral("Command3"), QStringLiteral("更新記録"), 12);
    Place(Command3, 9900, 9300, 1680, 720);
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    Command2 = MakeButton(Picture1, QStringLiteral("Command2"), QStringLiteral("元に戻す"), 12);
    Place(Command2, 11700, 9300, 1680, 720);
    connect(Command2, &QPushButton::clicked, this, &FrmTimeData::Command2_Click);
    Command4 = MakeButton(Picture1, QStringLiteral("Command4"), QStringLiteral("戻る"), 12);
    Place(Command4, 13500, 9300, 1680, 720);
    connect(Command4, &QPushButton::clicked, this, &FrmTimeData::Command4_Click);
    // The buttons are filtered too, so that Esc leaves from them as well.
    for (QPushButton* b : {Command3, Command2, Command4})
        b->installEventFilter(this);
    setTabOrder(Gridinputtext, Command3);
    setTabOrder(Command3, Command2);
    setTabOrder(Command2, Command4);

    // The "please wait" panel, hidden until a save runs or the form is leaving.
    Picture6 = MakePanel(this, QStringLiteral("Picture6"), 0xFFFFFF);
    Place(Picture6, 0, 0, 5400, 1200);
    Label8 = MakeLabel(Picture6, QStringLiteral("Label8"), QStringLiteral("Just a moment,please."), 14, Qt::AlignCenter);
    Place(Label8, 120, 300, 5160, 600);
    Picture6->hide();
}

void FrmTimeData::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Both panels stay centred whatever size the form takes.
    CentreInParent(Picture1);
    CentreInParent(Picture6);
}

void FrmTimeData::FormActivate()
{
    // Read when the editor is shown, never again on a return from a message box or another
    // window: that would throw the teacher's edits away.
    if (loaded_)
        return;
    // Set before the load, so a message box raised by a failed read cannot bring a second load
    // when it closes and the form is activated again.
    loaded_ = true;
    LoadGrid(false);
    // Starts at row 1, column 1, the first named column; column 0, the level, is never the current
    // column (clicks clamp to 1 as well).
    editor_.MoveTo(1, 1);
    // The score file is read once per showing; keys and clicks only pick the level to show.
    const Status read = distribution_.BuildFromFile(app_);
    PlaceBox();
    Gridinputtext->setText(editor_.Cell(editor_.Row(), editor_.Column()));
    Gridinputtext->setFocus();
    // drawnLevel_ is still -1 here, so the first draw always fills the lists.
    DrawDistribution();
    if (!read.ok())
        Say(read.error());
}

void FrmTimeData::LoadGrid(bool revert)
{
    const QString path = CriteriaEditor::FilePath(app_);
    // The grid and the save button follow the editor even when the read fails, so the screen never
    // shows data that the editor does not hold.
    const Status loaded = revert ? editor_.Revert(path) : editor_.Load(path);
    ShowCells();
    Command3->setEnabled(editor_.Loaded());
    if (!loaded.ok())
        Say(loaded.error());
}

void FrmTimeData::ShowCells()
{
    // Rows beyond the new count are dropped; new rows get their items the first time ShowCell
    // reaches them.
    MSFlexGrid1->setRowCount(editor_.DataRows());
    for (int r = 1; r <= editor_.DataRows(); ++r)
        for (int c = 0; c < CriteriaEditor::kColumns; ++c)
            ShowCell(r, c);
}

void FrmTimeData::ShowCell(int row, int column)
{
    // row is the editor's 1-based row; the item is created on its first showing.
    QTableWidgetItem* item = MSFlexGrid1->item(row - 1, column);
    if (!item) {
        item = new QTableWidgetItem;
        MSFlexGrid1->setItem(row - 1, column, item);
    }
    item->setText(editor_.Cell(row, column));
    // The default brush clears a mark left from before a save or a revert.
    item->setBackground(editor_.Marked(row, column) ? QBrush(kChangedCell) : QBrush());
}

void FrmTimeData::PlaceBox()
{
    // With no data rows the box is hidden, but the help for the current column is still shown.
    if (editor_.DataRows() < 1) {
        Gridinputtext->hide();
        Label3->setText(CriteriaEditor::ColumnHelp(editor_.Column()));
        return;
    }
    const QModelIndex index = MSFlexGrid1->model()->index(editor_.Row() - 1, editor_.Column());
    // Scrolling first makes the cell's visualRect lie inside the viewport; later scrolling is
    // handled by the follow lambda.
    MSFlexGrid1->scrollTo(index);
    Gridinputtext->setGeometry(MSFlexGrid1->visualRect(index));
    Gridinputtext->show();
    Gridinputtext->raise();
    Gridinputtext->setFocus();
    // The caret goes to the end without a selection, so typing adds to the cell's text rather than
    // replacing it.
    Gridinputtext->end(false);
    Label3->setText(CriteriaEditor::ColumnHelp(editor_.Column()));
}

void FrmTimeData::DrawDistribution()
{
    // The current row number is taken as the level.
    const int level = editor_.Row();
    // Moving left or right stays on the same level, so the lists are not rebuilt.
    if (level == drawnLevel_)
        return;
    drawnLevel_ = level;
    List3->clear();
    List3->addItems(distribution_.AllLines(level));
    List4->clear();
    List4->addItems(distribution_.BestLines(level));
}

void FrmTimeData::MSFlexGrid1_Click(int row, int column)
{
    // A click on the level column puts the box on the first named column of that row.
    editor_.MoveTo(row, std::max(column, 1));
    Gridinputtext->setText(editor_.Cell(editor_.Row(), editor_.Column()));
    PlaceBox();
    DrawDistribution();
}

bool FrmTimeData::GridKey(QKeyEvent* key)
{
    using Key = CriteriaEditor::Key;
    // A space is caught as a key, as a half-width character or as a full-width character from an
    // input method; returning true keeps it out of the box.
    if (key->key() == Qt::Key_Space || key->text() == QStringLiteral(" ") || key->text() == QStringLiteral("　")) {
        // A blank clears the cell rather than entering it.
        Gridinputtext->clear();
        editor_.BoxTextChanged(QString());
        ShowCell(editor_.Row(), editor_.Column());
        return true;
    }
    // Any other key returns false and reaches the line edit as ordinary typing.
    Key k;
    switch (key->key()) {
    case Qt::Key_Up: k = Key::Up; break;
    case Qt::Key_Down: k = key->modifiers() & Qt::ShiftModifier ? Key::ShiftDown : Key::Down; break;
    case Qt::Key_Left: k = Key::Left; break;
    case Qt::Key_Right: k = Key::Right; break;
    default: return false;
    }
    // The box's text goes to the editor with the key; for Shift+Down (the cell copy), every row
    // from the starting row to SelectionEnd is repainted, since more than one cell may change.
    const int first = editor_.Row();
    editor_.KeyDown(k, Gridinputtext->text());
    if (k == Key::ShiftDown) {
        for (int r = first; r <= editor_.SelectionEnd(); ++r)
            ShowCell(r, editor_.Column());
    }
    Gridinputtext->setText(editor_.Cell(editor_.Row(), editor_.Column()));
    PlaceBox();
    DrawDistribution();
    return true;
}

bool FrmTimeData::eventFilter(QObject* watched, QEvent* event)
{
    // Esc on the box or on any button means "戻る"; other keys are handled as grid keys only when
    // they come from the box.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            Command4_Click();
            return true;
        }
        if (watched == Gridinputtext)
            return GridKey(key);
    }
    return QWidget::eventFilter(watched, event);
}

bool FrmTimeData::Command3_Click()
{
    if (!editor_.Loaded())
        return false;
    // repaint draws the panel at once, because the save that follows blocks the event loop.
    Picture6->raise();
    Picture6->show();
    Picture6->repaint();
    const QString path = CriteriaEditor::FilePath(app_);
    CriteriaEditor::SaveResult saved = editor_.Save(path, false);
    // When the file changed on disk, the panel is hidden while the teacher is asked; without a
    // shell, or on No, nothing is written, the edits stay and false is returned, and on Yes the
    // save runs again with true.
    if (saved.outcome == CriteriaEditor::SaveOutcome::ChangedOnDisk) {
        Picture6->hide();
        if (!app_.shell || !app_.shell->AskYesNo(QStringLiteral("注意"), saved.message))
            return false;
        Picture6->show();
        Picture6->repaint();
        saved = editor_.Save(path, true);
    }
    Picture6->hide();
    if (saved.outcome != CriteriaEditor::SaveOutcome::Saved) {
        Say(saved.message);
        return false;
    }
    // Repaints every cell, so each cell's mark shows as the editor reports it after the save.
    ShowCells();
    Gridinputtext->setText(editor_.Cell(editor_.Row(), editor_.Column()));
    PlaceBox();
    // A failed reread of the level criteria is only reported; the file has been written, so the
    // method still returns true.
    if (const Status reread = LoadLevelCriteria(app_); !reread.ok())
        Say(reread.error());
    return true;
}

void FrmTimeData::Command2_Click()
{
    LoadGrid(true);
    // The current position is applied again to the rows just reloaded.
    editor_.MoveTo(editor_.Row(), editor_.Column());
    Gridinputtext->setText(editor_.Cell(editor_.Row(), editor_.Column()));
    PlaceBox();
    // Forces the lists to refill even though the level has not changed.
    drawnLevel_ = -1;
    DrawDistribution();
}

void FrmTimeData::Command4_Click()
{
    // Once leaving has begun, further calls from Esc or from closing the window do nothing.
    if (leaving_)
        return;
    // Without a shell, or when the teacher answers No, the changes are dropped and the form
    // leaves.
    if (editor_.Changed() && app_.shell &&
        app_.shell->AskYesNo(QStringLiteral("注意"), QStringLiteral("データが変更されています。記録しますか？"),
                             SafeAnswer::Yes)) {
        // A save that did not happen keeps the teacher here with the edits.
        if (!Command3_Click())
            return;
    }
    leaving_ = true;
    Picture6->raise();
    Picture6->show();
    // The hub is shown before this form is unloaded.
    navigator_.ShowHub();
    navigator_.UnloadCriteriaEditor();
}

void FrmTimeData::Say(const QString& text)
{
    // Without a shell the message is not shown.
    if (app_.shell)
        app_.shell->ShowMessage(QStringLiteral("注意"), text, MessageIcon::Warning);
}

void FrmTimeData::closeEvent(QCloseEvent* event)
{
    // Closing the window is "戻る": back to the pupil's page, never out of the program.
    event->ignore();
    Command4_Click();
}
