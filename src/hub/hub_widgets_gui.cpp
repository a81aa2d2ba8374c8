/*
 * Small builders for the hub forms: they set palette colours, place widgets by converting twips
 * through Tw, name control-array elements, and make labels and buttons in the Gothic font.
 */
#include "hub/hub_widgets_gui.h"

#include "startup/gui/screen_gui.h"

#include <QLabel>
#include <QPushButton>

void SetBackground(QWidget* w, std::uint32_t rgb)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Rgb(rgb));
    w->setPalette(pal);
    // Without auto-fill, a plain widget does not paint its Window colour, and the background set
    // above would not show.
    w->setAutoFillBackground(true);
}

void SetTextColour(QWidget* w, std::uint32_t rgb)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, Rgb(rgb));
    // Both roles are set because labels draw with WindowText and edit boxes with Text, so the
    // colour holds for either.
    pal.setColor(QPalette::Text, Rgb(rgb));
    w->setPalette(pal);
}

void Place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
}

QString Indexed(const char* name, int i)
{
    // For example, Indexed("Command10", 1) gives "Command10(1)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

QLabel* MakeLabel(QWidget* parent, const QString& objectName, double pointSize, Qt::Alignment align)
{
    auto* l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setFont(GothicFont(pointSize));
    l->setAlignment(align);
    return l;
}

QPushButton* MakeButton(QWidget* parent, const QString& objectName, const QString& caption, double pointSize)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setFont(GothicFont(pointSize));
    // Buttons never take keyboard focus, whether by click or by Tab.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
