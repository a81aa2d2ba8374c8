#include "hub/hub_wait_overlay_gui.h"

#include "hub/hub_widgets_gui.h"
#include "startup/gui/screen_gui.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>

HubWaitOverlay::HubWaitOverlay(QWidget* form) : form_(form)
{
    Picture2 = new QFrame(form);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Label20 = MakeLabel(Picture2, QStringLiteral("Label20"), 20);
    Label20->setText(QStringLiteral("Just a moment, please."));
    ProgressBar2 = new QProgressBar(Picture2);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setTextVisible(false);
    Picture2->hide();
}

void HubWaitOverlay::Show()
{
    const bool shown = Picture2->isVisible() && ProgressBar2->isVisible();
    // Across the whole form, at the height the layout gave it.
    Picture2->setGeometry(0, 0, form_->width(), Picture2->height());
    Picture2->raise();
    Picture2->show();
    ProgressBar2->show();
    // Painted at once, unless it stands already: the work that follows keeps the event loop busy.
    if (form_->isVisible() && !shown)
        Picture2->repaint();
}

void HubWaitOverlay::Hide()
{
    Picture2->hide();
    ProgressBar2->hide();
}

void HubWaitOverlay::Raise()
{
    Picture2->raise();
}

void HubWaitOverlay::SetBackground(std::uint32_t rgb)
{
    ::SetBackground(Picture2, rgb);
}

void HubWaitOverlay::Place(int height)
{
    const int w = form_->width();
    Picture2->setGeometry(0, 0, w, height);
    Label20->setGeometry(0, Tw(120), w, Tw(600));
    ProgressBar2->setGeometry(w / 4, Tw(780), w / 2, Tw(240));
}

void HubWaitOverlay::StartProgress(int maximum)
{
    ProgressBar2->setRange(0, maximum);
    sinceShown_.start();
}

void HubWaitOverlay::Progress(int value, bool always)
{
    if (!sinceShown_.isValid() || sinceShown_.elapsed() >= 100) {
        // The bar paints itself at once: a slow pass shows that it moves on.
        ProgressBar2->setValue(value);
        sinceShown_.start();
    } else if (always) {
        // The value counts, and is painted with the next look at the screen.
        ProgressBar2->setUpdatesEnabled(false);
        ProgressBar2->setValue(value);
        ProgressBar2->setUpdatesEnabled(true);
        ProgressBar2->update();
    }
}
