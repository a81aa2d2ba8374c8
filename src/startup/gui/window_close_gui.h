#pragma once
#include <QString>

class QWidget;

// What the window's own close (Alt+F4, the title bar, the window manager) does on a pupil screen.
// Left to the toolkit, it would close the screen and, with it, the whole program: a drill closed
// that way would end without a record and without a give-up counted, and the next pupil would find
// the program gone.

// The close is ignored: the screen is left only its own way (the drill: by finishing, by the time
// limit or by "ギブアップ"; the waiting form: when the next screen is up).
void IgnoreWindowClose(QWidget* form);

// The close does what the form's button `buttonName` does, when that button is on screen and
// enabled; while it is not (the results screen before its buttons appear), the close is ignored.
// A form without such a button ignores the close.
void CloseLikeButton(QWidget* form, const QString& buttonName);
