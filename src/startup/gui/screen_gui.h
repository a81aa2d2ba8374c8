#pragma once
#include <QColor>
#include <QFont>
#include <cstdint>

class QWidget;

// Layout is given in twips; 15 twips are one pixel.
constexpr int Tw(double twips) { return static_cast<int>(twips / 15.0 + (twips >= 0 ? 0.5 : -0.5)); }

// The pupil screens are 1024 x 768 pixels.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

inline QColor Rgb(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// "ＭＳ 明朝" and "ＭＳ ゴシック" are the fonts the screens were designed with; here they resolve to the
// IPA fonts (fixed-pitch digits). Call once, before any font is created.
void InstallFontSubstitutions();
QFont MinchoFont(double pointSize);
QFont GothicFont(double pointSize);

// Shows a full-screen pupil form. On a real screen it covers the screen (the 1024 x 768 panel is
// centred by the form itself); on the offscreen platform used by tests it is a plain window.
void ShowPupilScreen(QWidget* form);
// Centres a child panel within its parent (the screen-sized form).
void CentreInParent(QWidget* panel);
// Moves a top-level window to the centre of the screen or of another window.
void CentreOver(QWidget* window, const QWidget* over);
// Lets pending window events run, as the forms do at the points where they wait.
void LetEventsRun();
// Paints the window of `widget` now and waits until the window system has it, then lets pending
// events run. Before a sound, which blocks until it ends: a change merely scheduled for painting
// would reach the screen only after the sound.
void PaintNowAndLetEventsRun(QWidget* widget);
