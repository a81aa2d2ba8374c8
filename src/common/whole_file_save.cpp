/*
 * Saves the whole content of a file through QSaveFile in order: open, write, flush, compare sizes,
 * then commit. The returned Status carries the error text of the step that failed.
 */
#include "common/whole_file_save.h"
#include "platform/system_error_text.h"

#include <QSaveFile>

Status SaveWholeFile(const QString& nativePath, const QByteArray& bytes)
{
    QSaveFile file(nativePath);
    if (!file.open(QIODevice::WriteOnly))
        return Status::Failure(FileErrorText(file));
    const bool written = file.write(bytes) == bytes.size() && file.flush() && file.size() == bytes.size();
    if (!written) {
        // Read before cancelWriting ends the write, and replaced by a fixed text when empty.
        const QString why = file.errorString();
        file.cancelWriting();
        return Status::Failure(why.isEmpty() ? QStringLiteral("書き込みが途中で止まりました") : FileErrorText(why));
    }
    if (!file.commit())
        return Status::Failure(FileErrorText(file));
    return {};
}
