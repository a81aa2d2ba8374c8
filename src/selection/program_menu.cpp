/*
 * Finds the program menu beside the program folder and starts it detached with
 * kProgramMenuArgument, working in its own folder. A missing file or a failed start comes back as
 * a failed Status whose message names the cleaned path; success is an empty Status.
 */
#include "selection/program_menu.h"

#include "common/text_file.h"
#include "platform/launcher.h"
#include "platform/system_error_text.h"
#include "startup/app_state.h"

#include <QDir>
#include <QFileInfo>

QString ProgramMenuPath(const DataPaths& paths)
{
    return paths.appFolder + QStringLiteral("../起動/プログラムメニューc.exe");
}

Status StartProgramMenu(const DataPaths& paths)
{
    // cleanPath folds the "..", so the message names the real folder.
    const QString file = QDir::cleanPath(NativePath(ProgramMenuPath(paths)));
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        return Status::Failure(QStringLiteral("プログラムメニューが見つかりません。\n%1").arg(file));
    const QString error = StartDetachedProgram(info.absoluteFilePath(), {kProgramMenuArgument}, info.absolutePath());
    if (!error.isEmpty())
        return Status::Failure(QStringLiteral("プログラムメニューを起動できませんでした。\n%1\n%2").arg(file, FileErrorText(error)));
    return {};
}
