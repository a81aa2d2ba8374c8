#include "hub/rankings.h"

#include "results/store/score_store.h"
#include "selection/roster.h"
#include "startup/app_state.h"

#include <algorithm>
#include <array>
#include <numeric>

RankingKind RankingKindFor(int rankingMode, int pointsOrder)
{
    if (rankingMode != 2)
        return RankingKind::Time;
    return pointsOrder == 2 ? RankingKind::TodayPoints : RankingKind::TotalPoints;
}

bool InGradeGroup(const QString& group, int grade)
{
    if (group == u"家族")
        return true;
    return PassesFilter(group, grade);
}

QString GradeMark(int grade)
{
    static const QString marks[] = {QStringLiteral("　"), QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③"),
                                    QStringLiteral("④"), QStringLiteral("⑤"), QStringLiteral("⑥"), QStringLiteral("Ⅰ"),
                                    QStringLiteral("Ⅱ"), QStringLiteral("Ⅲ")};
    return marks[grade >= 1 && grade <= 9 ? grade : 0];
}

namespace {
// The key's words as unsigned numbers that sort as the signed ones do.
inline std::uint64_t Ordered(std::int64_t v) { return static_cast<std::uint64_t>(v) ^ (std::uint64_t{1} << 63); }
} // namespace

void SortByKey(std::vector<RankKey>& keys, std::vector<int>& payload)
{
    // A stable least-significant-digit radix sort, a byte at a time over (second, first): equal keys
    // keep their order as a merge sort leaves them. Most bytes are the same in every key (times
    // below 100000, points of a few digits), and those passes are skipped after one count.
    const std::size_t n = keys.size();
    if (n < 2)
        return;
    std::vector<std::size_t> order(n);
    std::vector<std::size_t> spare(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::uint64_t> words(n);
    for (int word = 0; word < 2; ++word) {
        for (std::size_t i = 0; i < n; ++i)
            words[i] = Ordered(word == 0 ? keys[i].second : keys[i].first);
        for (int shift = 0; shift < 64; shift += 8) {
            std::array<std::size_t, 257> start{};
            for (std::size_t i = 0; i < n; ++i)
                ++start[((words[i] >> shift) & 0xFF) + 1];
            if (std::any_of(start.begin() + 1, start.end(), [n](std::size_t c) { return c == n; }))
                continue;
            for (std::size_t b = 1; b < start.size(); ++b)
                start[b] += start[b - 1];
            for (std::size_t i : order)
                spare[start[(words[i] >> shift) & 0xFF]++] = i;
            order.swap(spare);
        }
    }
    std::vector<RankKey> sortedKeys;
    std::vector<int> sortedPayload;
    sortedKeys.reserve(n);
    sortedPayload.reserve(n);
    for (std::size_t i : order) {
        sortedKeys.push_back(keys[i]);
        sortedPayload.push_back(payload[i]);
    }
    keys = std::move(sortedKeys);
    payload = std::move(sortedPayload);
}

int ReportSchoolYear(const AppState& app)
{
    return app.roster.schoolYear != 0 ? app.roster.schoolYear : SchoolYear(app);
}

std::vector<RankingRow> BuildRanking(const AppState& app, int level, RankingKind kind, const QString& gradeGroup)
{
    std::vector<RankingRow> rows;
    if (level < 1 || level >= kMaxLevels)
        return rows;
    const int schoolYear = ReportSchoolYear(app);
    // The group test once per grade, not once per pupil.
    std::array<std::int8_t, 64> groupByGrade;
    groupByGrade.fill(-1);
    auto inGroup = [&](int grade) {
        if (grade < -20 || grade >= 44)
            return InGradeGroup(gradeGroup, grade);
        std::int8_t& known = groupByGrade[static_cast<std::size_t>(grade + 20)];
        if (known < 0)
            known = InGradeGroup(gradeGroup, grade) ? 1 : 0;
        return known == 1;
    };
    const int lines = std::min<int>(app.roster.rosterCount, static_cast<int>(app.roster.pupilNumberByLine.size()));

    // Every roster line, keyed; the arrays follow the roster, however long it is.
    std::vector<RankingRow> all;
    std::vector<RankKey> keys;
    std::vector<int> payload;
    all.reserve(static_cast<std::size_t>(lines));
    keys.reserve(static_cast<std::size_t>(lines));
    payload.reserve(static_cast<std::size_t>(lines));
    for (int k = 0; k < lines; ++k) {
        const int p = app.roster.pupilNumberByLine[static_cast<std::size_t>(k)];
        if (p < 0 || p >= kMaxPupils)
            continue;
        RankingRow r;
        r.pupil = p;
        r.grade = schoolYear - app.roster.cohortYearByNumber[static_cast<std::size_t>(p)] - 6;
        r.viewer = p == app.pupilId;
        r.bestSeconds = BestSeconds(app.scores, p, level);
        const PupilLevelStats& s = app.stats.At(p, level);
        r.todayPoints = s.todayPoints;
        r.totalPoints = s.totalPoints;
        RankKey key;
        switch (kind) {
        case RankingKind::Time:
            key = {r.bestSeconds, 0};
            break;
        case RankingKind::TotalPoints:
            key = {-r.totalPoints, -r.todayPoints};
            break;
        case RankingKind::TodayPoints:
            key = {-r.todayPoints, -r.totalPoints};
            break;
        }
        payload.push_back(static_cast<int>(all.size()));
        keys.push_back(key);
        all.push_back(r);
    }
    SortByKey(keys, payload);

    // Competition ranks over the whole sorted roster, before the grade group narrows it.
    auto rankValue = [&](const RankingRow& r) -> std::int64_t {
        switch (kind) {
        case RankingKind::Time:
            return r.bestSeconds;
        case RankingKind::TotalPoints:
            return r.totalPoints;
        case RankingKind::TodayPoints:
            return r.todayPoints;
        }
        return 0;
    };
    rows.reserve(payload.size());
    std::int64_t previous = 0;
    int previousRank = 0;
    for (std::size_t m = 0; m < payload.size(); ++m) {
        RankingRow r = all[static_cast<std::size_t>(payload[m])];
        const std::int64_t v = rankValue(r);
        r.rank = (m > 0 && v == previous) ? previousRank : static_cast<int>(m) + 1;
        previous = v;
        previousRank = r.rank;
        if (!inGroup(r.grade))
            continue;
        if (kind == RankingKind::TodayPoints && r.todayPoints == 0)
            continue;
        rows.push_back(r);
    }
    return rows;
}
