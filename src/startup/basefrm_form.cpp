/*
 * A waiting screen: a white card holding a wait line, centred on a background in the season
 * colour. It keeps no state of its own; FormActivate and each resize re-centre the card.
 */
#include "startup/basefrm_form.h"

#include "startup/app_state.h"
#include "startup/gui/screen_gui.h"

#include <QLabel>
#include <QVBoxLayout>

BASEFRM::BASEFRM(AppState& app, Navigator&, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BASEFRM"));
    setWindowTitle(app.programTitle);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // A season colour of 0 falls back to the fixed colour given here.
    pal.setColor(QPalette::Window, Rgb(app.seasonColour != 0 ? app.seasonColour : 0x00C0C0));
    setPalette(pal);
    resize(kScreenWidth, kScreenHeight);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette card = Picture1->palette();
    card.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(card);
    // A fixed size keeps the layout from shrinking the card around its label.
    Picture1->setFixedSize(Tw(6000), Tw(1800));

    Label19 = new QLabel(QStringLiteral("Just a moment, please."), Picture1);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->setFont(GothicFont(16));
    Label19->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(Picture1);
    layout->addWidget(Label19);
}

void BASEFRM::FormActivate()
{
    // Pending events run first, so the centring uses the form's settled size.
    LetEventsRun();
    CentreInParent(Picture1);
}

void BASEFRM::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    CentreInParent(Picture1);
}
