#pragma once
#include "common/result.h"

#include <QString>

struct AppState;

// File work behind the buttons of the hub's teacher panel.

constexpr int kStepRecordCount = 9999;
constexpr int kStepRecordSize = 8;   // four 16-bit integers

// Path of "ステップ原.dat" in the program data folder.
QString StepFilePath(const AppState& app);
// Writes "ステップ原.dat" as 9999 records of four 16-bit zeros. The file is replaced only once the
// whole of it is written, so a failure never leaves half a file; the error text is Japanese.
Status WriteBlankStepFile(const AppState& app);

// The fifth item of "共通データ.txt" in the data root, shown in the teacher panel. A file with fewer
// items gives an empty text; a missing file is an error with a Japanese text.
Result<QString> CommonDataFifthItem(const AppState& app);
