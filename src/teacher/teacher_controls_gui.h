/*
 * Inline builders that create a label, button or raised panel under a parent, give it the passed
 * name as objectName and a GothicFont of the given point size. Place passes each coordinate
 * through Tw before setGeometry. Indexed makes the names of controls in a numbered series, which
 * the tests look up with findChild.
 */
#pragma once
#include "startup/gui/screen_gui.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QString>

// Small builders shared by the teacher's forms: every control gets its form name as objectName
// and its place in twips.
namespace teacher_gui {

inline void Place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(Tw(left), Tw(top), Tw(width), Tw(height));
}

inline void SetBackground(QWidget* w, std::uint32_t rgb)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Rgb(rgb));
    w->setPalette(pal);
    // Without auto-fill, the Window colour set in the palette is not painted behind the widget.
    w->setAutoFillBackground(true);
}

inline QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, double pointSize,
                         Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    // The parent owns the new widget and deletes it with itself.
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(GothicFont(pointSize));
    l->setAlignment(align);
    return l;
}

inline QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, double pointSize = 11)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFont(GothicFont(pointSize));
    return b;
}

inline QFrame* MakePanel(QWidget* parent, const QString& name, std::uint32_t rgb)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    SetBackground(f, rgb);
    return f;
}

inline QString Indexed(const char* name, int i)
{
    // Indexed("Label3", 1) gives "Label3(1)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

} // namespace teacher_gui
