/*
 * Starts a program detached through QProcess and turns a failure into QProcess's error text; the
 * QProcess object is discarded when the call returns.
 */
#include "platform/launcher.h"

#include <QProcess>

QString StartDetachedProgram(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    if (!process.startDetached())
        return process.errorString();
    return {};
}
