#pragma once
// Copies of the running test program started as children, each with its part to play named in its
// environment. Whatever still runs is killed and waited for when the test stops them or ends.
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <memory>
#include <vector>

class ChildProcesses {
public:
    ChildProcesses() = default;
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;
    ~ChildProcesses() { StopAll(); }

    // Starts this program again with `vars` added to its environment.
    QProcess* Start(const QList<QPair<QString, QString>>& vars,
                    QProcess::ProcessChannelMode channels = QProcess::SeparateChannels);
    // Kills the children still running, waits for them, and forgets every child.
    void StopAll();

private:
    std::vector<std::unique_ptr<QProcess>> children_;
};
