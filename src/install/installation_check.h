#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// `ketawaza --check`: reads an installation as the program does at start-up, from its program
// folder, and says in one line each what would hurt a pupil or lose a result. Nothing in the tree is
// changed; a probe file is made in the data folder to see that it can be written and locked, and
// removed again.
struct InstallationCheck {
    enum Outcome { kSound = 0, kFindings = 1, kUnreadable = 2 };
    Outcome outcome = kSound;
    QStringList findings;  // one line each, naming the file
    QString dataRoot;      // as resolved; empty when the path file could not be read
    QString dataFolder;
};

InstallationCheck CheckInstallation(const QString& programFolder, const QDate& today);

// How long the check waits for another PC's lock on the score file before saying so.
constexpr int kCheckLockWaitMs = 3000;
