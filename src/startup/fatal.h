#pragma once
#include <QString>

struct AppState;

// Shows one message (OK button) and ends the program with a non-zero status. Used for a missing
// configuration file, a failed write of the score file and the sound failure watch. Sets
// app.programEnded so that callers (and tests, where the end is only recorded) stop their work.
void EndProgramWithMessage(AppState& app, const QString& title, const QString& text);

// Shows a warning once per process: a fault that every later step meets again (a leftover copy
// that cannot be moved, a lock that cannot be taken) is said once, not at every turn.
void ShowNoticeOnce(const AppState& app, const QString& text);
