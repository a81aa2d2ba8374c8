/*
 * Gathers one pupil's rank and points figures on one level from two rankings of the grade group.
 * The points walk counts and sums the pupils with positive total points and takes the pupil's
 * first row; the time walk stops at the pupil's row.
 */
#include "hub/panel_figures.h"

#include "hub/rankings.h"

PanelFigures ComputePanelFigures(const AppState& app, int level, int pupil, int pointsOrder, const QString& gradeGroup)
{
    PanelFigures f;
    // Mode 2 forces a points ranking, so `pointsOrder` chooses only between total and today's
    // order.
    const RankingKind pointsKind = RankingKindFor(2, pointsOrder);
    for (const RankingRow& r : BuildRanking(app, level, pointsKind, gradeGroup)) {
        if (r.totalPoints > 0) {
            ++f.pointsPupilCount;
            f.pointsSum += r.totalPoints;
        }
        if (r.pupil == pupil && !f.pointsListed) {
            f.pointsListed = true;
            f.pointsRank = r.rank;
            f.pointsOfPupil = r.totalPoints;
        }
    }
    for (const RankingRow& r : BuildRanking(app, level, RankingKind::Time, gradeGroup)) {
        if (r.pupil == pupil) {
            f.timeListed = true;
            // 99999 is the best-seconds value that marks no time, so a listed pupil may still have
            // no record.
            f.timeHasRecord = r.bestSeconds != 99999;
            f.timeRank = r.rank;
            break;
        }
    }
    return f;
}
