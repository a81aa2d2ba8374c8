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

struct SortScratch {
    std::vector<std::uint64_t> words;
    std::vector<std::uint32_t> spare;
};

// The order that sorts `keys` ascending, equal keys in their given order: a stable least-significant
// digit radix sort, a byte at a time over (second, first). Each word is taken relative to its
// smallest value, so only the bytes that its spread needs are passed over (times below 100000 take
// three, points of a few digits two, a word that is the same in every key none).
void StableOrder(const std::vector<RankKey>& keys, std::vector<std::uint32_t>& order, SortScratch& scratch)
{
    const std::size_t n = keys.size();
    order.resize(n);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    if (n < 2)
        return;
    std::vector<std::uint64_t>& words = scratch.words;
    std::vector<std::uint32_t>& spare = scratch.spare;
    words.resize(n);
    spare.resize(n);
    for (int word = 0; word < 2; ++word) {
        std::uint64_t low = ~std::uint64_t{0};
        std::uint64_t high = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t w = Ordered(word == 0 ? keys[i].second : keys[i].first);
            words[i] = w;
            low = std::min(low, w);
            high = std::max(high, w);
        }
        const std::uint64_t spread = high - low;
        if (spread == 0)
            continue;
        for (std::uint64_t& w : words)
            w -= low;
        for (int shift = 0; shift < 64 && (spread >> shift) != 0; shift += 8) {
            std::array<std::size_t, 257> start{};
            for (std::size_t i = 0; i < n; ++i)
                ++start[((words[i] >> shift) & 0xFF) + 1];
            if (std::any_of(start.begin() + 1, start.end(), [n](std::size_t c) { return c == n; }))
                continue;
            for (std::size_t b = 1; b < start.size(); ++b)
                start[b] += start[b - 1];
            for (std::uint32_t i : order)
                spare[start[(words[i] >> shift) & 0xFF]++] = i;
            order.swap(spare);
        }
    }
}

} // namespace

void SortByKey(std::vector<RankKey>& keys, std::vector<int>& payload)
{
    if (keys.size() < 2)
        return;
    std::vector<std::uint32_t> order;
    SortScratch scratch;
    StableOrder(keys, order, scratch);
    std::vector<RankKey> sortedKeys;
    std::vector<int> sortedPayload;
    sortedKeys.reserve(keys.size());
    sortedPayload.reserve(keys.size());
    for (std::uint32_t i : order) {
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

namespace {

// The roster lines a ranking orders, each with what does not depend on the level.
struct RankedLine {
    int pupil = 0;
    int grade = 0;
    bool viewer = false;
    bool inGroup = false;
};

std::vector<RankedLine> RankedLines(const AppState& app, const QString& gradeGroup)
{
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
    // Every roster line; the arrays follow the roster, however long it is. Lines whose pupil number
    // is out of range are skipped.
    const int count = std::min<int>(app.roster.rosterCount, static_cast<int>(app.roster.pupilNumberByLine.size()));
    std::vector<RankedLine> lines;
    lines.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int k = 0; k < count; ++k) {
        const int p = app.roster.pupilNumberByLine[static_cast<std::size_t>(k)];
        if (p < 0 || p >= kMaxPupils)
            continue;
        RankedLine l;
        l.pupil = p;
        l.grade = schoolYear - app.roster.cohortYearByNumber[static_cast<std::size_t>(p)] - 6;
        l.viewer = p == app.pupilId;
        l.inGroup = inGroup(l.grade);
        lines.push_back(l);
    }
    return lines;
}

// One level's figures for each ranked line.
struct LineFigures {
    std::vector<std::int32_t> best;
    std::vector<std::int32_t> today;
    std::vector<std::int32_t> total;
};

struct RankScratch {
    std::vector<RankKey> keys;
    std::vector<std::uint32_t> order;
    SortScratch sort;
};

// Sorts the lines by the kind's key, gives competition ranks over the whole roster and then keeps
// the lines of the grade group (and, in today's order, those with points today).
std::vector<RankingRow> RankLines(const std::vector<RankedLine>& lines, const std::int32_t* best,
                                  const std::int32_t* today, const std::int32_t* total, RankingKind kind,
                                  RankScratch& scratch)
{
    const std::size_t n = lines.size();
    std::vector<RankKey>& keys = scratch.keys;
    keys.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        switch (kind) {
        case RankingKind::Time:
            keys[k] = {best[k], 0};
            break;
        case RankingKind::TotalPoints:
            keys[k] = {-std::int64_t{total[k]}, -std::int64_t{today[k]}};
            break;
        case RankingKind::TodayPoints:
            keys[k] = {-std::int64_t{today[k]}, -std::int64_t{total[k]}};
            break;
        }
    }
    StableOrder(keys, scratch.order, scratch.sort);

    // Competition ranks over the whole sorted roster, before the grade group narrows it.
    auto rankValue = [&](std::size_t k) -> std::int64_t {
        switch (kind) {
        case RankingKind::Time:
            return best[k];
        case RankingKind::TotalPoints:
            return total[k];
        case RankingKind::TodayPoints:
            return today[k];
        }
        return 0;
    };
    std::vector<RankingRow> rows;
    rows.reserve(n);
    std::int64_t previous = 0;
    int previousRank = 0;
    for (std::size_t m = 0; m < n; ++m) {
        const std::size_t k = scratch.order[m];
        const std::int64_t v = rankValue(k);
        const int rank = (m > 0 && v == previous) ? previousRank : static_cast<int>(m) + 1;
        previous = v;
        previousRank = rank;
        const RankedLine& line = lines[k];
        if (!line.inGroup)
            continue;
        if (kind == RankingKind::TodayPoints && today[k] == 0)
            continue;
        RankingRow r;
        r.pupil = line.pupil;
        r.rank = rank;
        r.grade = line.grade;
        r.viewer = line.viewer;
        r.bestSeconds = best[k];
        r.todayPoints = today[k];
        r.totalPoints = total[k];
        rows.push_back(r);
    }
    return rows;
}

} // namespace

std::vector<RankingRow> BuildRanking(const AppState& app, int level, RankingKind kind, const QString& gradeGroup)
{
    if (level < 1 || level >= kMaxLevels)
        return {};
    const std::vector<RankedLine> lines = RankedLines(app, gradeGroup);
    LineFigures f;
    f.best.reserve(lines.size());
    f.today.reserve(lines.size());
    f.total.reserve(lines.size());
    for (const RankedLine& l : lines) {
        f.best.push_back(BestSeconds(app.scores, l.pupil, level));
        const PupilLevelStats& s = app.stats.At(l.pupil, level);
        f.today.push_back(s.todayPoints);
        f.total.push_back(s.totalPoints);
    }
    RankScratch scratch;
    return RankLines(lines, f.best.data(), f.today.data(), f.total.data(), kind, scratch);
}

std::vector<std::vector<RankingRow>> BuildRankings(const AppState& app, int levels, RankingKind kind,
                                                   const QString& gradeGroup)
{
    levels = std::clamp(levels, 0, kMaxLevels - 1);
    std::vector<std::vector<RankingRow>> byLevel(static_cast<std::size_t>(levels) + 1);
    if (levels == 0)
        return byLevel;
    const std::vector<RankedLine> lines = RankedLines(app, gradeGroup);
    const std::size_t n = lines.size();
    if (n == 0)
        return byLevel;

    // Each pupil's roster lines (a number may stand on more than one line): the first, then a chain.
    std::vector<std::int32_t> firstLine(kMaxPupils, -1);
    std::vector<std::int32_t> nextLine(n, -1);
    for (std::size_t k = n; k-- > 0;) {
        std::int32_t& first = firstLine[static_cast<std::size_t>(lines[k].pupil)];
        nextLine[k] = first;
        first = static_cast<std::int32_t>(k);
    }

    // The stored best times and points of roster pupils, grouped by level (a counting sort of the
    // entries), so that each level's figures are laid over one small set of arrays in turn.
    struct Stored {
        std::int32_t line = 0;
        std::int32_t best = BestTimes::kNone;
        std::int32_t today = 0;
        std::int32_t total = 0;
        bool isBest = false;
    };
    std::vector<Stored> stored;
    std::vector<std::int32_t> levelOf;
    auto keep = [&](int pupil, int level, const Stored& figures) {
        if (level < 1 || level > levels || pupil < 0 || pupil >= kMaxPupils)
            return;
        for (std::int32_t k = firstLine[static_cast<std::size_t>(pupil)]; k >= 0; k = nextLine[static_cast<std::size_t>(k)]) {
            Stored s = figures;
            s.line = k;
            stored.push_back(s);
            levelOf.push_back(level);
        }
    };
    const BestTimes& best = app.scores.best;
    for (std::int32_t e = 0; e < best.Entries(); ++e) {
        const std::int32_t key = best.Index().KeyOf(e);
        Stored s;
        s.best = best.SecondsOf(e);
        s.isBest = true;
        keep(key % kMaxPupils, key / kMaxPupils, s);
    }
    app.stats.ForEachStored([&](int pupil, int level, const PupilLevelStats& st) {
        Stored s;
        s.today = st.todayPoints;
        s.total = st.totalPoints;
        keep(pupil, level, s);
    });
    std::vector<std::size_t> levelStart(static_cast<std::size_t>(levels) + 2, 0);
    for (std::int32_t level : levelOf)
        ++levelStart[static_cast<std::size_t>(level) + 1];
    for (std::size_t l = 1; l < levelStart.size(); ++l)
        levelStart[l] += levelStart[l - 1];
    std::vector<Stored> byLevelStored(stored.size());
    {
        std::vector<std::size_t> at(levelStart.begin(), levelStart.end() - 1);
        for (std::size_t i = 0; i < stored.size(); ++i)
            byLevelStored[at[static_cast<std::size_t>(levelOf[i])]++] = stored[i];
    }

    // One level at a time: what nobody has stored reads as no time and no points.
    LineFigures f;
    RankScratch scratch;
    for (int level = 1; level <= levels; ++level) {
        f.best.assign(n, BestTimes::kNone);
        f.today.assign(n, 0);
        f.total.assign(n, 0);
        const std::size_t l = static_cast<std::size_t>(level);
        for (std::size_t i = levelStart[l]; i < levelStart[l + 1]; ++i) {
            const Stored& s = byLevelStored[i];
            const std::size_t k = static_cast<std::size_t>(s.line);
            if (s.isBest) {
                f.best[k] = s.best;
            } else {
                f.today[k] = s.today;
                f.total[k] = s.total;
            }
        }
        byLevel[l] = RankLines(lines, f.best.data(), f.today.data(), f.total.data(), kind, scratch);
    }
    return byLevel;
}
