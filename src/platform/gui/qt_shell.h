#pragma once
#include "platform/shell.h"

class QWidget;

// Shows messages as modal message boxes in front of the active window.
class QtShell final : public Shell {
public:
    void ShowMessage(const QString& title, const QString& text, MessageIcon icon) override;
    bool AskYesNo(const QString& title, const QString& text) override;
    void EndProgram(int exitCode) override;
};
