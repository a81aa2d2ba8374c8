#pragma once
#include <QString>

class QFileDialog;
class QWidget;

// Where to save a file, asked in the toolkit's own dialog rather than the system's: it is the same
// on every machine, speaks Japanese with the toolkit's translation, and is opened wide enough that
// its list shows names, sizes, kinds and dates whole. Saving over a file asks first, with "いいえ"
// as the answer Enter gives. Empty when the user cancels.
QString AskSaveFilePath(QWidget* parent, const QString& title, const QString& suggestedPath, const QString& filter);

// The dialog AskSaveFilePath shows, not yet shown; the caller owns it.
QFileDialog* MakeSaveFileDialog(QWidget* parent, const QString& title, const QString& suggestedPath,
                                const QString& filter);
