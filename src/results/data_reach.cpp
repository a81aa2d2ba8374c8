#include "results/data_reach.h"

#include "common/text_file.h"
#include "platform/data_file.h"
#include "platform/system_error_text.h"
#include "results/judgement.h"
#include "results/store/score_store.h"
#include "startup/app_state.h"

namespace {

// 0 when the folder can be entered, otherwise the error number.
int FolderError(const AppState& app) { return FolderAccessError(NativePath(app.paths.dataFolder)); }

} // namespace

QString DataFolderUnreachableLine()
{
    return QStringLiteral("共有フォルダが見つかりません。今日の成績はこのパソコンに保存しています。");
}

bool DataFolderReachable(const AppState& app)
{
    return FolderError(app) == 0;
}

QString DataFolderUnreachableDetail(const AppState& app)
{
    const int err = FolderError(app);
    if (err == 0)
        return {};
    return DataFolderUnreachableLine() + QStringLiteral("\n%1（%2）").arg(app.paths.dataFolder, OsErrorText(err));
}

Result<StatsReach> RefreshStatsFromDataFolder(AppState& app)
{
    using R = Result<StatsReach>;
    if (!DataFolderReachable(app)) {
        app.stats.Clear();
        app.statsBasis.valid = false;
        return StatsReach::Unreachable;
    }
    // The first look at the folder after it came back moves the waiting runs in, so that every PC
    // sees them; when that fails they keep waiting and still count below.
    if (SpooledRecordCount(app) > 0)
        (void)MergeSpooledRecords(app);
    if (const Status recomputed = RecomputeLevelStats(app); !recomputed.ok())
        return R::Failure(recomputed.error());
    return StatsReach::Full;
}
