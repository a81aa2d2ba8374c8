/*
 * Refuses criteria a level in use cannot run with: each level's target time and lowest pass time
 * must lie within the allowed seconds, and every value outside adds one line to a single failure
 * that names the criteria file and the range.
 */
#include "results/criteria_table.h"

#include "common/result.h"
#include "startup/app_state.h"
#include "startup/program_levels.h"

#include <QStringList>

Status CheckCriteriaOfLevelsInUse(const AppState& app)
{
    const QString path = app.paths.dataFolder + QStringLiteral("タイム回数データ.txt");
    QStringList faults;
    // Row 0 of the table is the file's header line, so levels start at 1.
    for (int level = 1; level <= kLevelsInUse; ++level) {
        const LevelCriteria& c = app.criteria[static_cast<size_t>(level)];
        // Both ends are allowed: 1 and 999 pass, while 0 and 1000 are refused.
        const auto outside = [](std::int32_t t) { return t < kMinCriteriaSeconds || t > kMaxCriteriaSeconds; };
        if (outside(c.targetTime))
            faults << QStringLiteral("レベル%1 の 目標Time が %2 です。").arg(level).arg(c.targetTime);
        if (outside(c.lowestPassTime))
            faults << QStringLiteral("レベル%1 の 最低Time が %2 です。").arg(level).arg(c.lowestPassTime);
    }
    if (faults.isEmpty())
        return {};
    return Status::Failure(QStringLiteral("%1\nの値が正しくありません。%2 から %3 秒の間にしてください。\n")
                               .arg(path)
                               .arg(kMinCriteriaSeconds)
                               .arg(kMaxCriteriaSeconds)
                           + faults.join(QLatin1Char('\n')));
}
