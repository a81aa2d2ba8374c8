/*
 * Reads a data file whole and turns its bytes into items. The path is checked first, with
 * backslashes turned into slashes, and the file is opened through OpenDataFile. The text is then
 * decoded as UTF-8 with or without a BOM, or else as CP932, before SplitItems.
 */
#include "common/text_file.h"
#include "platform/system_error_text.h"

#include "common/cp932.h"
#include "platform/data_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QString NativePath(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

bool IsDrivePath(const QString& path)
{
    // Only an ASCII letter before a colon counts, so "C:\data" is refused before any file lookup.
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

Result<QByteArray> ReadWholeFile(const QString& path)
{
    if (IsDrivePath(path))
        return Result<QByteArray>::Failure(
            QStringLiteral("%1\nが見つかりません（ドライブ名の付いたパスはこのパソコンにはありません）。").arg(path));
    const QString native = NativePath(path);
    QFileInfo info(native);
    if (!info.exists())
        return Result<QByteArray>::Failure(QStringLiteral("%1\nが見つかりません。").arg(path));
    if (info.isDir())
        return Result<QByteArray>::Failure(QStringLiteral("%1\nはフォルダです。ファイルが必要です。").arg(path));
    QFile f;
    if (const QString why = OpenDataFile(f, native, QIODevice::ReadOnly); !why.isEmpty())
        return Result<QByteArray>::Failure(QStringLiteral("%1\nを読めません（%2）。").arg(path, why));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Result<QByteArray>::Failure(QStringLiteral("%1\nを読めません（%2）。").arg(path, FileErrorText(f)));
    return bytes;
}

QString DecodeDataText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Pure ASCII is valid UTF-8 and reads the same either way, so only bytes beyond ASCII decide
    // between UTF-8 and CP932.
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return DecodeCp932(bytes);
}

Result<QList<TextItem>> ReadItemsFile(const QString& path)
{
    auto bytes = ReadWholeFile(path);
    if (!bytes.ok())
        return Result<QList<TextItem>>::Failure(bytes.error());
    return SplitItems(DecodeDataText(bytes.value()));
}
