/*
 * Installs a close filter on a form, owned by the form, that swallows every window close request.
 * When a button name is given, it clicks the form's visible, enabled button of that name instead.
 */
#include "startup/gui/window_close_gui.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

namespace {

class CloseRule final : public QObject {
public:
    CloseRule(QWidget* form, const QString& buttonName) : QObject(form), buttonName_(buttonName)
    {
        setObjectName(QStringLiteral("WindowCloseRule"));
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        // Ignored and consumed in every case, so the form never closes this way even when no
        // button is clicked.
        event->ignore();
        auto* form = qobject_cast<QWidget*>(watched);
        QAbstractButton* button =
            buttonName_.isEmpty() || !form ? nullptr : form->findChild<QAbstractButton*>(buttonName_);
        if (button && button->isVisibleTo(form) && button->isEnabled())
            button->click();
        return true;
    }

private:
    QString buttonName_;
};

} // namespace

void IgnoreWindowClose(QWidget* form)
{
    new CloseRule(form, QString());
}

void CloseLikeButton(QWidget* form, const QString& buttonName)
{
    new CloseRule(form, buttonName);
}
