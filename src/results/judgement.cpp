#include "results/judgement.h"

#include "common/date_serial.h"
#include "platform/clock.h"
#include "results/score_file.h"
#include "startup/app_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

bool LevelInTable(int level) { return level >= 1 && level <= 100; }
bool PupilInTable(int pupil) { return pupil >= 0 && pupil < kMaxPupils; }

// Base points of the rows of the points table, first match wins.
constexpr std::array<int, 6> kRowBase{20, 10, 5, 3, 1, 0};

// The row of the points table for a time against a target; `firstRow` is the outcome of the first
// row's test, which the statistics and the results screen word differently.
int TableRow(std::int64_t t, std::int64_t target, bool firstRow)
{
    if (t >= kNoResultSeconds)
        return 5;
    if (firstRow)
        return 0;
    if (t <= target)
        return 1;
    if (t < 2 * target)
        return 2;
    if (t < 5 * target)
        return 3;
    if (t < 10 * target)
        return 4;
    return 5;
}

// The statistics compare twice the time with the target (the exact half); the results screen
// compares the time with half the target rounded to the even neighbour.
bool InFirstRow(std::int64_t t, std::int64_t target, bool halfRoundedToEven)
{
    if (!halfRoundedToEven)
        return 2 * t <= target;
    const double half = static_cast<double>(target) / 2.0;
    double rounded = std::floor(half);
    if (half - rounded == 0.5 && std::fmod(rounded, 2.0) != 0.0)
        rounded += 1.0;
    return static_cast<double>(t) <= rounded;
}

int BaseFromTable(std::int64_t t, std::int64_t target, bool halfRoundedToEven)
{
    return kRowBase[static_cast<std::size_t>(TableRow(t, target, InFirstRow(t, target, halfRoundedToEven)))];
}

int MultiplyAndFloor(int basePoints, float multiplier)
{
    const float product = static_cast<float>(basePoints) * multiplier;
    // A damaged criteria file may hold a multiplier no point total can carry; keep within int.
    if (std::isnan(product))
        return 0;
    const double floored = std::floor(static_cast<double>(product));
    if (floored >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (floored <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<int>(floored);
}

// Point sums saturate instead of wrapping when a huge multiplier meets many runs.
void AddPoints(std::int32_t& sum, int points)
{
    const std::int64_t s = static_cast<std::int64_t>(sum) + points;
    if (s > std::numeric_limits<std::int32_t>::max())
        sum = std::numeric_limits<std::int32_t>::max();
    else if (s < std::numeric_limits<std::int32_t>::min())
        sum = std::numeric_limits<std::int32_t>::min();
    else
        sum = static_cast<std::int32_t>(s);
}

double NowSerial(const AppState& app)
{
    const QDateTime now = app.clock->Now();
    return DateSerial(now.date()) + ClockSerial(now.time().msecsSinceStartOfDay() / 1000.0);
}

// A record belongs to a window of d days when its date is later than the present moment minus d days;
// an empty or text value counts as 0 days.
double WindowStart(double nowSerial, const VariantValue& days) { return nowSerial - days.AsNumber(); }

const PupilLevelStats& StatsOf(const AppState& app, int pupil, int level)
{
    static const PupilLevelStats kNone{};
    if (!PupilInTable(pupil) || level < 0 || level >= kMaxLevels)
        return kNone;
    return app.stats.At(pupil, level);
}

struct LevelRule {
    std::int64_t target = 0;
    double passFrom = 0.0;
    double overuseFrom = 0.0;
    std::array<int, 6> rowPoints{};   // points of each row of the points table
};

// Adds the loaded records to app.stats.
template <bool kSaturate>
void AccumulateRecords(AppState& app, std::size_t n, const LevelRule* rules, double today)
{
    const LoadedScores& s = app.scores;
    const double* dates = s.recDate.data();
    const std::int16_t* pupils = s.recPupil.data();
    const std::int16_t* levels = s.recLevel.data();
    const std::int32_t* times = s.recSeconds.data();
    const double tomorrow = today + 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        const int level = levels[i];
        const int pupil = pupils[i];
        // Only a damaged file holds such records; they must never index the table.
        if (level < 1 || level > 100 || pupil < 0 || pupil >= kMaxPupils)
            continue;
        const std::int64_t t = times[i];
        const double date = dates[i];
        const LevelRule& rule = rules[level];
        const bool finished = t < kFinishedBelow;
        const int row = TableRow(t, rule.target, 2 * t <= rule.target);
        const int points = rule.rowPoints[static_cast<std::size_t>(row)];

        PupilLevelStats& e = app.stats.At(pupil, level);
        if (finished)
            ++e.totalCount;
        if (date > rule.passFrom) {
            if (finished)
                ++e.passWindowCount;
            if constexpr (kSaturate) AddPoints(e.passWindowPoints, points); else e.passWindowPoints += points;
        }
        if (date > rule.overuseFrom) {
            if (finished)
                ++e.overuseWindowCount;
            if constexpr (kSaturate) AddPoints(e.overuseWindowPoints, points); else e.overuseWindowPoints += points;
        }
        if constexpr (kSaturate) AddPoints(e.totalPoints, points); else e.totalPoints += points;
        // Dated today: the date part of the serial is today's (dates below 0 never get here).
        if (date >= today && date < tomorrow) {
            if (finished)
                e.todayCount += 1.0f;
            if constexpr (kSaturate) AddPoints(e.todayPoints, points); else e.todayPoints += points;
        }
    }
}

} // namespace

int BasePoints(const AppState& app, int seconds, int level)
{
    if (level < 0 || level >= kMaxLevels)
        return 0;
    return BaseFromTable(seconds, app.criteria[static_cast<std::size_t>(level)].targetTime, false);
}

int DisplayBasePoints(const AppState& app, int seconds, int level)
{
    if (level < 0 || level >= kMaxLevels)
        return 0;
    return BaseFromTable(seconds, app.criteria[static_cast<std::size_t>(level)].targetTime, true);
}

int ApplyMultiplier(const AppState& app, int basePoints, int level)
{
    if (level < 0 || level >= kMaxLevels)
        return 0;
    return MultiplyAndFloor(basePoints, app.criteria[static_cast<std::size_t>(level)].pointMultiplier);
}

int RunPoints(const AppState& app, int seconds, int level)
{
    return ApplyMultiplier(app, BasePoints(app, seconds, level), level);
}

bool InPassWindow(const AppState& app, double playDate, int level)
{
    if (level < 0 || level >= kMaxLevels)
        return false;
    return playDate > WindowStart(NowSerial(app), app.criteria[static_cast<std::size_t>(level)].passWindowDays);
}

bool InOveruseWindow(const AppState& app, double playDate, int level)
{
    if (level < 0 || level >= kMaxLevels)
        return false;
    return playDate > WindowStart(NowSerial(app), app.criteria[static_cast<std::size_t>(level)].overuseWindowDays);
}

bool IsDatedToday(const AppState& app, double playDate)
{
    // The date part of the serial (a stored date carries none, but a damaged one might).
    return std::trunc(playDate) == DateSerial(app.clock->Today());
}

Status RecomputeLevelStats(AppState& app)
{
    app.stats.Clear();
    const Status loaded = LoadScoreRecords(app);
    if (!loaded)
        return loaded;

    // Everything that depends only on the level is worked out once, not once per record: the window
    // starts and the points of each row of the points table.
    std::array<LevelRule, kMaxLevels> rules;
    const double nowSerial = NowSerial(app);
    for (int level = 1; level <= 100; ++level) {
        const LevelCriteria& c = app.criteria[static_cast<std::size_t>(level)];
        LevelRule& rule = rules[static_cast<std::size_t>(level)];
        rule.target = c.targetTime;
        rule.passFrom = WindowStart(nowSerial, c.passWindowDays);
        rule.overuseFrom = WindowStart(nowSerial, c.overuseWindowDays);
        for (std::size_t row = 0; row < kRowBase.size(); ++row)
            rule.rowPoints[row] = MultiplyAndFloor(kRowBase[row], c.pointMultiplier);
    }
    const LoadedScores& s = app.scores;
    std::size_t n = static_cast<std::size_t>(std::max(s.recordCount, 0));
    n = std::min({n, s.recDate.size(), s.recPupil.size(), s.recLevel.size(), s.recSeconds.size()});
    // Sums of at most n runs of this size cannot leave int; only absurd multipliers need the
    // saturating sums.
    std::int64_t largest = 0;
    for (int level = 1; level <= 100; ++level) {
        for (const int points : rules[static_cast<std::size_t>(level)].rowPoints)
            largest = std::max(largest, std::abs(static_cast<std::int64_t>(points)));
    }
    const bool sumsFit = largest * static_cast<std::int64_t>(n) <= std::numeric_limits<std::int32_t>::max();
    const double today = DateSerial(app.clock->Today());
    if (sumsFit)
        AccumulateRecords<false>(app, n, rules.data(), today);
    else
        AccumulateRecords<true>(app, n, rules.data(), today);
    return {};
}

Status RecordRunResult(AppState& app, int level)
{
    const int pupil = app.pupilId;
    const std::int32_t t = app.seconds;
    const bool inTable = LevelInTable(level) && PupilInTable(pupil);

    if (inTable) {
        const PupilLevelStats& before = StatsOf(app, pupil, level);
        const LevelCriteria& c = app.criteria[static_cast<std::size_t>(level)];
        app.alreadyCleared = before.totalCount >= c.clearCount && before.totalPoints >= c.clearPoints;

        const std::size_t index = static_cast<std::size_t>(level) * kMaxPupils + static_cast<std::size_t>(pupil);
        if (index < app.scores.bestSeconds.size()) {
            if (t < app.scores.bestSeconds[index]) {
                app.newPersonalBest = true;
                if (app.scores.bestSeconds[index] == 99999)
                    app.scores.bestTouched.push_back(static_cast<std::int32_t>(index));
                app.scores.bestSeconds[index] = t;
            }
        } else if (t < 99999) {
            // Nothing loaded yet: the previous best is "none" (99999).
            app.newPersonalBest = true;
        }
    }

    const Status appended = AppendScoreRecord(app);
    if (!appended)
        return appended;

    if (LevelInTable(level)) {
        std::int32_t& levelBest = app.scores.levelBestSeconds[static_cast<std::size_t>(level)];
        if (t < levelBest) {
            levelBest = t;
            app.newLevelBest = true;
        }
    }
    return {};
}

bool IsCleared(const AppState& app, int pupil, int level)
{
    if (level < 0 || level >= kMaxLevels)
        return false;
    const PupilLevelStats& s = StatsOf(app, pupil, level);
    const LevelCriteria& c = app.criteria[static_cast<std::size_t>(level)];
    return s.passWindowCount >= c.clearCount && s.passWindowPoints >= c.clearPoints;
}

bool IsOverdone(const AppState& app, int pupil, int level)
{
    if (level < 0 || level >= kMaxLevels)
        return false;
    const PupilLevelStats& s = StatsOf(app, pupil, level);
    const LevelCriteria& c = app.criteria[static_cast<std::size_t>(level)];
    const double countLimit = c.overuseCount.AsNumber();
    const double pointsLimit = c.overusePoints.AsNumber();
    return (countLimit != 0.0 && s.overuseWindowCount >= countLimit)
        || (pointsLimit != 0.0 && s.overuseWindowPoints >= pointsLimit);
}

bool AnyLevelHasClearCount9999(const AppState& app)
{
    for (int level = 1; level <= 100; ++level) {
        if (app.criteria[static_cast<std::size_t>(level)].clearCount == 9999)
            return true;
    }
    return false;
}

bool ShowsFinalLevelBanner(const AppState& app, int pupil, int level)
{
    return level == app.finalLevel && IsCleared(app, pupil, level) && !AnyLevelHasClearCount9999(app);
}

bool PlaysFinalLevelPassSound(const AppState& app, int pupil, int level)
{
    return level == app.finalLevel && IsCleared(app, pupil, level) && !app.alreadyCleared;
}
