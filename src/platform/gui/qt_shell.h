#pragma once
#include "platform/shell.h"

class QMessageBox;
class QWidget;

// Shows messages as modal message boxes in front of the active window.
class QtShell final : public Shell {
public:
    void ShowMessage(const QString& title, const QString& text, MessageIcon icon) override;
    bool Ask(const QString& title, const QString& text, QuestionButtons buttons, SafeAnswer safe) override;
    void EndProgram(int exitCode) override;
};

// Builds the box Ask shows, without showing it: the buttons, the default and the escape button
// set as the question asks. The caller owns the box.
QMessageBox* MakeQuestionBox(const QString& title, const QString& text, QuestionButtons buttons,
                             SafeAnswer safe, QWidget* parent);
