/*
 * The name-selection screen. It builds its controls once and then, on load, seeds the random
 * source, takes the process-wide single-instance guard and fills the name list. Each later
 * activation resets the grade filter and display mode and rebuilds the list. 名簿表示 is the one path
 * that refills the visible List1, the hidden List2 and List3, and pupilNumbers_. Row 0 of List1 is
 * never a pupil; row i stands for pupilNumbers_[i - 1]. Choosing a row puts the pupil number into
 * the hidden Label2 and a caption into Label1, and Command14_Click confirms from those two labels
 * before moving on to the hub, with Picture5 covering the screen meanwhile.
 */
#include "selection/namesel_form.h"

#include "media/page_viewer_widget.h"
#include "results/data_reach.h"
#include "platform/clock.h"
#include "selection/program_menu.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/single_instance.h"
#include "selection/level_list.h"
#include "selection/name_list.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "startup/fatal.h"
#include "startup/gui/screen_gui.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Shown by Form_Load when the instance guard is held by another process, just before the program
// is ended.
const QString kSecondInstanceText = QStringLiteral(
    "このプログラムと同じプログラムがすでに起動され、完全に終了されていません。"
    "同じプログラムを完全に終了させてから実行してください。");

// Paints w's window role in a 0xRRGGBB colour; without autoFillBackground a child widget such as
// Picture5 would not fill its background with the palette colour.
void SetBackground(QWidget* w, std::uint32_t rgb)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Rgb(rgb));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

}  // namespace

// Form_Load runs last, once every control exists; if it stops early for a second copy, loaded_
// stays false and FormActivate does nothing.
namesel::namesel(AppState& app, Navigator& navigator, QWidget* parent)
    : QWidget(parent), app_(app), navigator_(navigator)
{
    setObjectName(QStringLiteral("namesel"));
    setWindowTitle(app_.programTitle);
    BuildControls();
    Form_Load();
}

namesel::~namesel() = default;

void namesel::BuildControls()
{
    resize(kScreenWidth, kScreenHeight);
    Picture12 = new QWidget(this);
    Picture12->setObjectName(QStringLiteral("Picture12"));
    Picture12->setGeometry(0, 0, Tw(15360), Tw(11520));

    Label4 = new QLabel(Picture12);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(Tw(240), Tw(120), Tw(14880), Tw(1200));
    Label4->setAlignment(Qt::AlignCenter);
    // Clicks on the title reach eventFilter, which turns a mouse release into Label4_Click.
    Label4->installEventFilter(this);

    auto* optionFrame = new QWidget(Picture12);
    optionFrame->setGeometry(Tw(240), Tw(1560), Tw(4200), Tw(2400));
    const QStringList captions = {QStringLiteral("回数(今日／今まで）"), QStringLiteral("ポイント（今日／今まで）"),
                                  QStringLiteral("本日（ポイント／回数）"), QStringLiteral("今まで（ポイント／回数）")};
    // The button index is the display mode handed to ::名簿表示; the buttons sit 540 apart, at 120,
    // 660, 1200 and 1740.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(captions[i], optionFrame);
        b->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        b->setFont(GothicFont(12));
        b->setGeometry(0, Tw(120 + 540 * i), Tw(4200), Tw(480));
        // i is captured by value so each button reports its own index, not the loop's final one.
        connect(b, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1.push_back(b);
    }

    Combo1 = new QComboBox(Picture12);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setToolTip(QStringLiteral("表示する学年を選びなさい"));
    Combo1->setFont(GothicFont(14));
    Combo1->setGeometry(Tw(240), Tw(4200), Tw(3000), Tw(480));
    Combo1->addItem(QStringLiteral("全学年"));
    // activated is emitted only on a user's choice, so the setCurrentIndex calls in Form_Load and
    // FormActivate do not start a rebuild of their own.
    connect(Combo1, &QComboBox::activated, this, [this](int) { Combo1_Click(); });

    List1 = new QListWidget(Picture12);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(GothicFont(14));
    List1->setGeometry(Tw(4680), Tw(1560), Tw(6600), Tw(9600));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every line is one line of the same font, so the first line's size serves for all: without
    // this, selecting a line after a rebuild measures (shapes) all 2000 lines.
    List1->setUniformItemSizes(true);
    // currentRowChanged also follows arrow-key moves, so the chosen-name caption keeps up with the
    // keyboard.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int) { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { List1_DblClick(); });

    // The sorted list and the pupil numbers stay hidden; they order and carry what List1 shows.
    List2 = new QListWidget(Picture12);
    List2->setObjectName(QStringLiteral("List2"));
    List2->hide();
    List3 = new QListWidget(Picture12);
    List3->setObjectName(QStringLiteral("List3"));
    List3->hide();

    DataReachLine = new QLabel(Picture12);
    DataReachLine->setObjectName(QStringLiteral("DataReachLine"));
    DataReachLine->setFont(GothicFont(12));
    DataReachLine->setWordWrap(true);
    DataReachLine->setStyleSheet(QStringLiteral("color: #C00000;"));
    DataReachLine->setGeometry(Tw(240), Tw(4920), Tw(4200), Tw(1800));
    DataReachLine->hide();

    Label1 = new QLabel(kChooseNamePrompt, Picture12);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(GothicFont(16));
    Label1->setGeometry(Tw(11520), Tw(1560), Tw(3600), Tw(720));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label2 = new QLabel(Picture12);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();

    Command14 = new QPushButton(QStringLiteral("名前を選んでココをクリック"), Picture12);
    Command14->setObjectName(QStringLiteral("Command14"));
    Command14->setFont(GothicFont(12));
    Command14->setGeometry(Tw(11520), Tw(2400), Tw(3600), Tw(1080));
    connect(Command14, &QPushButton::clicked, this, &namesel::Command14_Click);

    Command7 = new QPushButton(QStringLiteral("ﾌﾟﾟﾛｸﾞﾗﾑメニューへ(0)"), Picture12);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setFont(GothicFont(12));
    Command7->setGeometry(Tw(11520), Tw(10320), Tw(3600), Tw(720));
    connect(Command7, &QPushButton::clicked, this, &namesel::Command7_Click);

    WebBrowser2 = new PageViewer(Picture12);
    WebBrowser2->setObjectName(QStringLiteral("WebBrowser2"));
    WebBrowser2->setGeometry(Tw(11520), Tw(3720), Tw(3600), Tw(6360));

    Picture5 = new QWidget(this);
    Picture5->setObjectName(QStringLiteral("Picture5"));
    Picture5->setGeometry(0, 0, kScreenWidth, kScreenHeight);
    // Picture5 covers the whole form with a waiting line; it is raised during loading and again
    // while Command14_Click moves on to the hub.
    Label19 = new QLabel(QStringLiteral("Just a moment, please."), Picture5);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->setFont(GothicFont(28));
    Label19->setGeometry(0, kScreenHeight / 2 - 40, kScreenWidth, 80);
    Label19->setAlignment(Qt::AlignCenter);

    // Keys typed anywhere on the screen reach the form first, as the form's own key handling needs.
    for (QWidget* w : {static_cast<QWidget*>(List1), static_cast<QWidget*>(Combo1),
                       static_cast<QWidget*>(Command14), static_cast<QWidget*>(Command7),
                       static_cast<QWidget*>(WebBrowser2)})
        w->installEventFilter(this);
    for (QRadioButton* b : Option1)
        b->installEventFilter(this);
    installEventFilter(this);
}

void namesel::Form_Load()
{
    // The order matters: the cover is raised before the slow steps, and the list is filled only
    // once the instance guard has been settled.
    CentreInParent(Picture12);
    WebBrowser2->Navigate(app_.paths.dataFolder + QStringLiteral("PageName.htm"));
    SetBackground(this, app_.seasonColour);
    SetBackground(Picture5, app_.seasonColour);
    Picture5->move(0, 0);
    Picture5->raise();
    // The seed is milliseconds since midnight, e.g. 3600.5 s gives 3600500; without both services
    // the random source is left unseeded.
    if (app_.random && app_.clock)
        app_.random->Seed(static_cast<std::uint64_t>(app_.clock->SecondsSinceMidnight() * 1000.0));

    // The guard belongs to the process, not to this screen, which is unloaded while a pupil is on
    // the hub: a second copy started then must still be refused.
    if (!app_.instanceGuard)
        app_.instanceGuard = std::make_shared<SingleInstanceGuard>(SingleInstanceGuard::LockPathFor(app_.paths.appFolder));
    // HeldElsewhere ends the program and returns before loaded_ is set; Failed shows its notice
    // once and carries on as if the guard were held.
    switch (app_.instanceGuard->Acquire()) {
    case SingleInstanceGuard::Outcome::HeldElsewhere:
        EndProgramWithMessage(app_, QStringLiteral("注意"), kSecondInstanceText);
        return;
    case SingleInstanceGuard::Outcome::Failed:
        ShowNoticeOnce(app_, QStringLiteral("同じプログラムがすでに起動されていないかを確かめられませんでした。\n")
                                 + app_.instanceGuard->ErrorText());
        break;
    case SingleInstanceGuard::Outcome::Acquired:
        break;
    }
    loaded_ = true;

    // 名簿表示 reads the filter from Combo1's current text, so the first filter must be selected
    // before the list is built.
    Combo1->setCurrentIndex(0);
    名簿表示();
    Label4->setText(app_.programTitle);
    Label4->setFont(MinchoFont(48));
    // Row 0 is not a pupil, so List1_Click shows the prompt rather than a name.
    List1->setCurrentRow(0);
    LetEventsRun();
    Picture5->hide();
    // The Down key should move through the names, not through the display-mode buttons.
    List1->setFocus();
}

void namesel::FormActivate()
{
    if (!loaded_)
        return;
    // Command14_Click hid the button when the pupil moved on; coming back must show it again, or
    // the '1' key and the button stay dead.
    Command14->show();
    // The filter is reset before the list is rebuilt, so the list always matches the filter shown.
    Combo1->clear();
    Combo1->addItems(GradeFilters());
    Combo1->setCurrentIndex(0);
    // The shared filter is set to the same first filter the combo now shows.
    app_.gradeFilter = GradeFilters().first();
    displayMode_ = 1;
    // setChecked emits no clicked signal, so Option1_Click is called directly to rebuild the list
    // in mode 1.
    Option1[1]->setChecked(true);
    Option1_Click(1);
    if (navigator_.IsHubLoaded())
        navigator_.UnloadHub();
    Label1->setText(kChooseNamePrompt);
    LetEventsRun();
    Picture5->hide();
    List1->setFocus();
}

// The one place the lists are refilled; every change of mode or filter and every activation passes
// through here.
void namesel::名簿表示()
{
    const NameList list = ::名簿表示(app_, displayMode_, Combo1->currentText());
    // A roster fault is shown once until a load succeeds; the same fault coming back after a good
    // load is shown again.
    if (!list.rosterStatus.ok()) {
        // Said once per fault, not again on every change of mode or filter.
        if (list.rosterStatus.error() != lastRosterError_ && app_.shell)
            app_.shell->ShowMessage(QStringLiteral("注意"), list.rosterStatus.error(), MessageIcon::Warning);
        lastRosterError_ = list.rosterStatus.error();
    } else {
        lastRosterError_.clear();
    }

    DataReachLine->setText(list.dataUnreachable ? DataFolderUnreachableLine() : QString());
    DataReachLine->setVisible(list.dataUnreachable);
    // Signals are blocked while List1 is refilled, because currentRowChanged would otherwise run
    // List1_Click against the previous pupilNumbers_ before the new one is assigned.
    List1->setUpdatesEnabled(false);
    {
        const QSignalBlocker block(List1);
        List1->clear();
        List1->addItems(list.list1);
    }
    List2->clear();
    List2->addItems(list.list2);
    List3->clear();
    List3->addItems(list.list3);
    pupilNumbers_ = list.pupilNumbers;
    List1->setUpdatesEnabled(true);
    // List1_Click is also called directly, since currentRowChanged is not emitted when the row
    // does not actually change.
    List1->setCurrentRow(0);
    List1_Click();
}

void namesel::Option1_Click(int index)
{
    displayMode_ = index;
    名簿表示();
}

void namesel::Combo1_Click()
{
    app_.gradeFilter = Combo1->currentText();
    名簿表示();
    List1->setFocus();
}

// Valid rows are 1..size: with three pupils, row 2 shows pupilNumbers_[1], while row 0, or -1 on
// an empty list, shows the prompt.
void namesel::List1_Click()
{
    const int i = List1->currentRow();
    if (i <= 0 || i > static_cast<int>(pupilNumbers_.size())) {
        Label1->setText(kChooseNamePrompt);
        return;
    }
    Label2->setText(QString::number(pupilNumbers_[static_cast<std::size_t>(i - 1)]));
    Label1->setText(ChosenLabelForClick(List1->item(i)->text()));
}

// A double click always goes on to Command14_Click, which decides from the labels whether a name
// was really chosen.
void namesel::List1_DblClick()
{
    const int i = List1->currentRow();
    if (i <= 0 || i > static_cast<int>(pupilNumbers_.size())) {
        Label1->setText(kChooseNamePrompt);
    } else {
        Label2->setText(QString::number(pupilNumbers_[static_cast<std::size_t>(i - 1)]));
        Label1->setText(ChosenLabelForDoubleClick(List1->item(i)->text()));
    }
    Command14_Click();
}

// ConfirmChosenName judges the two labels; on refusal nothing on the screen changes.
void namesel::Command14_Click()
{
    if (!ConfirmChosenName(app_, Label1->text(), Label2->text()))
        return;
    // Hiding the button also disables the '1' key in Form_Load until FormActivate shows it again.
    Command14->hide();
    Picture5->show();
    Picture5->raise();
    LetEventsRun();
    PrepareLevelList(app_);
    navigator_.ShowHub();
}

void namesel::Command7_Click()
{
    // Leaving was asked for: without the menu, say so and end all the same, or there would be no
    // way out of the program at all.
    const Status started = StartProgramMenu(app_.paths);
    if (!started.ok() && app_.shell)
        app_.shell->ShowMessage(QStringLiteral("注意"), started.error(), MessageIcon::Warning);
    // The flag is set before EndProgram, so a shell that only records the end still leaves it
    // marked.
    app_.programEnded = true;
    if (app_.shell)
        app_.shell->EndProgram(0);
}

void namesel::Label4_Click() { navigator_.ShowVersionBox(this); }

// Each key works only while its button is visible; e.g. '1' after a confirmed name does nothing
// and is passed on.
bool namesel::Form_KeyPress(QChar key)
{
    if (key == u'1' && !Command14->isHidden()) {
        Command14_Click();
        return true;
    }
    if (key == u'0' && !Command7->isHidden()) {
        Command7_Click();
        return true;
    }
    return false;
}

bool namesel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label4 && event->type() == QEvent::MouseButtonRelease) {
        Label4_Click();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys with no single-character text, such as arrows or Shift, fall through to the list's
        // own handling.
        if (text.size() == 1 && Form_KeyPress(text.at(0)))
            return true;
        // Enter and Space confirm only from the list; on the buttons they keep their normal press
        // behaviour.
        if (watched == List1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                                 || key->key() == Qt::Key_Space)) {
            Command14_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The cover and its waiting line follow the new size, e.g. a height of 768 puts the 80-pixel line
// at y = 344.
void namesel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CentreInParent(Picture12);
    Picture5->setGeometry(0, 0, width(), height());
    Label19->setGeometry(0, height() / 2 - 40, width(), 80);
}
