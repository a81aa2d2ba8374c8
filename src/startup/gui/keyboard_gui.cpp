#include "startup/gui/keyboard_gui.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

namespace {

// Marks every push button "auto default" as it is polished, which makes the button itself take
// Enter and Return as a click. A form's own event filter still sees the key first, so the drill's
// keys are unchanged.
class EnterClicksButtons final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto* button = qobject_cast<QPushButton*>(watched))
                button->setAutoDefault(true);
        return false;
    }
};

} // namespace

void InstallKeyboardConventions(QCoreApplication& app)
{
    const auto name = QStringLiteral("EnterClicksButtons");
    if (app.findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new EnterClicksButtons(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
}
