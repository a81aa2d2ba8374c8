/*
 * Shows every score record in a list, opens one record (on a double click or Enter) in an edit
 * panel to change its pupil or time, and rewrites, deletes or exports through RecordsManager and
 * ExportRecordsCsv. Each refresh goes through FillList: it drops the old rows, reads the file, and
 * shows a progress overlay only once the read passes 300 ms. It then hands the manager's shared
 * list to the model and rebuilds the pupil combo. Every rewrite or delete ends in AfterChange,
 * which refills the list and reselects a nearby row. One overlay serves both for progress and for
 * the wait on another PC's lock. ShowLockWait and HideLockWait switch between the two by the
 * label's text, so each call that can wait is followed by HideLockWait.
 */
#include "teacher/frm_data_form.h"

#include "platform/clock.h"
#include "platform/shell.h"
#include "platform/gui/save_file_dialog_gui.h"
#include "startup/app_state.h"
#include "teacher/record_text.h"
#include "teacher/export_target.h"
#include "teacher/records_export.h"
#include "teacher/records_list_model.h"
#include "teacher/teacher_controls_gui.h"
#include "teacher/uniform_list_widget.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <memory>

using namespace teacher_gui;

namespace {

constexpr int kPanelWidth = 15360;
constexpr int kPanelHeight = 11520;
// The list appears at once below this; a longer fill shows its progress.
constexpr qint64 kProgressAfterMs = 300;
const QString kLockWaitNotice = QStringLiteral("ほかのパソコンが記録中です…");

} // namespace

FrmData::FrmData(AppState& app, Navigator& navigator, QWidget* parent)
    : QWidget(parent), app_(app), navigator_(navigator), manager_(app)
{
    setObjectName(QStringLiteral("FrmData"));
    setWindowTitle(QStringLiteral("データ変更"));
    SetBackground(this, 0x808080);
    resize(kScreenWidth, kScreenHeight);
    BuildControls();
    // The manager calls this while it waits for another PC, so the overlay shows the wait notice
    // during any of its operations that take the lock.
    manager_.SetLockWaiting([this](int) { ShowLockWait(); });
}

FrmData::~FrmData() = default;

void FrmData::BuildControls()
{
    Picture2 = MakePanel(this, QStringLiteral("Picture2"), 0xC0E0FF);
    Place(Picture2, 0, 0, kPanelWidth, kPanelHeight);

    Label5 = MakeLabel(Picture2, QStringLiteral("Label5"), QStringLiteral("ダブルクリックすると変更、消去できます"), 12);
    Place(Label5, 240, 120, 7200, 420);
    Label3 = MakeLabel(Picture2, QStringLiteral("Label3"), QString(), 12);
    Place(Label3, 7680, 120, 3600, 420);

    // Lines of one height, placed by their row: the list of millions of records costs what is shown.
    List1 = new UniformListView(Picture2);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(GothicFont(11));
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The model is parented to the view, so Qt deletes it together with the list.
    listModel_ = new RecordsListModel(List1);
    List1->setModel(listModel_);
    Place(List1, 240, 600, 10200, 10680);
    // A single click only closes the edit panel, so an open panel never stands beside a different
    // selected row.
    connect(List1, &QAbstractItemView::clicked, this, [this] { List1_Click(); });
    // A double click opens a line, and so does Enter: the whole screen works from the keyboard.
    connect(List1, &QAbstractItemView::activated, this, [this](const QModelIndex& i) { List1_DblClick(i.row()); });

    Picture3 = MakePanel(Picture2, QStringLiteral("Picture3"), 0xFFFFC0);
    Place(Picture3, 10680, 600, 4440, 6000);
    Label1 = MakeLabel(Picture3, QStringLiteral("Label1"), QString(), 14);
    Place(Label1, 120, 120, 4200, 420);
    // Slot 3 has no label: the loop below skips it, so Label2[3] stays null and its zero place is
    // never read.
    const std::array<std::array<int, 4>, 5> label2Places{{{3600, 3120, 600, 420},   // "秒"
                                                           {120, 600, 4200, 420},    // level
                                                           {120, 1080, 4200, 420},   // date
                                                           {0, 0, 0, 0},
                                                           {120, 1560, 4200, 420}}}; // grade
    for (int i : {0, 1, 2, 4}) {
        Label2[size_t(i)] = MakeLabel(Picture3, Indexed("Label2", i), i == 0 ? QStringLiteral("秒") : QString(), 12);
        const auto& p = label2Places[size_t(i)];
        Place(Label2[size_t(i)], p[0], p[1], p[2], p[3]);
    }
    Combo1 = new QComboBox(Picture3);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(GothicFont(12));
    Combo1->setEditable(false);
    Place(Combo1, 120, 2160, 4200, 480);
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    Text1 = new QLineEdit(Picture3);
    Text1->setObjectName(QStringLiteral("Text1(1)"));
    Text1->setFont(GothicFont(14));
    Text1->setAlignment(Qt::AlignRight);
    Place(Text1, 1200, 3060, 2280, 540);
    connect(Text1, &QLineEdit::returnPressed, this, &FrmData::Command2_Click);
    VScroll1 = new QScrollBar(Qt::Vertical, Picture3);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // This range matches the clamp in ShowOpenRecord; times above 99999 reach Text1 unclamped.
    VScroll1->setRange(0, 99999);
    VScroll1->setInvertedAppearance(true);   // up raises the time
    Place(VScroll1, 840, 2880, 300, 900);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });

    Command2 = MakeButton(Picture3, QStringLiteral("Command2"), QStringLiteral("変更して記録"));
    Place(Command2, 120, 4200, 2040, 600);
    connect(Command2, &QPushButton::clicked, this, &FrmData::Command2_Click);
    Command3 = MakeButton(Picture3, QStringLiteral("Command3"), QStringLiteral("消去"));
    Place(Command3, 2280, 4200, 2040, 600);
    connect(Command3, &QPushButton::clicked, this, &FrmData::Command3_Click);

    Command5 = MakeButton(Picture2, QStringLiteral("Command5"), QStringLiteral("CSV出力"), 12);
    Place(Command5, 10680, 9480, 2040, 720);
    connect(Command5, &QPushButton::clicked, this, &FrmData::Command5_Click);
    Command4 = MakeButton(Picture2, QStringLiteral("Command4"), QStringLiteral("戻る"), 12);
    Place(Command4, 12960, 9480, 2040, 720);
    connect(Command4, &QPushButton::clicked, this, &FrmData::Command4_Click);

    Picture6 = MakePanel(this, QStringLiteral("Picture6"), 0xFFFFFF);
    Place(Picture6, 0, 0, 5400, 1800);
    Label8 = MakeLabel(Picture6, QStringLiteral("Label8"), QStringLiteral("Just a moment,please."), 14, Qt::AlignCenter);
    Place(Label8, 120, 180, 5160, 600);
    ProgressBar1 = new QProgressBar(Picture6);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Place(ProgressBar1, 240, 1020, 4920, 420);
    // The overlay stays hidden until a fill runs long or a lock wait begins.
    Picture6->hide();

    // The form starts with the edit panel hidden and both of its buttons disabled; only
    // ShowOpenRecord enables them.
    HideEditPanel();
}

void FrmData::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CentreInParent(Picture2);
    CentreInParent(Picture6);
}

void FrmData::FormActivate()
{
    // The list is read when the form loads; a return from a message box must not lose the place.
    if (loaded_)
        return;
    // Set before FillList, so an activation that comes back while FillList's message box is open
    // does not fill the list a second time.
    loaded_ = true;
    FillList();
    List1->setFocus();
    // SelectRow ignores this on an empty list.
    SelectRow(0);
}

void FrmData::FillList()
{
    // The old rows are let go before the new ones are read.
    listModel_->SetList(nullptr);
    QElapsedTimer clock;
    clock.start();
    const Status filled = manager_.Fill([&](qint64 done, qint64 total) {
        if (clock.elapsed() < kProgressAfterMs || total <= 0)
            return;
        if (!Picture6->isVisible()) {
            Picture6->raise();
            Picture6->show();
        }
        ProgressBar1->setRange(0, 1000);
        // Scales progress to tenths of a percent. For example, 3,000 of 12,000 records gives 250
        // of 1000. Nothing is shown before 300 ms, or when the total is zero or unknown.
        ProgressBar1->setValue(int(done * 1000 / total));
        // Painted now, without letting input in while the list is half built.
        Picture6->repaint();
    });
    // Hidden whether the fill succeeded or not, and the wait notice is cleared as well, so the
    // overlay never outlives the fill.
    Picture6->hide();
    HideLockWait();
    // The model takes the manager's list even after a failed fill, so what the manager holds is
    // what is shown.
    listModel_->SetList(manager_.SharedList());
    Label3->setText(manager_.List().countText);
    // Rebuilt on every fill, which also removes any pupil that ShowOpenRecord inserted without a
    // roster line. Each item's data is the pupil number that findData looks up.
    Combo1->clear();
    for (const PupilChoice& p : manager_.Pupils())
        Combo1->addItem(p.text, p.number);
    HideEditPanel();
    // A fill error takes precedence; the roster message is shown only when the fill succeeded.
    if (!filled.ok())
        Say(filled.error());
    else if (!manager_.RosterMessage().isEmpty())
        Say(manager_.RosterMessage());
}

void FrmData::SelectRow(int row)
{
    // Negative rows, rows past the end and any row in an empty list are ignored.
    if (row < 0 || row >= listModel_->rowCount())
        return;
    const QModelIndex index = listModel_->index(row);
    List1->setCurrentIndex(index);
    List1->scrollTo(index);
}

void FrmData::List1_Click()
{
    HideEditPanel();
}

void FrmData::HideEditPanel()
{
    Picture3->hide();
    Command2->setEnabled(false);
    Command3->setEnabled(false);
}

void FrmData::List1_DblClick(int row)
{
    const Status opened = manager_.Open(row);
    HideLockWait();
    if (!opened.ok()) {
        Say(opened.error());
        // After a wait for another PC the list is still right; reading it again would only wait again.
        if (manager_.LastWaitTimedOut())
            return;
        FillList();
        // RowAfterChange is given the old row and the new count, so the selection stays near the
        // row the teacher was on.
        SelectRow(RowAfterChange(row, listModel_->rowCount()));
        return;
    }
    ShowOpenRecord();
}

void FrmData::ShowOpenRecord()
{
    const ScoreRecord& r = manager_.OpenRecord();
    Label1->setText(QStringLiteral("レコード番号 %1").arg(manager_.OpenRecordNumber()));
    Label2[1]->setText(QString::number(r.level) + QStringLiteral("ﾚﾍﾞﾙ"));
    Label2[2]->setText(RecordDateText(r.playDate));
    Label2[4]->setText(manager_.GradeOf(r.pupilNumber));
    // The record's pupil is offered even without a roster line, so the record can stay as it is.
    int at = Combo1->findData(int(r.pupilNumber));
    if (at < 0) {
        // The record's own pupil goes at the top, with its number as the data, so HasUnsavedEdit
        // sees no change until another pupil is picked.
        Combo1->insertItem(0, PupilChoiceText(r.pupilNumber, manager_.NameOf(r.pupilNumber)), int(r.pupilNumber));
        at = 0;
    }
    Combo1->setCurrentIndex(at);
    {
        // With signals blocked, VScroll1_Change cannot copy the clamped value into Text1. For
        // example, a time of 123456 moves the bar to 99999, while the text below still shows
        // 123456.
        const QSignalBlocker quiet(VScroll1);
        VScroll1->setValue(std::clamp(r.seconds, 0, 99999));
    }
    Text1->setText(QString::number(r.seconds));
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    Picture3->raise();
    Picture3->show();
    // Focus and select-all let a newly typed time replace the old one at once.
    Text1->setFocus();
    Text1->selectAll();
}

void FrmData::Combo1_Click()
{
    // The grade follows the chosen pupil before anything is written.
    Label2[4]->setText(manager_.GradeOf(Combo1->currentData().toInt()));
}

void FrmData::VScroll1_Change()
{
    // Moving the bar overwrites whatever was typed.
    Text1->setText(QString::number(VScroll1->value()));
}

void FrmData::Command2_Click()
{
    // Enter in Text1 also lands here, so this guard also covers Enter pressed when no record is
    // open.
    if (!manager_.HasOpenRecord())
        return;
    // The row is taken before Rewrite, because after the change the manager may no longer hold an
    // open record.
    const int row = manager_.OpenRow();
    // An empty combo passes pupil 0, which Rewrite judges along with the typed text.
    const int pupil = Combo1->currentIndex() >= 0 ? Combo1->currentData().toInt() : 0;
    const RecordChange change = manager_.Rewrite(pupil, Text1->text());
    HideLockWait();
    AfterChange(change, row);
}

void FrmData::Command3_Click()
{
    if (!manager_.HasOpenRecord())
        return;
    // Without a shell the delete goes ahead without asking; Cancel leaves everything as it was.
    if (app_.shell && !app_.shell->AskOkCancel(QStringLiteral("注意"), QStringLiteral("本当に消去しますか")))
        return;
    const int row = manager_.OpenRow();
    const RecordChange change = manager_.Delete();
    HideLockWait();
    AfterChange(change, row);
}

void FrmData::AfterChange(const RecordChange& change, int row)
{
    // A value refused before anything was written leaves the record open to be corrected.
    if (!change.done() && manager_.HasOpenRecord()) {
        Say(change.message);
        Text1->setFocus();
        return;
    }
    // A change that was written may still carry a notice, which is shown before the list is read
    // again.
    if (!change.message.isEmpty())
        Say(change.message);
    FillList();
    SelectRow(RowAfterChange(row, listModel_->rowCount()));
    List1->setFocus();
}

void FrmData::Command4_Click()
{
    // Stops a second Esc or close event from navigating again while the form is being unloaded.
    if (leaving_)
        return;
    // A typed change is not thrown away by a stray Esc or click: asked as the criteria editor asks.
    if (HasUnsavedEdit() && app_.shell &&
        app_.shell->AskYesNo(QStringLiteral("注意"), QStringLiteral("データが変更されています。記録しますか？"))) {
        const int row = manager_.OpenRow();
        const RecordChange change = manager_.Rewrite(Combo1->currentData().toInt(), Text1->text());
        HideLockWait();
        // A change that was not written keeps the teacher here, with the edit and the reason.
        if (!change.done()) {
            AfterChange(change, row);
            return;
        }
        if (!change.message.isEmpty())
            Say(change.message);
    }
    // Set before navigating, so any close that reaches the form during ShowHub or the unload
    // returns at once.
    leaving_ = true;
    navigator_.ShowHub();
    navigator_.UnloadRecordsManager();
}

void FrmData::Command5_Click()
{
    // The suggested name comes from today's date.
    const QString path = ChooseExportPath(DefaultExportPath(app_.clock->Today()));
    if (path.isEmpty())
        return;
    // The installation's own files are refused before any question about overwriting them.
    if (const Status target = CheckExportTarget(app_, path); !target.ok()) {
        Say(target.error());
        return;
    }
    // Without a shell, an existing file is overwritten without asking.
    if (QFileInfo::exists(path) && app_.shell &&
        !app_.shell->AskYesNo(QStringLiteral("CSV出力"), QStringLiteral("%1\nはもうあります。上書きしますか？").arg(path)))
        return;
    // The export can also wait for another PC's lock, so it shares the same wait notice.
    const auto done = ExportRecordsCsv(app_, path, [this](int) { ShowLockWait(); });
    HideLockWait();
    if (!done.ok()) {
        Say(done.error());
        return;
    }
    QString text = QStringLiteral("%1 件の記録を\n%2\nに書き出しました。").arg(done.value().records).arg(path);
    // The export's warning, if any, goes on its own line under the count and path.
    if (!done.value().warning.isEmpty())
        text += u'\n' + done.value().warning;
    if (app_.shell)
        app_.shell->ShowMessage(QStringLiteral("CSV出力"), text, MessageIcon::Information);
}

QString FrmData::ChooseExportPath(const QString& suggested)
{
    // When a chooser has been set, it answers in place of the save dialog.
    if (chooseExportPath_)
        return chooseExportPath_(suggested);
    std::unique_ptr<QFileDialog> dialog(
        MakeSaveFileDialog(this, QStringLiteral("CSV出力"), suggested, QStringLiteral("CSV ファイル (*.csv)")));
    // Overwriting is asked below, after the installation's own files have been refused.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    // A cancelled dialog, or one with no file, gives an empty path, which Command5_Click treats as
    // cancel.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

void FrmData::ShowLockWait()
{
    // Said while the wait lasts and painted at once; input waits, so no second click starts another
    // operation in the middle of this one.
    if (Label8->text() != kLockWaitNotice) {
        Label8->setText(kLockWaitNotice);
        ProgressBar1->hide();
        Picture6->raise();
        Picture6->show();
    }
    // This runs on every call, even when the notice is already up, so repeated callbacks during a
    // long wait keep the window painted.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void FrmData::HideLockWait()
{
    // The label's text is the only sign of wait mode. With the normal text the overlay is left
    // alone, so a fill's progress is not hidden. Otherwise the overlay is hidden and put back in
    // its progress form for the next fill.
    if (Label8->text() != kLockWaitNotice)
        return;
    Picture6->hide();
    ProgressBar1->show();
    Label8->setText(QStringLiteral("Just a moment,please."));
}

bool FrmData::HasUnsavedEdit() const
{
    // Nothing counts as unsaved unless a record is open and its panel is showing.
    if (!manager_.HasOpenRecord() || !Picture3->isVisible())
        return false;
    const ScoreRecord& r = manager_.OpenRecord();
    // An empty combo counts as the record's own pupil, so it is not taken as a change.
    const int pupil = Combo1->currentIndex() >= 0 ? Combo1->currentData().toInt() : int(r.pupilNumber);
    // The trimmed text is compared with the number's text. For example, " 120 " matches 120, but
    // "0120" counts as a change.
    return Text1->text().trimmed() != QString::number(r.seconds) || pupil != r.pupilNumber;
}

void FrmData::Say(const QString& text)
{
    // Without a shell, messages are dropped.
    if (app_.shell)
        app_.shell->ShowMessage(QStringLiteral("注意"), text, MessageIcon::Warning);
}

void FrmData::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc acts as 戻る, including the question about an unsaved edit.
        Command4_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FrmData::closeEvent(QCloseEvent* event)
{
    // Closing the window leads back to the pupil's page like "戻る", never out of the program.
    event->ignore();
    Command4_Click();
}
