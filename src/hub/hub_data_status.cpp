#include "hub/hub_data_status.h"

#include "common/text_file.h"
#include "platform/file_lock.h"
#include "results/score_file.h"
#include "results/score_spool.h"
#include "startup/app_state.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString UnsentMarkText(const AppState& app)
{
    const int count = SpooledRecordCount(app);
    return count > 0 ? QStringLiteral("未送信 %1件").arg(count) : QString();
}

QString DataFolderWriteProblemText(const AppState& app)
{
    QString folder = NativePath(app.paths.dataFolder);
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    int err = 0;
    if (::stat(name.constData(), &st) != 0)
        err = errno;
    else if (!S_ISDIR(st.st_mode))
        err = ENOTDIR;
    else if (::access(name.constData(), W_OK | X_OK) != 0)
        err = errno;
    else {
        // The score file itself may be the one thing that is write-protected.
        const QByteArray score = QFile::encodeName(NativePath(ScoreFilePath(app)));
        if (::access(score.constData(), F_OK) == 0 && ::access(score.constData(), W_OK) != 0)
            err = errno;
    }
    if (err == 0)
        return {};
    return QStringLiteral("データフォルダ %1 に書き込めません（%2）。成績はこのパソコンに残し、"
                          "書き込めるようになってから成績ファイルに追加します。")
        .arg(app.paths.dataFolder, OsErrorText(err));
}
