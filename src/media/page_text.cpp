#include "media/page_text.h"

#include "common/cp932.h"
#include "common/text_file.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace {

// Names under which pages in the wild declare the Windows Japanese code page.
bool IsCp932Name(const QString& name)
{
    return name == u"shift_jis" || name == u"shift-jis" || name == u"sjis" || name == u"x-sjis"
        || name == u"cp932" || name == u"windows-31j" || name == u"ms_kanji" || name == u"csshiftjis"
        || name == u"x-ms-cp932" || name == u"ms932";
}

bool IsUtf8Name(const QString& name) { return name == u"utf-8" || name == u"utf8"; }

}  // namespace

QString DeclaredPageCharset(const QByteArray& bytes)
{
    // The declaration sits in the head; only ASCII matters for finding it, whatever the encoding.
    const QString head = QString::fromLatin1(bytes.left(4096));
    static const QRegularExpression metaTag(QStringLiteral("<meta\\b[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression charsetAttr(
        QStringLiteral("charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_\\-:.]+)"),
        QRegularExpression::CaseInsensitiveOption);
    auto tags = metaTag.globalMatch(head);
    while (tags.hasNext()) {
        const QString tag = tags.next().captured(0);
        const auto m = charsetAttr.match(tag);
        if (m.hasMatch())
            return m.captured(1).toLower();
    }
    return {};
}

QString DecodePageText(const QByteArray& bytes)
{
    const QString declared = DeclaredPageCharset(bytes);
    if (IsCp932Name(declared))
        return DecodeCp932(bytes);
    if (IsUtf8Name(declared))
        return QString::fromUtf8(bytes);
    if (!declared.isEmpty()) {
        QStringDecoder decoder(declared.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    // No usable declaration: a Windows page without one is almost always CP932, but a page saved by
    // a modern editor is UTF-8, and valid UTF-8 is practically never accidental CP932.
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes) : DecodeCp932(bytes);
}

QString PageAddressToPath(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        // Windows wrote "file:///D:\\folder/page.htm": unify the separators before parsing.
        QString unified = trimmed;
        unified.replace(u'\\', u'/');
        const QUrl url(unified);
        if (url.isLocalFile())
            return url.toLocalFile();
        // A URL Qt cannot parse: drop the scheme and the slashes after it.
        QString rest = unified.mid(5);
        while (rest.startsWith(QStringLiteral("//")))
            rest.remove(0, 1);
        return rest;
    }
    return NativePath(trimmed);
}
