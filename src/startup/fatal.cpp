#include "startup/fatal.h"

#include "platform/shell.h"
#include "startup/app_state.h"

void EndProgramWithMessage(AppState& app, const QString& title, const QString& text)
{
    app.programEnded = true;
    if (app.shell) {
        app.shell->ShowMessage(title, text, MessageIcon::Critical);
        app.shell->EndProgram(1);
    }
}
