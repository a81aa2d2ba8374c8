#pragma once
#include <QString>
#include <cstdint>
#include <vector>

struct AppState;

// The per-level rankings of the hub: every pupil of the roster ordered by best time, by total
// points or by today's points, with competition ranks, narrowed to a grade group afterwards.
// Rows carry numbers only; report_lines turns them into the fixed-width list texts.

enum class RankingKind { Time, TotalPoints, TodayPoints };

// The kind a display mode (1 time, 2 points) and points order (1 total, 2 today) ask for. A mode
// or order that is not set yet (0) counts as 1.
RankingKind RankingKindFor(int rankingMode, int pointsOrder);

struct RankingRow {
    int pupil = 0;
    int rank = 0;                 // competition rank over the whole roster, 1-based
    int grade = 0;                // grade number in the current school year
    bool viewer = false;          // the pupil who is looking at the page
    std::int32_t bestSeconds = 99999;
    std::int32_t todayPoints = 0;   // as the statistics hold them
    std::int32_t totalPoints = 0;
    friend bool operator==(const RankingRow&, const RankingRow&) = default;
};

// Grade groups: "家族" accepts everybody as "全学年" does, any unknown text nobody.
bool InGradeGroup(const QString& group, int grade);
// "①".."⑥" for grades 1..6, "Ⅰ".."Ⅲ" for 7..9, a full-width space otherwise.
QString GradeMark(int grade);

// A sort key compared as (first, second), smallest first.
struct RankKey {
    std::int64_t first = 0;
    std::int64_t second = 0;
    friend bool operator<(const RankKey& a, const RankKey& b)
    {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    }
    friend bool operator==(const RankKey& a, const RankKey& b) = default;
};
// Sorts keys ascending and moves each payload with its key; equal keys keep their order.
void SortByKey(std::vector<RankKey>& keys, std::vector<int>& payload);

// The ranking of `level` over the roster in app.roster, in rank order, with only the pupils of
// `gradeGroup` (ranks are counted before the group is applied). In today's order pupils without
// points today are left out. Roster lines whose pupil number is out of range are skipped.
std::vector<RankingRow> BuildRanking(const AppState& app, int level, RankingKind kind, const QString& gradeGroup);

// The rankings of levels 1..`levels` at once, element i the ranking of level i (element 0 empty),
// each exactly as BuildRanking makes it. One pass of the option buttons ranks every level: the
// statistics and best times are walked once instead of looked up for every pupil and level.
std::vector<std::vector<RankingRow>> BuildRankings(const AppState& app, int levels, RankingKind kind,
                                                   const QString& gradeGroup);

// The school year the rankings and tables count grades in: the roster's, or today's when no roster
// has been read.
int ReportSchoolYear(const AppState& app);
