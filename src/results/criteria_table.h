#pragma once
#include "common/variant_value.h"
#include "startup/criteria_types.h"

#include <QStringView>
#include <array>
#include <cstdint>


// What one read of the criteria text did.
struct CriteriaParse {
    int rowsRead = 0;          // rows filled, counting row 0 (the header line)
    int surplusValues = 0;     // values beyond row 100, ignored
    bool lastRowShort = false; // the text ended inside a row; its missing values read as empty
};

// Reads the criteria text into the table, twelve values at a time; line ends separate values just as
// commas do. Fields 1 to 5 take the leading number of their value, fields 6 to 12 keep what was
// written. Rows the text does not reach keep what they held.
CriteriaParse ParseLevelCriteria(QStringView text, CriteriaTable& table);

constexpr int kCriteriaValuesPerRow = 12;

// The range 目標Time and 最低Time must lie in, in seconds. The drill ends a run at five times
// 最低Time, and a run of 5000 seconds or more reads everywhere as abandoned.
constexpr int kMinCriteriaSeconds = 1;
constexpr int kMaxCriteriaSeconds = 999;

struct AppState;
class Status;
// Reads "タイム回数データ.txt" of the data folder into app.criteria, twelve values at a time; rows the
// file does not reach keep what they held. A missing file is an error. (Built with the criteria table.)
Status LoadLevelCriteria(AppState& app);

// A level in use whose 目標Time or 最低Time is outside 1..999 seconds: at 0 every run would end at
// its first tick; from 1000 a finished run could reach 5000 seconds and read as abandoned, and a
// huge value made the time limit overflow. Refused at start-up with the file and the level named,
// as a missing file is.
Status CheckCriteriaOfLevelsInUse(const AppState& app);
