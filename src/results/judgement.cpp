#include "results/judgement.h"

#include "common/date_serial.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "results/store/score_store.h"
#include "results/stats_basis.h"
#include "startup/app_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// The shared data folder could not take the run (read-only, away, full); it waits on this PC.
const QString kRunKeptOnThisPcText = QStringLiteral(
    "今回の成績は、このパソコンに保存しました。成績ファイルに書き込めるようになったら、自動で追加されます。");

bool LevelInTable(int level) { return level >= 1 && level <= 100; }
bool PupilInTable(int pupil) { return pupil >= 0 && pupil < kMaxPupils; }

// Base points of the rows of the points table, first match wins.
constexpr std::array<int, 6> kRowBase{20, 10, 5, 3, 1, 0};

// The row of the points table for a time against a target; `firstRow` is the outcome of the first
// row's test, which the statistics and the results screen word differently.
int TableRow(std::int64_t t, std::int64_t target, bool firstRow)
{
    // The rows are tested from the last to the first, each later test overriding, so that the
    // statistics over randomly spread times run without a mispredicted branch per record. The first
    // test that holds in the order no result, first row, 1, 2, 3, 4 decides, as in the table.
    int row = 5;
    row = t < 10 * target ? 4 : row;
    row = t < 5 * target ? 3 : row;
    row = t < 2 * target ? 2 : row;
    row = t <= target ? 1 : row;
    row = firstRow ? 0 : row;
    row = t >= kNoResultSeconds ? 5 : row;
    return row;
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

// Adds the loaded records to app.stats, whose entries the load has already numbered. The window
// tests decide how much each record adds rather than whether it adds, so that randomly dated records
// do not cost a mispredicted branch each.
template <bool kSaturate>
void AccumulateRecords(AppState& app, std::size_t n, const LevelRule* rules, double today)
{
    const LoadedScores& s = app.scores;
    const double* dates = s.recDate.data();
    const std::int16_t* levels = s.recLevel.data();
    const std::int32_t* times = s.recSeconds.data();
    const std::int32_t* entries = s.recEntry.data();
    const double tomorrow = today + 1.0;
    const auto add = [](std::int32_t& sum, int points) {
        if constexpr (kSaturate) AddPoints(sum, points); else sum += points;
    };
    // The entry of a record a few ahead is fetched while this one is added; over many pupils and
    // levels the entries are spread wider than the cache.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n)
            __builtin_prefetch(&app.stats.Entry(entries[i + kAhead]));
        const int level = levels[i];
        // Only a damaged file holds such records; the load never hands them on.
        if (level < 1 || level > 100)
            continue;
        const std::int64_t t = times[i];
        const double date = dates[i];
        const LevelRule& rule = rules[level];
        const int finished = t < kFinishedBelow ? 1 : 0;
        const int row = TableRow(t, rule.target, 2 * t <= rule.target);
        const int points = rule.rowPoints[static_cast<std::size_t>(row)];
        const bool inPass = date > rule.passFrom;
        const bool inOveruse = date > rule.overuseFrom;
        // Dated today: the date part of the serial is today's (dates below 0 never get here).
        const bool isToday = date >= today && date < tomorrow;

        PupilLevelStats& e = app.stats.Entry(entries[i]);
        e.totalCount = static_cast<std::int16_t>(e.totalCount + finished);
        add(e.totalPoints, points);
        e.passWindowCount = static_cast<std::int16_t>(e.passWindowCount + (inPass ? finished : 0));
        add(e.passWindowPoints, inPass ? points : 0);
        e.overuseWindowCount = static_cast<std::int16_t>(e.overuseWindowCount + (inOveruse ? finished : 0));
        add(e.overuseWindowPoints, inOveruse ? points : 0);
        // Adding 0.0f leaves the count as it is: it starts at +0 and only ever grows by whole ones.
        e.todayCount += isToday && finished ? 1.0f : 0.0f;
        add(e.todayPoints, isToday ? points : 0);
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
    const Status loaded = LoadScoreRecords(app);
    if (!loaded) {
        app.stats.Clear();
        app.statsBasis.valid = false;
        return loaded;
    }

    // Everything that depends only on the level is worked out once, not once per record: the window
    // starts and the points of each row of the points table.
    StatsBasis basis;
    basis.valid = true;
    basis.decodedLoad = app.scores.decodedLoads;
    basis.today = DateSerial(app.clock->Today());
    const double nowSerial = NowSerial(app);
    for (int level = 1; level <= 100; ++level) {
        const LevelCriteria& c = app.criteria[static_cast<std::size_t>(level)];
        LevelRule& rule = basis.rules[static_cast<std::size_t>(level)];
        rule.target = c.targetTime;
        rule.passFrom = WindowStart(nowSerial, c.passWindowDays);
        rule.overuseFrom = WindowStart(nowSerial, c.overuseWindowDays);
        for (std::size_t row = 0; row < kRowBase.size(); ++row)
            rule.rowPoints[row] = MultiplyAndFloor(kRowBase[row], c.pointMultiplier);
    }
    // The same records under the same rules (the hub and the results screen recompute on every
    // showing, mostly with nothing changed): the sums in the table are the ones this pass would make.
    if (SumsStillHold(app.statsBasis, basis, app.scores)) {
        app.statsBasis = basis;
        return {};
    }
    app.statsBasis = basis;
    ++app.statsSummed;
    const std::array<LevelRule, kMaxLevels>& rules = basis.rules;

    const LoadedScores& s = app.scores;
    std::size_t n = static_cast<std::size_t>(std::max(s.recordCount, 0));
    n = std::min({n, s.recDate.size(), s.recLevel.size(), s.recSeconds.size(), s.recEntry.size()});
    // Every pupil and level of the load gets its (zero) entry under the load's numbering.
    app.stats.ResetTo(s.best.Numbering());
    // Sums of at most n runs of this size cannot leave int; only absurd multipliers need the
    // saturating sums.
    std::int64_t largest = 0;
    for (int level = 1; level <= 100; ++level) {
        for (const int points : rules[static_cast<std::size_t>(level)].rowPoints)
            largest = std::max(largest, std::abs(static_cast<std::int64_t>(points)));
    }
    const bool sumsFit = largest * static_cast<std::int64_t>(n) <= std::numeric_limits<std::int32_t>::max();
    if (sumsFit)
        AccumulateRecords<false>(app, n, rules.data(), basis.today);
    else
        AccumulateRecords<true>(app, n, rules.data(), basis.today);
    return {};
}

Status RecordRunResult(AppState& app, int level)
{
    const int pupil = app.pupilId;
    const std::int32_t t = app.seconds;
    const bool inTable = LevelInTable(level) && PupilInTable(pupil);

    // The best times and level bests change here, outside a load; the next load decodes afresh.
    app.scores.matchesReadBuffer = false;
    if (inTable) {
        const PupilLevelStats& before = StatsOf(app, pupil, level);
        const LevelCriteria& c = app.criteria[static_cast<std::size_t>(level)];
        app.alreadyCleared = before.totalCount >= c.clearCount && before.totalPoints >= c.clearPoints;

        if (app.scores.best.Lower(pupil, level, t))
            app.newPersonalBest = true;
    }

    bool spooled = false;
    const Status appended = AppendOrSpoolScoreRecord(app, spooled);
    if (!appended)
        return appended;
    if (spooled && app.shell)
        app.shell->ShowMessage(QStringLiteral("注意"), kRunKeptOnThisPcText, MessageIcon::Information);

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
