#include "results/judgement.h"

#include "common/date_serial.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "results/store/score_store.h"
#include "results/stats_basis.h"
#include "results/stats_pass.h"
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
    return kRowBase[static_cast<std::size_t>(PointsTableRow(t, target, InFirstRow(t, target, halfRoundedToEven)))];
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
    bool fresh = false;
    const Status read = ReadScoreWindow(app, fresh);
    if (!read) {
        app.stats.Clear();
        app.statsBasis.valid = false;
        return read;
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
    if (!fresh && SumsStillHold(app.statsBasis, basis, app.scores)) {
        app.statsBasis = basis;
        return {};
    }
    app.statsBasis = basis;
    ++app.statsSummed;
    // New bytes, or the same under other rules: decoded and summed in one pass. Decoding the same
    // bytes again gives the columns and best times held already.
    DecodeAndSumScoreWindow(app.scores, basis, app.stats);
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
