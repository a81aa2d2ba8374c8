#pragma once
#include "common/result.h"

#include <QByteArray>
#include <QString>

// Writes `bytes` as the whole new content of the file at `nativePath`: into a temporary file
// beside it, which replaces the file only once every byte is written. Qt's QSaveFile alone commits
// a file cut short by a full disk (its final flush failure goes unnoticed), so the flush and the
// size are checked before the commit. On failure the old file stays as it was; the text says why.
Status SaveWholeFile(const QString& nativePath, const QByteArray& bytes);
