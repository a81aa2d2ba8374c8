#pragma once
#include <QString>

// Whether two paths name the same file on disk (the same device and file number), so that a hard
// link or a second mount of the data folder is recognised where comparing names cannot. False when
// either path does not exist.
bool IsSameFile(const QString& nativeA, const QString& nativeB);
