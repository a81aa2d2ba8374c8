#pragma once
#include <QString>

struct AppState;

// What the hub tells about the data behind it, in two small texts; empty when all is well.

// The mark shown on the hub while runs wait on this PC for the score file: "未送信 3件".
QString UnsentMarkText(const AppState& app);

// For the teacher panel: why the program's data folder cannot be written (read-only, missing, not
// a folder). Runs still end normally then, but they wait on this PC.
QString DataFolderWriteProblemText(const AppState& app);
