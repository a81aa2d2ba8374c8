#pragma once
#include <QString>
#include <cstdint>

struct AppState;

// The rank and points figures of one pupil on one level for the summary beside a chart, looked up
// by the pupil's number in the rankings of the hub's grade group.
struct PanelFigures {
    bool timeListed = false;        // the pupil is in the time ranking of the group
    bool timeHasRecord = false;     // ... with a time
    int timeRank = 0;
    bool pointsListed = false;      // the pupil is in the points ranking of the group
    int pointsRank = 0;
    std::int64_t pointsOfPupil = 0;
    int pointsPupilCount = 0;       // listed pupils with more than 0 total points
    std::int64_t pointsSum = 0;     // their total points
};

// `pointsOrder` is the hub's current points order (0 counts as 1).
PanelFigures ComputePanelFigures(const AppState& app, int level, int pupil, int pointsOrder, const QString& gradeGroup);
