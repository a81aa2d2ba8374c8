/*
 * Turns score-file records into the rows of the hub's dated tables. The records are read once,
 * then Collect keeps each one with a valid level and pupil that passes a date or owner test and
 * falls in the chosen grade group, and scores its time against the level's target. Dates are day
 * serials, with the time of day added as a fraction and read from the app clock.
 */
#include "hub/grade_tables.h"

#include "common/date_serial.h"
#include "hub/rankings.h"
#include "platform/clock.h"
#include "results/judgement.h"
#include "startup/app_state.h"

#include <algorithm>
#include <cmath>

int DisplayPoints(int s, int t)
{
    // Times of 99998 seconds or more score 0 before any target is looked at.
    if (s >= 99998)
        return 0;
    // A level beyond the criteria file has no target: no score rather than a division by zero.
    if (t <= 0)
        return 0;
    // At or under the target, only the first three digits of the time count as v, so 1234 seconds
    // against a 2000 target counts as 123. With target 100 and time 50, r is 0.5 and the score is
    // floor(0.125*50+5) = 11; a time of 0 gives 55.
    if (s <= t) {
        const int v = QString::number(s).left(3).toInt();
        const double r = static_cast<double>(t - v) / t;
        return static_cast<int>(std::floor(r * r * r * 50.0 + 5.0));
    }
    // Slower than the target scores 4 under twice the target, 1 under ten times, else 0; the
    // 64-bit products keep large targets from overflowing.
    if (s < 2LL * t)
        return 4;
    if (s < 10LL * t)
        return 1;
    return 0;
}

int DisplayPoints(const AppState& app, int seconds, int level)
{
    // Levels outside the criteria array score 0 instead of indexing past it.
    if (level < 0 || level >= kMaxLevels)
        return 0;
    return DisplayPoints(seconds, app.criteria[static_cast<std::size_t>(level)].targetTime);
}

int WeekdayFromSunday(const QDate& date)
{
    // Qt counts Monday as 1 and Sunday as 7.
    return date.dayOfWeek() % 7 + 1;
}

int DaysBack(int dateRange, const QDate& today)
{
    const int w = WeekdayFromSunday(today);
    // Range 1 gives the days since Sunday and counts Sunday itself as a full week: Wednesday (w =
    // 4) gives 3, Sunday 7. Range 2 adds one more week, range 4 is a year and range 5 ten years; 3
    // and any other value give 30.
    switch (dateRange) {
    case 1:
        return w == 1 ? 7 : w - 1;
    case 2:
        return w == 1 ? 14 : w - 1 + 7;
    case 4:
        return 365;
    case 5:
        return 3650;
    default:
        return 30;
    }
}

bool WithinDaysBack(const AppState& app, double playDate, int daysBack)
{
    const QDateTime now = app.clock->Now();
    // The present moment as today's serial plus the elapsed fraction of the day; at 18:00 this
    // adds 0.75.
    const double nowSerial = DateSerial(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0;
    return playDate > nowSerial - daysBack;
}

Result<std::vector<ScoreRecordFields>> ReadTableRecords(const AppState& app, int window)
{
    return ReadRecentScoreRecords(ScoreFilePath(app), window);
}

namespace {

template <class Accept>
std::vector<GradeTableRow> Collect(const AppState& app, const std::vector<ScoreRecordFields>& records,
                                   const QString& gradeGroup, Accept&& accept)
{
    std::vector<GradeTableRow> rows;
    const int schoolYear = ReportSchoolYear(app);
    // Accepted levels stop at kMaxLevels - 1 whatever levelCount says.
    const int levels = std::min(app.levelCount, kMaxLevels - 1);
    for (const ScoreRecordFields& r : records) {
        // The pupil bound is checked before the roster lookup below, which indexes by pupil
        // number.
        if (r.level < 1 || r.level > levels || r.pupilNumber < 0 || r.pupilNumber >= kMaxPupils)
            continue;
        if (!accept(r))
            continue;
        // Grade is the report school year minus the pupil's cohort year minus 6: school year 20
        // with cohort year 10 gives grade 4.
        const int grade = schoolYear - app.roster.cohortYearByNumber[static_cast<std::size_t>(r.pupilNumber)] - 6;
        if (!InGradeGroup(gradeGroup, grade))
            continue;
        GradeTableRow row;
        row.level = r.level;
        row.pupil = r.pupilNumber;
        row.playDate = r.playDate;
        row.playClock = r.playClock;
        row.seconds = r.seconds;
        row.points = DisplayPoints(app, r.seconds, r.level);
        row.grade = grade;
        row.viewer = r.pupilNumber == app.pupilId;
        rows.push_back(row);
    }
    return rows;
}

} // namespace

std::vector<GradeTableRow> TodayTable(const AppState& app, const std::vector<ScoreRecordFields>& records,
                                      const QString& gradeGroup)
{
    const double today = DateSerial(app.clock->Today());
    // Uses equality with today's serial, so only records dated exactly that serial are kept.
    return Collect(app, records, gradeGroup, [&](const ScoreRecordFields& r) { return r.playDate == today; });
}

std::vector<GradeTableRow> RangeTable(const AppState& app, const std::vector<ScoreRecordFields>& records,
                                      int daysBack, const QString& gradeGroup)
{
    const QDateTime now = app.clock->Now();
    // Same moment-minus-days limit as WithinDaysBack, computed once instead of per record.
    const double limit = DateSerial(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0 - daysBack;
    return Collect(app, records, gradeGroup, [&](const ScoreRecordFields& r) { return r.playDate > limit; });
}

std::vector<GradeTableRow> OwnTimesTable(const AppState& app, const std::vector<ScoreRecordFields>& records,
                                         const QString& gradeGroup)
{
    const QDateTime now = app.clock->Now();
    // Own times reach back kOwnTimesDaysBack days and must also carry the viewer's pupil number.
    const double limit = DateSerial(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0 - kOwnTimesDaysBack;
    return Collect(app, records, gradeGroup, [&](const ScoreRecordFields& r) {
        return r.pupilNumber == app.pupilId && r.playDate > limit;
    });
}
