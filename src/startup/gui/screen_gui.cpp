#include "startup/gui/screen_gui.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void InstallFontSubstitutions()
{
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), {QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
}

QFont MinchoFont(double pointSize)
{
    QFont f(QStringLiteral("ＭＳ 明朝"));
    f.setPointSizeF(pointSize);
    f.setStyleHint(QFont::Serif);
    return f;
}

QFont GothicFont(double pointSize)
{
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    f.setPointSizeF(pointSize);
    f.setStyleHint(QFont::TypeWriter);
    // The lists line up their columns only while a half-width character is exactly half a
    // full-width one. Full hinting (the setting of many desktops) rounds each advance to a whole
    // pixel, so at 14 pt "1" takes 10 pixels and "回" 19; hint only vertically, which keeps the
    // font's own advances across the line.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

void ShowPupilScreen(QWidget* form)
{
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        form->resize(kScreenWidth, kScreenHeight);
        form->show();
        return;
    }
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    const QRect geo = screen ? screen->geometry() : QRect(0, 0, kScreenWidth, kScreenHeight);
    // Without a window manager showFullScreen keeps the natural size, so set the geometry as well.
    form->setGeometry(geo);
    form->showFullScreen();
    form->setGeometry(geo);
    form->raise();
    form->activateWindow();
}

void CentreInParent(QWidget* panel)
{
    const QWidget* p = panel->parentWidget();
    if (!p)
        return;
    panel->move((p->width() - panel->width()) / 2, (p->height() - panel->height()) / 2);
}

void CentreOver(QWidget* window, const QWidget* over)
{
    QRect area;
    if (over)
        area = over->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->geometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

void LetEventsRun()
{
    QCoreApplication::processEvents();
}

void PaintNowAndLetEventsRun(QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    if (window && window->isVisible())
        window->repaint();
    // Hands the painted picture to the window system and waits until it has taken it; lets the
    // pending events run on the way.
    QGuiApplication::sync();
}
