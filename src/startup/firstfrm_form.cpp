/*
 * Builds the splash form and runs start-up in two stages. FormLoad shows the full-screen form,
 * seeds the random generator from the clock, picks the season colour and arms the single-shot
 * Timer1. When Timer1 fires, StartProgram reads the configuration through the given StartSteps. On
 * an error it ends the program with the error text; otherwise it runs the optional pre-name-screen
 * step and asks the navigator for the name screen. The form then hides and deletes itself in both
 * cases.
 */
#include "startup/firstfrm_form.h"

#include "platform/clock.h"
#include "platform/random.h"
#include "startup/app_state.h"
#include "startup/fatal.h"
#include "startup/gui/screen_gui.h"
#include "startup/season.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

Firstfrm::Firstfrm(AppState& app, Navigator& navigator, QString programFolder, StartSteps steps, QWidget* parent)
    : QWidget(parent), app_(app), navigator_(navigator), programFolder_(std::move(programFolder)),
      steps_(std::move(steps))
{
    setObjectName(QStringLiteral("Firstfrm"));
    setWindowTitle(QStringLiteral("ケタワザ筆算"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Rgb(0x00C0C0));
    setPalette(pal);
    resize(kScreenWidth, kScreenHeight);

    // The splash picture: the program's name on a white card, with the waiting notice below.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette card = Picture1->palette();
    card.setColor(QPalette::Window, Qt::white);
    card.setColor(QPalette::WindowText, Rgb(0x004060));
    Picture1->setPalette(card);
    // 8400 by 4800 twips is 560 by 320 pixels at 15 twips a pixel; FormActivate and resizeEvent
    // keep it centred.
    Picture1->setFixedSize(Tw(8400), Tw(4800));

    auto* title = new QLabel(QStringLiteral("ケタワザ筆算"), Picture1);
    title->setObjectName(QStringLiteral("SplashTitle"));
    title->setFont(MinchoFont(36));
    title->setAlignment(Qt::AlignCenter);
    auto* sample = new QLabel(QStringLiteral("2.4 × 0.35"), Picture1);
    sample->setObjectName(QStringLiteral("SplashSample"));
    sample->setFont(GothicFont(20));
    sample->setAlignment(Qt::AlignCenter);
    Label19 = new QLabel(QStringLiteral("Just a moment, please."), Picture1);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->setFont(GothicFont(14));
    Label19->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(Picture1);
    layout->addStretch(2);
    layout->addWidget(title);
    layout->addWidget(sample);
    layout->addStretch(1);
    layout->addWidget(Label19);
    layout->addStretch(1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    // Fires once, 100 ms after start(), so the configuration is read only after the splash has had
    // a chance to paint.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Firstfrm::Timer1_Timer);
}

void Firstfrm::FormLoad()
{
    LetEventsRun();
    ShowPupilScreen(this);
    FormActivate();
    LetEventsRun();

    if (app_.random && app_.clock)
        app_.random->Seed(static_cast<std::uint64_t>(app_.clock->SecondsSinceMidnight() * 1000.0));
    if (app_.clock)
        app_.seasonColour = SeasonColourForMonth(app_.clock->Today().month());

    show();
    LetEventsRun();
    // Armed last, after show() and an event pass, so the waiting notice is on screen before the
    // slow work starts.
    Timer1->start();
}

void Firstfrm::FormActivate()
{
    CentreInParent(Picture1);
}

void Firstfrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CentreInParent(Picture1);
}

void Firstfrm::Timer1_Timer()
{
    Timer1->stop();
    StartProgram();
    // The splash is done either way: unload it once this handler has returned.
    hide();
    deleteLater();
}

void Firstfrm::StartProgram()
{
    const Status loaded = steps_.loadConfiguration(app_, programFolder_);
    if (!loaded.ok()) {
        EndProgramWithMessage(app_, QStringLiteral("設定ファイルのエラー"),
                              QStringLiteral("ケタワザ筆算を始められません。先生に知らせてください。\n\n") + loaded.error());
        // Returns without opening the name screen; EndProgramWithMessage has already set
        // app.programEnded.
        return;
    }
    // Optional step: an empty function is skipped.
    if (steps_.beforeNameScreen)
        steps_.beforeNameScreen(app_);
    navigator_.ShowNameSelection();
}
