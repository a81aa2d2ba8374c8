#include "printing/mistake_counts.h"

#include "drill/mistake_counts.h"
#include "drill/mistake_log.h"
#include "startup/app_state.h"

std::array<int, kMistakeKindCount> PupilMistakeCounts(AppState& app, int pupil, const QDate& from, const QDate& to)
{
    // The log's counts are kept per level; a sheet or a report leans on the pupil's mistakes over
    // every level together.
    std::array<int, kMistakeKindCount> counts{};
    const MistakeCounts& log = MistakeLogOf(app).Counts(MistakeLogPath(app));
    for (const MistakeTally& level : log.PupilLevels(pupil, from, to, kMistakeLastLevel)) {
        for (std::size_t k = 0; k < counts.size(); ++k)
            counts[k] += level[k];
    }
    return counts;
}
