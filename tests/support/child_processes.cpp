/*
 * Starts copies of the running test program as child processes, each with extra environment
 * variables on top of the system environment, and owns each QProcess in children_ until StopAll
 * kills, waits for and drops them.
 */
#include "support/child_processes.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

QProcess* ChildProcesses::Start(const QList<QPair<QString, QString>>& vars, QProcess::ProcessChannelMode channels)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : vars)
        env.insert(name, value);
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(channels);
    process->setProgram(QCoreApplication::applicationFilePath());
    process->start();
    children_.push_back(std::move(process));
    // The returned pointer is owned by children_ and stays valid only until StopAll clears it.
    return children_.back().get();
}

void ChildProcesses::StopAll()
{
    for (auto& p : children_) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            // Waiting after kill lets the child finish before its QProcess is destroyed by the
            // clear below.
            p->waitForFinished();
        }
    }
    children_.clear();
}
