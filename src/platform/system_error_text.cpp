/*
 * Turns system error numbers and Qt's error strings into Japanese sentences, falling back to the
 * system's own wording in brackets. SystemErrorText looks a number up in kWordings. FileErrorText
 * works the other way, comparing a text against strerror's wording of each listed number.
 * OsErrorText handles kNotRegularFile before the lookup.
 */
#include "platform/system_error_text.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace {
struct Wording {
    int errorNumber;
    const char16_t* japanese;
};

// Errors a school meets: a full or read-only disk, a folder without rights, a share that went away,
// a file that another program holds.
constexpr Wording kWordings[] = {
    {ENOSPC, u"ディスクの空きがありません"},
    {EDQUOT, u"ディスクの割り当て容量を超えました"},
    {EROFS, u"読み取り専用の場所です"},
    {EACCES, u"アクセスする権限がありません"},
    {EPERM, u"この操作は許可されていません"},
    {ENOENT, u"ファイルまたはフォルダが見つかりません"},
    {ENOTDIR, u"途中のフォルダが見つかりません"},
    {EISDIR, u"フォルダです（ファイルではありません）"},
    {EBUSY, u"ほかのプログラムが使用中です"},
    {ETXTBSY, u"ほかのプログラムが使用中です"},
    {EAGAIN, u"ほかのプログラムが使用中です"},
    {ETIMEDOUT, u"ほかのパソコンが使用中で、時間内に終わりませんでした"},
    {EFBIG, u"ファイルが大きすぎます"},
    {EIO, u"読み書きの途中でエラーが起きました"},
    {ENAMETOOLONG, u"ファイル名が長すぎます"},
    {EEXIST, u"同じ名前のファイルがすでにあります"},
    {EMFILE, u"開いているファイルが多すぎます"},
    {ENXIO, u"ファイルではありません（パイプなど）"},
};

QString SystemText(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }
} // namespace

QString SystemErrorText(int errorNumber)
{
    // Linear scan where the first match wins; several numbers share one sentence, so order only
    // matters for FileErrorText.
    for (const Wording& w : kWordings) {
        if (w.errorNumber == errorNumber)
            return QString::fromUtf16(w.japanese);
    }
    return QStringLiteral("ファイルの操作に失敗しました（%1）").arg(SystemText(errorNumber));
}

QString FileErrorText(const QString& systemText)
{
    const QString text = systemText.trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ファイルの操作に失敗しました");
    // The table order decides the result when the text holds more than one system wording, since
    // the first entry whose wording appears is taken.
    for (const Wording& w : kWordings) {
        const QString own = SystemText(w.errorNumber);
        // An empty strerror text would be contained in every message, so it is skipped.
        if (!own.isEmpty() && text.contains(own, Qt::CaseInsensitive))
            return QString::fromUtf16(w.japanese);
    }
    return QStringLiteral("ファイルの操作に失敗しました（%1）").arg(text);
}

QString FileErrorText(const QFileDevice& file) { return FileErrorText(file.errorString()); }

QString OsErrorText(int errorNumber)
{
    // Checked before the lookup so the constant is never passed to strerror.
    if (errorNumber == kNotRegularFile)
        return QStringLiteral("ファイルではありません。フォルダやパイプなどです");
    return SystemErrorText(errorNumber);
}
