#pragma once
#include "common/result.h"
#include "results/criteria_table.h"

#include <QString>

// The rules for one cell of the criteria editor. A cell is saved only when the criteria loader
// will read it as the value the teacher sees: the loader takes a leading number and quietly drops
// the rest, so "+60", "1e3", "inf" or "0.4" in a time column would load as 0 or as something else
// than what the grid shows, and a level with a time of 0 stops every PC at start-up.

// In a numeric column, digits, point and minus typed with the Japanese input method (０-９, ．,
// －) as ASCII; in every column the blanks around the text dropped, as the loader drops them.
QString NormalizedCellText(int column, const QString& text);

// True for a column the loader reads as a number (1 to 9); columns 10 to 12 keep any text.
bool IsNumericCriteriaColumn(int column);

// Checks the normalised text of a data cell of `column` (1 to 12): a number where the loader reads
// one, written so that the leading-number rule reads all of it, of the column's kind (whole seconds
// 1..999, whole counts and points from 0, a multiplier from 0; days and limits from 0 or empty).
// The failure text says what to type; the caller names the level and the column.
Status CheckCriteriaCell(int column, const QString& text);

// Whether `loaded` (field `column` of a row read back from the file) holds what the normalised cell
// text `text` says.
bool CellReadsBackAs(int column, const QString& text, const LevelCriteria& loaded);
