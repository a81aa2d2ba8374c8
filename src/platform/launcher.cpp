#include "platform/launcher.h"
#include "platform/system_error_text.h"

#include "common/text_file.h"
#include "startup/app_state.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString ProgramMenuPath(const DataPaths& paths)
{
    return paths.appFolder + QStringLiteral("../起動/プログラムメニューc.exe");
}

Status StartDetachedProgram(const QString& path, const QStringList& arguments)
{
    const QString file = QDir::cleanPath(NativePath(path));
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile())
        return Status::Failure(QStringLiteral("プログラムメニューが見つかりません。\n%1").arg(file));
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setArguments(arguments);
    process.setWorkingDirectory(info.absolutePath());
    if (!process.startDetached()) {
        return Status::Failure(QStringLiteral("プログラムメニューを起動できませんでした。\n%1\n%2")
                                   .arg(file, FileErrorText(process.errorString())));
    }
    return {};
}

Status StartProgramMenu(const DataPaths& paths)
{
    return StartDetachedProgram(ProgramMenuPath(paths), {kProgramMenuArgument});
}
