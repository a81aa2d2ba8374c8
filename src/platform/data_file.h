#pragma once
#include <QFlags>
#include <QIODevice>
#include <QString>
#include <QtGlobal>

class QFile;

// The program's one door to the files of the operating system: every data file is opened, read,
// written, put on disk, cut, renamed and removed through here, so that the rest of the program
// sees no system header and a port to another system stays this folder's work.
//
// An open file is a small number (a descriptor) that only these calls and the whole-file lock
// (file_lock.h) take. Every call is retried when a signal interrupts it, and failures come back as
// error numbers (<cerrno> values, or kNotRegularFile), never through a global error variable.
//
// Only a regular file is accepted: on some file systems a folder opens for reading and reads as a
// short, empty file; a named pipe or a device in place of a data file would block the program or
// never end.

enum class OpenFlag {
    Read = 0x1,
    Write = 0x2,
    ReadWrite = Read | Write,
    Create = 0x4,     // create the file when it is missing
    Exclusive = 0x8,  // with Create: fail with EEXIST when it is there
    Truncate = 0x10,  // empty it on opening
    Append = 0x20,    // every write goes to the end (WriteAppending)
};
Q_DECLARE_FLAGS(OpenFlags, OpenFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(OpenFlags)

// Opens `nativePath`; a new file gets `permissions` (less the process's mask). The open never
// waits: a named pipe without a writer is refused at once. The descriptor is not passed on to
// programs this one starts. Returns the descriptor, or minus an error number (kNotRegularFile
// included).
int OpenDataFile(const QString& nativePath, OpenFlags flags, int permissions = 0666);

// The same for a QFile, with the QIODevice modes the readers use (ReadOnly, WriteOnly with or
// without Append, ReadWrite with Append). Returns an empty text on success, else what went wrong.
QString OpenDataFile(QFile& file, const QString& nativePath, QIODevice::OpenMode mode);

void CloseFile(int fd);

// Reads up to `size` bytes at `offset`; fewer only at the end of the file. Returns the count or
// minus an error number.
qint64 ReadAt(int fd, char* data, qint64 size, qint64 offset);
// Writes all `size` bytes at `offset`. Returns 0 or an error number; a write that makes no progress
// counts as a full disk (ENOSPC).
int WriteAt(int fd, const char* data, qint64 size, qint64 offset);
// The same at the end of a file opened with OpenFlag::Append.
int WriteAppending(int fd, const char* data, qint64 size);
// Puts what was written on disk. Returns 0 or an error number.
int SyncFile(int fd);
// Cuts (or extends with zeros) the file to `length` bytes. Returns 0 or an error number.
int TruncateFile(int fd, qint64 length);
// The length in bytes, or minus an error number.
qint64 FileLength(int fd);
// The length and a number that is the same for two opens of one file on disk (device and file
// number), to see when a file was replaced between two looks. Returns 0 or an error number.
int FileLengthAndIdentity(int fd, qint64& length, quint64& identity);

// The length of the regular file at `nativePath`, without opening it; minus an error number
// otherwise (-ENOENT when there is none, -kNotRegularFile for anything that is not a file).
qint64 RegularFileLength(const QString& nativePath);
// Whether anything (a file, a folder, ...) is at `nativePath`.
bool PathExists(const QString& nativePath);
// Renames a file within its folder system, replacing what is at `toNative`. Returns 0 or an error
// number.
int RenameFile(const QString& fromNative, const QString& toNative);
// Removes a file; 0 also when there was nothing to remove, else an error number.
int RemoveFile(const QString& nativePath);
// A rename or removal is only durable once the folder itself is on disk. Returns 0 or an error
// number.
int SyncFolder(const QString& nativeFolder);

// 0 when `nativePath` is a folder this process can enter, otherwise the error number that says why
// (ENOTDIR when it is something else). A shared folder that went away answers here without any
// file being opened in it.
int FolderAccessError(const QString& nativePath);
// The same for a folder this process can also create files in.
int FolderWriteError(const QString& nativePath);
// 0 when nothing is at `nativePath` or this process may write it, else the error number (for a
// write-protected file in a writable folder).
int FileWriteError(const QString& nativePath);

// Under a file-size limit (ulimit -f, a quota set that way) a write past it raises SIGXFSZ, whose
// default action ends the process: the run being recorded would be lost with it. Ignored, the
// write fails with EFBIG instead, and the caller keeps the run elsewhere like after any failed
// write. Called once at the start of the program.
void IgnoreFileSizeLimitSignal();
