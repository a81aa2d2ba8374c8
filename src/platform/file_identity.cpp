/*
 * Compares two paths by the device and inode numbers from stat. Because stat follows symbolic
 * links, a link and its target compare equal. A failed stat of either path gives false.
 */
#include "platform/file_identity.h"

#include <QFile>
#include <sys/stat.h>

bool IsSameFile(const QString& nativeA, const QString& nativeB)
{
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(nativeA).constData(), &a) != 0 || ::stat(QFile::encodeName(nativeB).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
