/*
 * Builds the two panels that lie over the hub's column area and wires their buttons.
 * HubTeacherPanel puts a hidden "データ処理" button on the area and a hidden grey frame, Picture7,
 * holding a text box, two tool buttons, the step-file button, "戻る" and a warning label.
 * Command8_Click fills that frame and raises it. HubLevelOverview puts "一覧" on the area and a
 * hidden frame, Picture4, that covers the column area with a list; Command33_Click refills and
 * shows it, and a double click hands a level to the startLevel callback. Both are QObject children
 * of the area, and every size goes through Place in twips.
 */
#include "hub/hub_side_panels_form.h"

#include "hub/hub_columns.h"
#include "hub/hub_data_status.h"
#include "hub/hub_teacher.h"
#include "hub/hub_widgets_gui.h"
#include "platform/shell.h"
#include "startup/app_state.h"
#include "startup/gui/navigator.h"
#include "startup/gui/screen_gui.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The column area the panels lie over, in twips.
constexpr int kAreaLeft = 384;
constexpr int kAreaTop = 1920;
constexpr int kAreaHeight = 6240;

} // namespace

// Every control is built once, hidden. The page decides when the "データ処理" button shows, and
// Command8_Click shows the frame.
HubTeacherPanel::HubTeacherPanel(AppState& app, Navigator& navigator, QWidget* area)
    : QObject(area), app_(app), navigator_(navigator), area_(area)
{
    // Command8 starts hidden; only SetButtonVisible brings it onto the page.
    Command8 = MakeButton(area, QStringLiteral("Command8"), QStringLiteral("データ処理"), 9);
    Place(Command8, 12600, 60, 900, 360);
    Command8->hide();
    connect(Command8, &QPushButton::clicked, this, &HubTeacherPanel::Command8_Click);

    Picture7 = new QFrame(area);
    Picture7->setObjectName(QStringLiteral("Picture7"));
    Picture7->setFrameShape(QFrame::Box);
    SetBackground(Picture7, kHubLightGrey);
    // Picture7 is placed on the area, not on the column frame, so it can lie over any column once
    // raised.
    Place(Picture7, 3840, 2400, 7680, 4200);
    Text2 = new QLineEdit(Picture7);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setFont(GothicFont(11));
    Place(Text2, 240, 240, 7200, 420);
    const QStringList toolCaptions = {QStringLiteral("データ変更"), QStringLiteral("合格タイムデータ変更")};
    // Index 0 is "データ変更" and index 1 is "合格タイムデータ変更". `i` is captured by value, so each button
    // calls Command10_Click with its own index. The buttons sit 720 twips apart, at tops 900 and
    // 1620.
    for (int i = 0; i < 2; ++i) {
        auto* b = MakeButton(Picture7, Indexed("Command10", i), toolCaptions[i], 11);
        Place(b, 240, 900 + 720 * i, 3600, 600);
        connect(b, &QPushButton::clicked, this, [this, i] { Command10_Click(i); });
    }
    // Command15 and Command12 are kept only as locals: Picture7 owns them as child widgets, and
    // nothing changes them after construction.
    QPushButton* Command15 = MakeButton(Picture7, QStringLiteral("Command15"), QStringLiteral("ステップ.datの初期化"), 11);
    Place(Command15, 240, 2340, 3600, 600);
    connect(Command15, &QPushButton::clicked, this, &HubTeacherPanel::Command15_Click);
    QPushButton* Command12 = MakeButton(Picture7, QStringLiteral("Command12"), QStringLiteral("戻る"), 11);
    Place(Command12, 5040, 3360, 2400, 600);
    connect(Command12, &QPushButton::clicked, this, &HubTeacherPanel::Command12_Click);
    DataFolderWarning = MakeLabel(Picture7, QStringLiteral("DataFolderWarning"), 9, Qt::AlignLeft | Qt::AlignTop);
    DataFolderWarning->setWordWrap(true);
    // Right of the tool buttons, above "戻る": the left column is full down to the panel's foot.
    Place(DataFolderWarning, 4080, 900, 3360, 2340);
    // The frame stays hidden until Command8_Click raises and shows it.
    Picture7->hide();
}

void HubTeacherPanel::SetButtonVisible(bool visible)
{
    Command8->setVisible(visible);
}

bool HubTeacherPanel::IsOpen() const
{
    // isVisibleTo(area_) answers relative to the area, so the panel counts as open even while the
    // page itself is hidden or being rebuilt.
    return Picture7->isVisibleTo(area_);
}

// The panel is raised before it is shown, so it lies above the columns built after it. The warning
// and the item are read again on every open, so they follow changes made while the panel was
// closed.
void HubTeacherPanel::Command8_Click()
{
    Picture7->raise();
    Picture7->show();
    const QString writeProblem = DataFolderWriteProblemText(app_);
    DataFolderWarning->setText(writeProblem);
    // An empty problem text hides the label, leaving only the tool buttons.
    DataFolderWarning->setVisible(!writeProblem.isEmpty());
    const Result<QString> item = CommonDataFifthItem(app_);
    if (item.ok()) {
        Text2->setText(item.value());
    } else {
        // The box is cleared on a failed read, so a value from an earlier open is never left
        // standing; the message appears only when a shell exists.
        Text2->clear();
        if (app_.shell)
            app_.shell->ShowMessage(QStringLiteral("注意"), item.error(), MessageIcon::Warning);
    }
}

void HubTeacherPanel::Command10_Click(int index)
{
    // Any index other than 0 opens the criteria editor.
    if (index == 0)
        navigator_.ShowRecordsManager();
    else
        navigator_.ShowCriteriaEditor();
    // The next screen is requested before the hub is unloaded.
    navigator_.UnloadHub();
}

void HubTeacherPanel::Command12_Click()
{
    Picture7->hide();
}

void HubTeacherPanel::Command15_Click()
{
    // A successful write is silent; a failure is reported only when a shell exists.
    const Status written = WriteBlankStepFile(app_);
    if (!written.ok() && app_.shell)
        app_.shell->ShowMessage(QStringLiteral("注意"), written.error(), MessageIcon::Warning);
}

HubLevelOverview::HubLevelOverview(AppState& app, QWidget* area, std::function<void(int)> startLevel)
    : QObject(area), app_(app), startLevel_(std::move(startLevel))
{
    // "一覧" stays on the page at all times; only the frame below it is hidden.
    QPushButton* Command33 = MakeButton(area, QStringLiteral("Command33"), QStringLiteral("一覧"), 10);
    Place(Command33, 13560, 1440, 1560, 390);
    connect(Command33, &QPushButton::clicked, this, &HubLevelOverview::Command33_Click);

    Picture4 = new QFrame(area);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setFrameShape(QFrame::Box);
    Place(Picture4, kAreaLeft, kAreaTop, kHubAreaWidth, kAreaHeight);
    SetBackground(Picture4, kHubLightGrey);
    QLabel* Label21 = MakeLabel(Picture4, QStringLiteral("Label21"), 12, Qt::AlignLeft | Qt::AlignVCenter);
    Label21->setText(QStringLiteral("ダブルクリックでスタートします"));
    Place(Label21, 240, 60, 7200, 420);
    QPushButton* Command32 = MakeButton(Picture4, QStringLiteral("Command32"), QStringLiteral("詳細へ戻る"), 10);
    // The button is 1800 twips wide and ends 240 twips from the frame's right edge, the same
    // margin the list keeps.
    Place(Command32, kHubAreaWidth - 2040, 60, 1800, 420);
    connect(Command32, &QPushButton::clicked, this, &HubLevelOverview::Command32_Click);
    List6 = new QListWidget(Picture4);
    List6->setObjectName(QStringLiteral("List6"));
    List6->setFont(GothicFont(12));
    List6->setUniformItemSizes(true);
    // The list is inset 240 twips on each side and starts at 540, below the label row. Its height,
    // kAreaHeight - 660, ends at 6120, which leaves 120 twips at the foot.
    Place(List6, 240, 540, kHubAreaWidth - 480, kAreaHeight - 660);
    // The clicked item is ignored; List6_DblClick reads the current row, which the double click
    // has already set.
    connect(List6, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { List6_DblClick(); });
    Picture4->hide();
}

void HubLevelOverview::Raise()
{
    Picture4->raise();
}

void HubLevelOverview::Command32_Click()
{
    Picture4->hide();
}

void HubLevelOverview::Command33_Click()
{
    // The list is cleared first, so each open shows the lines freshly computed from
    // LevelOverviewLines and never appends to earlier ones.
    List6->clear();
    List6->addItems(LevelOverviewLines(app_));
    Picture4->raise();
    Picture4->show();
}

void HubLevelOverview::List6_DblClick()
{
    const int row = List6->currentRow();
    // Row 0 is level 1, so a double click on the third line starts level 3. A row of -1, when
    // there is no current item, starts nothing.
    if (row >= 0)
        startLevel_(row + 1);
}
