#pragma once
#include "common/result.h"
#include "results/store/score_store.h"

#include <QDate>
#include <QString>
#include <vector>

struct AppState;

// The dated result tables of the hub, read straight from the score file: today's results, all
// results within a date range, and the viewer's own times. Rows carry numbers; report_lines makes
// the list texts.

constexpr int kTodayTableWindow = 1000;    // today's table reads the latest 1000 records
constexpr int kRangeTableWindow = 20000;   // the other tables the latest 20000
constexpr int kOwnTimesDaysBack = 3650;

struct GradeTableRow {
    int level = 0;
    int pupil = 0;
    double playDate = 0.0;
    double playClock = 0.0;
    int seconds = 0;
    int points = 0;       // the display score of the time
    int grade = 0;
    bool viewer = false;
};

// The display score of a time against the level's target time (0 when the level has no target).
int DisplayPoints(int seconds, int targetTime);
int DisplayPoints(const AppState& app, int seconds, int level);

// Weekday counted from Sunday = 1 to Saturday = 7.
int WeekdayFromSunday(const QDate& date);
// Days a date range (1..5 of the range box) reaches back from today; an unknown range counts as
// the default one month.
int DaysBack(int dateRange, const QDate& today);
// Whether a record dated `playDate` is later than the present moment minus `daysBack` days.
bool WithinDaysBack(const AppState& app, double playDate, int daysBack);

// The latest `window` records of the score file, oldest first.
Result<std::vector<ScoreRecordFields>> ReadTableRecords(const AppState& app, int window);

// The rows of each table, in record order. Records of a level outside 1..levelCount or of a pupil
// number outside 0..9999 are skipped.
std::vector<GradeTableRow> TodayTable(const AppState& app, const std::vector<ScoreRecordFields>& records,
                                      const QString& gradeGroup);
std::vector<GradeTableRow> RangeTable(const AppState& app, const std::vector<ScoreRecordFields>& records,
                                      int daysBack, const QString& gradeGroup);
std::vector<GradeTableRow> OwnTimesTable(const AppState& app, const std::vector<ScoreRecordFields>& records,
                                         const QString& gradeGroup);
