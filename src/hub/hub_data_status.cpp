/*
 * Builds the hub's two status texts from AppState, a count of runs spooled on this PC and a
 * data-folder write problem, each of them empty when there is nothing to report.
 */
#include "hub/hub_data_status.h"

#include "common/text_file.h"
#include "platform/data_file.h"
#include "platform/system_error_text.h"
#include "results/store/score_store.h"
#include "startup/app_state.h"

QString UnsentMarkText(const AppState& app)
{
    const int count = SpooledRecordCount(app);
    // Zero spooled records gives an empty string, so the mark disappears; three records give "未送信
    // 3件".
    return count > 0 ? QStringLiteral("未送信 %1件").arg(count) : QString();
}

QString DataFolderWriteProblemText(const AppState& app)
{
    int err = FolderWriteError(NativePath(app.paths.dataFolder));
    // The score file itself may be the one thing that is write-protected.
    if (err == 0)
        err = FileWriteError(NativePath(ScoreFilePath(app)));
    if (err == 0)
        return {};
    return QStringLiteral("データフォルダ %1 に書き込めません（%2）。成績はこのパソコンに残し、"
                          "書き込めるようになってから成績ファイルに追加します。")
        .arg(app.paths.dataFolder, OsErrorText(err));
}
