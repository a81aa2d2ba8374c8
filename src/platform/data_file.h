#pragma once
#include <QIODevice>
#include <QString>
#include <sys/types.h>

class QFile;

// Every data file is opened through here, and only a regular file is accepted. On some file
// systems a folder opens for reading and reads as a short, empty file; a named pipe or a device
// in place of a data file would block the program or never end.

// Stands in for an errno when the path names something other than a regular file; OsErrorText
// turns it into words.
constexpr int kNotRegularFile = 100001;

// Opens `nativePath` with the open(2) `flags` (close-on-exec is added). Returns the descriptor, or
// minus an errno (kNotRegularFile included).
int OpenDataFile(const QString& nativePath, int flags, mode_t mode = 0666);

// The same for a QFile, with the QIODevice modes the readers use (ReadOnly, WriteOnly with or
// without Append, ReadWrite with Append). Returns an empty text on success, else what went wrong.
QString OpenDataFile(QFile& file, const QString& nativePath, QIODevice::OpenMode mode);

// Under a file-size limit (ulimit -f, a quota set that way) a write past it raises SIGXFSZ, whose
// default action ends the process: the run being recorded would be lost with it. Ignored, the
// write fails with EFBIG instead, and the caller keeps the run elsewhere like after any failed
// write. Called once at the start of the program.
void IgnoreFileSizeLimitSignal();

// 0 when `nativePath` is a folder this process can enter, otherwise the errno that says why
// (ENOTDIR when it is something else). A shared folder that went away answers here without any
// file being opened in it.
int FolderAccessError(const QString& nativePath);
