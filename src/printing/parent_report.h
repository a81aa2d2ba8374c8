#pragma once
#include "drill/mistake_diagnosis.h"
#include "results/store/score_store.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

struct AppState;

// The figures of the monthly report for parents, worked out from the score records with the
// statistics' own rules: a run counts when it was finished (below 5000 seconds), points are the
// statistics' points of every record, levels outside 1..100 are left out.

// One level the pupil touched in the month.
struct LevelMonthFigures {
    int level = 0;
    int runs = 0;                 // finished runs this month
    int previousRuns = 0;         // finished runs the month before
    int withinTarget = 0;         // finished runs at or under the level's target time
    int previousWithinTarget = 0;
    int points = 0;
    int previousPoints = 0;
    int bestSeconds = 0;          // fastest finished run of the month; 0 when none was finished
    int targetTime = 0;
    std::vector<int> dailyPoints; // points of each day of the month, day 1 first
};

struct PupilMonthReport {
    int pupilNumber = 0;
    QString pupilName;
    QDate month;                  // the first day of the month
    bool anyRecord = false;       // some record of the month, of any level
    std::vector<LevelMonthFigures> levels;   // levels with a record this month, in level order
    MistakeKind topMistake = MistakeKind::None;
    int topMistakeCount = 0;
};

// The month a text such as "2026-12" names (its first day); invalid when the text is no month.
QDate ParseReportMonth(const QString& text);

// Figures of the given pupils from one pass over `records`; `mistakes` holds each pupil's wrong
// answers of the month per diagnosis (same order as `pupils`, or empty for none known).
std::vector<PupilMonthReport> ComputeMonthReports(const AppState& app, const std::vector<ScoreRecordFields>& records,
                                                  const std::vector<int>& pupils, const QDate& month,
                                                  const std::vector<std::array<int, kMistakeKindCount>>& mistakes = {});
