#pragma once
#include <QString>

class QFileDevice;

// Japanese wording of the operating system's file errors, for messages a teacher or pupil reads.
// The common causes (no space, read-only, no permission, not found, a folder, in use, too large) are
// said in Japanese; any other error gives the system's own text in brackets, so nothing is hidden.
QString SystemErrorText(int errorNumber);

// The same for a failed QFile/QSaveFile: Qt keeps only the system's text, so the text is matched
// against the system's own wording of each common error. An empty or "Unknown error" text becomes
// a plain Japanese sentence instead of being shown as it is.
QString FileErrorText(const QFileDevice& file);
QString FileErrorText(const QString& systemText);
