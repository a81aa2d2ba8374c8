/*
 * MistakeAdditions is a QObject child of the hub. It finds the teacher panel "Picture7" and each
 * level column "Picture15(i)" with its list "List5(i)" by object name, adds a "ミス分析" button, a red
 * failure label and one line under each column, and fills them in Refresh. AttachMistakeAdditions
 * creates it, and the hub's ownership deletes it with the hub. RefreshMistakeAdditions finds it
 * again by its object name. Line i shows the advice for one entry of the current pupil's top
 * mistakes.
 */
#include "hub/hub_mistakes_gui.h"

#include "drill/mistake_log.h"
#include "platform/clock.h"
#include "startup/app_state.h"
#include "startup/gui/navigator.h"
#include "startup/gui/screen_gui.h"
#include "teacher/mistake_analysis.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kLineHeight = 300;  // twips taken from the bottom of each column's list

// Positions are given in twips and converted to pixels through Tw.
void Place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
}

class MistakeAdditions final : public QObject {
public:
    MistakeAdditions(QWidget* hub, AppState& app, Navigator& navigator)
        : QObject(hub), hub_(hub), app_(app), navigator_(navigator)
    {
        setObjectName(u"MistakeAdditions"_s);
        // Without a "Picture7" child no button or label is made; failures_ stays null and Refresh
        // skips it.
        if (QWidget* panel = hub->findChild<QWidget*>(u"Picture7"_s)) {
            auto* button = new QPushButton(u"ミス分析"_s, panel);
            button->setObjectName(u"Command40"_s);
            button->setFont(GothicFont(11));
            button->setFocusPolicy(Qt::NoFocus);
            // Below the left column of tools; the right column holds the data folder warning.
            Place(button, 240, 3060, 3600, 600);
            // The button only asks the navigator to show the mistake analysis screen.
            connect(button, &QPushButton::clicked, this, [this] { navigator_.ShowMistakeAnalysis(); });
            failures_ = new QLabel(panel);
            failures_->setObjectName(u"Label40"_s);
            failures_->setFont(GothicFont(10));
            failures_->setWordWrap(true);
            QPalette pal = failures_->palette();
            pal.setColor(QPalette::WindowText, Rgb(0xC00000));
            failures_->setPalette(pal);
            Place(failures_, 240, 3690, 4680, 480);
        }
        // Columns are numbered from 1, and the walk stops at the first index missing either its
        // column or its list, so a gap hides every later column.
        for (int i = 1;; ++i) {
            auto* column = hub->findChild<QWidget*>(u"Picture15(%1)"_s.arg(i));
            auto* list = hub->findChild<QListView*>(u"List5(%1)"_s.arg(i));
            if (!column || !list)
                break;
            // The list is shortened by kLineHeight and the line placed in the freed strip;
            // g.bottom() + 1 is used because a QRect's bottom is its last pixel row.
            QRect g = list->geometry();
            g.setHeight(g.height() - Tw(kLineHeight));
            list->setGeometry(g);
            auto* line = new QLabel(column);
            line->setObjectName(u"Label41(%1)"_s.arg(i));
            line->setFont(GothicFont(9));
            line->setAlignment(Qt::AlignCenter);
            line->setWordWrap(true);
            line->setToolTip(u"最近30日でいちばん多いミス"_s);
            QPalette pal = line->palette();
            pal.setColor(QPalette::WindowText, Rgb(0x000080));
            line->setPalette(pal);
            line->setGeometry(g.left(), g.bottom() + 1, g.width(), Tw(kLineHeight));
            lines_.push_back(line);
        }
    }

    void Refresh()
    {
        if (failures_) {
            failures_->setText(MistakeLogFailureText(app_.mistakeLogFailures));
            failures_->setToolTip(app_.lastMistakeLogError);
        }
        // With no columns or no clock, only the failure text is updated.
        if (lines_.empty() || !app_.clock)
            return;
        const int levels = static_cast<int>(lines_.size());
        // As many top mistakes are asked for as there are columns, counted over the mistake log
        // for the current pupil and today's date.
        const QList<MistakeKind> top = PupilTopMistakes(MistakeLogOf(app_).Counts(MistakeLogPath(app_)), app_.pupilId,
                                                        app_.clock->Today(), levels);
        for (int i = 1; i <= levels; ++i)
            lines_[static_cast<size_t>(i - 1)]->setText(MistakeAdvice(top.value(i, MistakeKind::None)));
    }

private:
    QWidget* hub_;
    AppState& app_;
    Navigator& navigator_;
    QLabel* failures_ = nullptr;
    std::vector<QLabel*> lines_;
};

} // namespace

void AttachMistakeAdditions(QWidget* hub, AppState& app, Navigator& navigator)
{
    // The hub becomes the parent, so no pointer is kept here.
    new MistakeAdditions(hub, app, navigator);
}

void RefreshMistakeAdditions(QWidget* hub)
{
    // Only AttachMistakeAdditions makes a child of this name.
    if (QObject* additions = hub->findChild<QObject*>(u"MistakeAdditions"_s, Qt::FindDirectChildrenOnly))
        static_cast<MistakeAdditions*>(additions)->Refresh();
}
