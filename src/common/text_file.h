#pragma once
#include "common/item_reader.h"
#include "common/result.h"

#include <QByteArray>
#include <QString>

// Paths in the data files are written with Windows separators. Here "\" is a path separator too.
QString NativePath(const QString& path);
// True for a path that names a Windows drive ("D:\juku\"), which cannot exist on this system.
bool IsDrivePath(const QString& path);

// Reads a whole file; the error text names the full path and what is wrong, in Japanese.
Result<QByteArray> ReadWholeFile(const QString& path);

// Text of a data file: UTF-8 when the bytes are well-formed UTF-8 (a file saved by a modern
// editor), otherwise CP932 as written on Windows. Pure ASCII reads the same either way.
QString DecodeDataText(const QByteArray& bytes);

// Reads a data file and splits it into items.
Result<QList<TextItem>> ReadItemsFile(const QString& path);
