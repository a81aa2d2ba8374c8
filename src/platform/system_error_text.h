#pragma once
#include <QString>

class QFileDevice;

// Stands in for an error number when a path names something other than a regular file (a folder,
// a named pipe, a device); OsErrorText turns it into words.
constexpr int kNotRegularFile = 100001;

// Error number and its words, for messages: the Japanese wording below, and kNotRegularFile.
QString OsErrorText(int errorNumber);

// Japanese wording of the operating system's file errors, for messages a teacher or pupil reads.
// The common causes (no space, read-only, no permission, not found, a folder, in use, too large) are
// said in Japanese; any other error gives the system's own text in brackets, so nothing is hidden.
QString SystemErrorText(int errorNumber);

// The same for a failed QFile/QSaveFile: Qt keeps only the system's text, so the text is matched
// against the system's own wording of each common error. An empty or "Unknown error" text becomes
// a plain Japanese sentence instead of being shown as it is.
QString FileErrorText(const QFileDevice& file);
QString FileErrorText(const QString& systemText);
