// The hub's wait overlay "Just a moment, please." with its progress bar, shown while the page
// refreshes, a level starts or a list is built.
#include "hub/seisekitime1_form.h"

#include "hub/hub_widgets_gui.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

void seisekitime1::BuildWaitOverlay()
{
    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Label20 = MakeLabel(Picture2, QStringLiteral("Label20"), 20);
    Label20->setText(QStringLiteral("Just a moment, please."));
    ProgressBar2 = new QProgressBar(Picture2);
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    ProgressBar2->setTextVisible(false);
    Picture2->hide();
}

void seisekitime1::ShowWaitOverlay()
{
    // Across the whole form, at the height the layout gave it.
    Picture2->setGeometry(0, 0, width(), Picture2->height());
    Picture2->raise();
    Picture2->show();
    ProgressBar2->show();
    // Painted at once: the work that follows keeps the event loop busy.
    if (isVisible())
        Picture2->repaint();
}

void seisekitime1::HideWaitOverlay()
{
    Picture2->hide();
    ProgressBar2->hide();
}

void seisekitime1::SetListsVisible(bool visible)
{
    for (int i = 1; i <= levels_; ++i)
        List5[static_cast<size_t>(i)]->setVisible(visible);
}
