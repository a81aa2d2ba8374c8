/*
 * Shows the results of a finished run. The constructor lays out labels, a banner panel, two hidden
 * buttons and a half-second timer, all on one centred panel, and ShowView copies ResultsScreen's
 * current view into them. FormActivate runs the screen's activation once, and each timer tick
 * advances the screen and repaints it. The two buttons leave for the hub or for a new run, guarded
 * so that only the first click acts.
 */
#include "results/frm_syuuryou_form.h"

#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Each label is a child of parent, which owns and deletes it; positions and sizes are given in the
// same units as the other controls and pass through Tw.
QLabel* MakeLabel(QWidget* parent, const QString& name, int left, int top, int width, int height,
                  const QFont& font, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

} // namespace

FrmSyuuryou::FrmSyuuryou(AppState& app, Navigator& navigator, QWidget* parent)
    : QWidget(parent), app_(app), navigator_(navigator), screen_(app)
{
    setObjectName(QStringLiteral("FrmSyuuryou"));
    setWindowTitle(QStringLiteral("終了"));
    BuildControls();
    // Centred only after BuildControls, which is what creates Picture4.
    CentreInParent(Picture4);
}

FrmSyuuryou::~FrmSyuuryou() = default;

void FrmSyuuryou::BuildControls()
{
    resize(kScreenWidth, kScreenHeight);
    setAutoFillBackground(true);
    setPalette(QPalette(Rgb(0xE0F0FF)));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kScreenWidth, kScreenHeight);

    Picture4 = new QWidget(this);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    // Every label and button sits on this panel, so centring it moves them all together.
    Picture4->setGeometry(0, 0, Tw(10800), Tw(8400));
    Picture4->setAutoFillBackground(true);
    Picture4->setPalette(QPalette(Rgb(0xFFFFF0)));

    Label15 = MakeLabel(Picture4, QStringLiteral("Label15"), 240, 240, 10320, 720, MinchoFont(20), Qt::AlignCenter);
    Label16 = MakeLabel(Picture4, QStringLiteral("Label16"), 240, 1080, 10320, 600, MinchoFont(16), Qt::AlignCenter);
    Label17 = MakeLabel(Picture4, QStringLiteral("Label17"), 240, 1800, 10320, 600, MinchoFont(16), Qt::AlignCenter);
    Label18 = MakeLabel(Picture4, QStringLiteral("Label18"), 720, 2640, 9360, 720, GothicFont(22));
    Label19 = MakeLabel(Picture4, QStringLiteral("Label19"), 720, 3480, 9360, 720, GothicFont(18));
    Label20 = MakeLabel(Picture4, QStringLiteral("Label20"), 720, 4320, 9360, 720, GothicFont(22), Qt::AlignCenter);
    Label20->setStyleSheet(QStringLiteral("color: #C00000;"));
    Label20->hide();
    Label13 = MakeLabel(Picture4, QStringLiteral("Label13"), 720, 5160, 4560, 600, GothicFont(14));
    Label14 = MakeLabel(Picture4, QStringLiteral("Label14"), 5520, 5160, 4560, 600, GothicFont(14));
    // Has the same top as Label13 and Label14 and spans both; whether it shows is left to the
    // view.
    DataReachLine = MakeLabel(Picture4, QStringLiteral("DataReachLine"), 240, 5160, 10320, 600, GothicFont(13),
                              Qt::AlignCenter);
    DataReachLine->setStyleSheet(QStringLiteral("color: #C00000;"));
    DataReachLine->hide();

    // The final-level banner stands while the sounds play, below today's counts, where the advice
    // and the buttons appear only once it has gone: the time, points and records stay readable.
    Picture1 = new QWidget(Picture4);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(Tw(720), Tw(5880), Tw(9360), Tw(2400));
    Picture1->setAutoFillBackground(true);
    Picture1->setPalette(QPalette(Rgb(0xFFE0E0)));
    Label1 = MakeLabel(Picture1, QStringLiteral("Label1"), 120, 600, 9120, 1200, MinchoFont(24), Qt::AlignCenter);
    Label1->setText(QStringLiteral("目標レベルクリア。おめでとう！"));
    Picture1->hide();

    // Sits at Picture1's top; ShowView sets the visibility of each one separately.
    Label2 = MakeLabel(Picture4, QStringLiteral("Label2"), 720, 5880, 9360, 600, GothicFont(16), Qt::AlignCenter);
    Label2->setText(QStringLiteral("このレベルクリア"));
    Label2->hide();

    Command4 = new QPushButton(QStringLiteral("メニューへ"), Picture4);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setGeometry(Tw(1440), Tw(6840), Tw(3600), Tw(960));
    Command4->setFont(GothicFont(16));
    Command4->hide();
    connect(Command4, &QPushButton::clicked, this, &FrmSyuuryou::Command4_Click);

    Command5 = new QPushButton(QStringLiteral("もう一度"), Picture4);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->setGeometry(Tw(5760), Tw(6840), Tw(3600), Tw(960));
    Command5->setFont(GothicFont(16));
    Command5->hide();
    connect(Command5, &QPushButton::clicked, this, &FrmSyuuryou::Command5_Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Never started here: ShowView starts and stops it according to the view's timer1Enabled.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &FrmSyuuryou::Timer1_Timer);
}

void FrmSyuuryou::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Image1 follows the whole form, and Picture4 is centred again for the new size.
    Image1->setGeometry(rect());
    CentreInParent(Picture4);
}

void FrmSyuuryou::ShowView()
{
    const ResultsView& v = screen_.View();
    Label13->setText(v.label13);
    Label14->setText(v.label14);
    DataReachLine->setText(v.dataLine);
    DataReachLine->setVisible(v.dataLineVisible);
    Label15->setText(v.label15);
    Label16->setText(v.label16);
    Label17->setText(v.label17);
    Label18->setText(v.label18);
    Label19->setText(v.label19);
    Label20->setText(v.label20);
    Label20->setVisible(v.label20Visible);
    Picture1->setVisible(v.picture1Visible);
    Label2->setText(v.label2Text);
    Label2->setVisible(v.label2Visible);
    Command4->setVisible(v.command4Visible);
    Command5->setVisible(v.command5Visible);
    // The timer is touched only when its state must change, because start() on a running QTimer
    // restarts its 500 ms wait and would delay the next tick.
    if (v.timer1Enabled && !Timer1->isActive())
        Timer1->start();
    else if (!v.timer1Enabled && Timer1->isActive())
        Timer1->stop();
}

void FrmSyuuryou::FormActivate()
{
    // The run is judged and its sounds played once; coming to the front again changes nothing.
    if (activated_)
        return;
    // Set before Activate, so an activation that arrives while Activate is still running returns
    // at once.
    activated_ = true;
    // The callback shows the current view and paints it at once, for Activate to call.
    const Status done = screen_.Activate([this] {
        ShowView();
        PaintNowAndLetEventsRun(this);
    });
    if (!done)
        return;   // the program is ending with the message already shown
    navigator_.UnloadWaiting();
}

void FrmSyuuryou::Timer1_Timer()
{
    screen_.TimerTick();
    ShowView();
    // Checked after ShowView, so a button that this same tick made visible can take the focus.
    if (screen_.View().command4Focus && Command4->isVisible())
        Command4->setFocus();
}

void FrmSyuuryou::Command4_Click()
{
    if (leaving_)
        return;
    // Set before anything else, so a click delivered while the navigator works or events run is
    // ignored; Command5 is never disabled and relies on this flag alone.
    leaving_ = true;
    Command4->setEnabled(false);
    navigator_.ShowHub();
    navigator_.UnloadResults();
    LetEventsRun();
}

void FrmSyuuryou::Command5_Click()
{
    // A second click while the screen is going must not start a second run.
    if (leaving_)
        return;
    leaving_ = true;
    Command4->setEnabled(false);
    navigator_.ShowWaiting();
    navigator_.UnloadResults();
    LetEventsRun();
    // The new run starts last, after the results form is unloaded and pending events have run.
    navigator_.StartDrillRun();
}
