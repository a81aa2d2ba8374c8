#pragma once
#include "hub/rankings.h"

#include <QString>
#include <vector>

struct AppState;
struct GradeTableRow;

// The fixed-width texts of the hub's result lists, made from the numeric rows of the rankings and
// the grade tables, one line at a time as a list shows it. A field is padded to its width and never
// cut: a long number stays whole.

// `text` right-aligned in `width` characters (longer text is kept whole).
QString PadLeft(const QString& text, int width);
// The name cut to, or padded with full-width spaces to, five characters.
QString Name5(const QString& name);

// One ranking line. `panel` is the larger list of the graph panel, which writes "---" for a pupil
// without a record.
QString RankingLine(const AppState& app, const RankingRow& row, RankingKind kind, bool panel = false);
// The same with the name field given (Name5 of the pupil's name).
QString RankingLineWithName(const RankingRow& row, RankingKind kind, bool panel, const QString& name5);

// Texts of a score record's date and time of day.
QString Clock5(double playClock);       // "09:05"
QString Date5(double playDate);         // "11/17"
QString DateText(double playDate);      // "2026/11/17"
QString ClockText(double playClock);    // "9:05:00"
QString TimeText(int seconds);          // "95秒"

// Lines of the three dated tables; `rankingMode` 2 shows the points first.
QString TodayLine(const AppState& app, const GradeTableRow& row);
QString RangeLine(const AppState& app, const GradeTableRow& row, int rankingMode);
QString OwnTimeLine(const GradeTableRow& row);

