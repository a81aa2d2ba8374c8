#include "printing/mistake_counts.h"

#include "drill/mistake_log.h"
#include "startup/app_state.h"

std::array<int, kMistakeKindCount> PupilMistakeCounts(AppState& app, int pupil, const QDate& from, const QDate& to)
{
    std::array<int, kMistakeKindCount> counts{};
    for (const MistakeRecord& r : app.mistakeLog.Records(MistakeLogPath(app))) {
        if (r.pupilNumber != pupil || r.date < from || r.date > to)
            continue;
        const int k = MistakeKindIndex(r.kind);
        if (k >= 0)
            ++counts[static_cast<std::size_t>(k)];
    }
    return counts;
}
