#include "startup/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ResolveProgramFolder(const QString& executableFolder, const QString& named)
{
    const QString chosen = named.trimmed().isEmpty() ? executableFolder : named.trimmed();
    // cleanPath drops a trailing "/" (except for the root itself), so "…/ケタワザ/" keeps its name.
    return QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
}

QString ProgramFolderOfThisRun()
{
    return ResolveProgramFolder(QCoreApplication::applicationDirPath(),
                                qEnvironmentVariable(kProgramFolderVariable));
}
