#pragma once
#include "drill/mistake_diagnosis.h"

#include <QDate>
#include <array>

struct AppState;

// A pupil's wrong answers from `from` to `to` (both included), counted per diagnosis in the order
// of kMistakeKinds. The one place the printing reads the mistake log; a log that cannot be read
// counts as no mistakes, so a sheet or report is never refused for it.
std::array<int, kMistakeKindCount> PupilMistakeCounts(AppState& app, int pupil, const QDate& from, const QDate& to);

// The last 30 days up to `today`, as the pupil's page counts its most frequent mistake.
inline QDate RecentMistakesFrom(const QDate& today) { return today.addDays(-29); }
