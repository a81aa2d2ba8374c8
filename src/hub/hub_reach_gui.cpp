/*
 * ShowHubDataReach either hides the hub's figures or gives them back, depending on reach. When the
 * folder is unreachable, HideFigures clears the level labels, the total and the "List5(" lists and
 * disables every choice widget, marking each with a property. A warning line made once by
 * ReachLine is shown, and a single-shot timer checks the folder again every kRetryMs. When the
 * folder is reachable, the line is hidden, the timer is stopped and only the marked widgets are
 * enabled again. The line and the timer are found by object name, so repeated calls reuse them.
 */
#include "hub/hub_reach_gui.h"

#include "hub/report_list_model.h"
#include "startup/gui/screen_gui.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRetryMs = 3000;
// Marks the widgets disabled here, so RestoreChoices enables only those and leaves alone any
// widget that was disabled for another reason.
constexpr const char* kHeldBack = "heldBackWhileUnreachable";

// Counts and lists of every level column, and the choices that would fill the lists.
void HideFigures(QWidget* hub)
{
    for (const QString& name : {u"Label2"_s, u"Label19"_s, u"Label14"_s, u"Label15"_s, u"Label8"_s}) {
        // Each label family is walked from index 1 until the first missing label.
        for (int i = 1;; ++i) {
            auto* label = hub->findChild<QLabel*>(u"%1(%2)"_s.arg(name).arg(i));
            if (!label)
                break;
            label->clear();
            label->setAutoFillBackground(false);
        }
    }
    if (auto* total = hub->findChild<QLabel*>(u"Label18"_s))
        total->clear();
    for (QListView* list : hub->findChildren<QListView*>()) {
        if (list->objectName().startsWith(u"List5("_s)) {
            if (auto* rows = qobject_cast<ReportListModel*>(list->model()))
                rows->Clear();
            list->hide();
        }
    }
    for (QWidget* w : hub->findChildren<QWidget*>()) {
        const QString n = w->objectName();
        const bool choice = n.startsWith(u"Option1("_s) || n.startsWith(u"Option2("_s) ||
                            n.startsWith(u"Command3("_s) || qobject_cast<QComboBox*>(w);
        // Only widgets still enabled are marked; one that was already disabled stays disabled
        // after the restore.
        if (choice && w->isEnabled()) {
            w->setEnabled(false);
            w->setProperty(kHeldBack, true);
        }
    }
}

// The choices HideFigures held back, given back.
void RestoreChoices(QWidget* hub)
{
    for (QWidget* w : hub->findChildren<QWidget*>()) {
        if (w->property(kHeldBack).toBool()) {
            w->setProperty(kHeldBack, false);
            w->setEnabled(true);
        }
    }
}

QLabel* ReachLine(QWidget* hub)
{
    // The line is made on the first call and reused afterwards.
    if (auto* line = hub->findChild<QLabel*>(u"DataReachLine"_s))
        return line;
    QWidget* panel = hub->findChild<QWidget*>(u"Picture3"_s);
    auto* line = new QLabel(panel ? panel : hub);
    line->setObjectName(u"DataReachLine"_s);
    line->setFont(GothicFont(14));
    line->setAlignment(Qt::AlignCenter);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, Rgb(0xFFFFE0));
    pal.setColor(QPalette::WindowText, Rgb(0xC00000));
    line->setPalette(pal);
    // Left of the teacher's buttons at the top right.
    line->setGeometry(Tw(240), Tw(1500), Tw(12240), Tw(480));
    line->hide();
    return line;
}

} // namespace

void ShowHubDataReach(QWidget* hub, AppState& app, StatsReach reach, std::function<void()> refresh)
{
    const bool unreachable = reach == StatsReach::Unreachable;
    QLabel* line = ReachLine(hub);
    auto* retry = hub->findChild<QTimer*>(u"DataReachRetry"_s);
    // The timer and its handler are made only on the first call, so the refresh captured then is
    // the one every later timeout calls.
    if (!retry) {
        retry = new QTimer(hub);
        retry->setObjectName(u"DataReachRetry"_s);
        retry->setInterval(kRetryMs);
        QPointer<QWidget> page = hub;
        // A deleted or hidden page stops the retries until the next unreachable call starts the
        // timer. A reachable folder runs refresh; otherwise the timer is armed again.
        QObject::connect(retry, &QTimer::timeout, hub, [page, retry, &app, refresh = std::move(refresh)] {
            if (!page || !page->isVisible())
                return;
            if (DataFolderReachable(app))
                refresh();
            else
                retry->start();
        });
        // Single-shot, so each timeout checks once and the restart inside the handler spaces the
        // checks kRetryMs apart.
        retry->setSingleShot(true);
    }
    if (!unreachable) {
        line->hide();
        retry->stop();
        RestoreChoices(hub);
        return;
    }
    HideFigures(hub);
    line->setText(DataFolderUnreachableLine());
    line->raise();
    line->show();
    retry->start();
}
