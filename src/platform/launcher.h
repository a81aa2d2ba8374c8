#pragma once
#include <QString>
#include <QStringList>

// Starts another program on its own, in `workingDirectory`, and returns at once: an empty text when
// it started, otherwise the system's reason in words.
QString StartDetachedProgram(const QString& program, const QStringList& arguments, const QString& workingDirectory);
