/*
 * Ends the program after a critical message, or shows a warning at most once per process; both go
 * through app.shell, and without a shell only AppState records the outcome.
 */
#include "startup/fatal.h"

#include "platform/shell.h"
#include "startup/app_state.h"

void EndProgramWithMessage(AppState& app, const QString& title, const QString& text)
{
    // Set before the shell is checked, so the end is recorded even when there is no shell.
    app.programEnded = true;
    if (app.shell) {
        app.shell->ShowMessage(title, text, MessageIcon::Critical);
        app.shell->EndProgram(1);
    }
}

void ShowNoticeOnce(const AppState& app, const QString& text)
{
    if (text.isEmpty() || app.toldNotices.contains(text))
        return;
    app.toldNotices.append(text);
    if (app.shell)
        app.shell->ShowMessage(QStringLiteral("注意"), text, MessageIcon::Warning);
}
