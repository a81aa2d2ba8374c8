#pragma once
// A school built in memory for the ranking, table and chart tests: a roster with grades, the
// statistics and best times of chosen pupils, and score records dated from a fake today.
#include "common/date_serial.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"
#include "support/fakes.h"

#include <QString>
#include <memory>

struct ReportSchool {
    static constexpr int kSchoolYear = 2026;
    FakeClock clock;
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    AppState& app = *state;

    explicit ReportSchool(int levels = 3)
    {
        app.clock = &clock;
        app.programTitle = QStringLiteral("ケタワザ筆算");
        app.levelCount = levels;
        app.finalLevel = levels;
        for (int i = 1; i <= levels; ++i) {
            app.levelNames[static_cast<std::size_t>(i)] = QStringLiteral("レベル") + QString::number(i);
            app.criteria[static_cast<std::size_t>(i)].targetTime = 60;
        }
        app.roster.schoolYear = kSchoolYear;
    }

    // Adds a roster line for `pupil` in `grade` (1..6 elementary, 7..9 junior high).
    void AddPupil(int pupil, const QString& name, int grade)
    {
        app.roster.pupilNumberByLine.push_back(pupil);
        app.roster.rosterCount = static_cast<int>(app.roster.pupilNumberByLine.size());
        app.roster.pupilNameByNumber[static_cast<std::size_t>(pupil)] = name;
        app.roster.cohortYearByNumber[static_cast<std::size_t>(pupil)] = static_cast<std::int16_t>(kSchoolYear - 6 - grade);
    }
    void SetBest(int pupil, int level, int seconds) { app.scores.best.Lower(pupil, level, seconds); }
    void SetPoints(int pupil, int level, int total, int today)
    {
        PupilLevelStats& s = app.stats.At(pupil, level);
        s.totalPoints = total;
        s.todayPoints = today;
    }

    static ScoreRecordFields Record(int pupil, int level, int seconds, double playDate, double clock = 0.4)
    {
        ScoreRecordFields r;
        r.pupilNumber = static_cast<std::int16_t>(pupil);
        r.level = static_cast<std::int16_t>(level);
        r.seconds = seconds;
        r.playDate = playDate;
        r.playClock = clock;
        return r;
    }
    double Today(int daysBack = 0) const { return DateSerial(clock.Today().addDays(-daysBack)); }
};
