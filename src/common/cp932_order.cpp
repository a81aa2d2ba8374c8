#include "common/cp932_order.h"

#include "common/cp932.h"

namespace {

QString FoldAscii(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return folded;
}

} // namespace

QByteArray Cp932OrderKey(const QString& text)
{
    const QString folded = FoldAscii(text);
    if (Result<QByteArray> whole = EncodeCp932(folded); whole.ok())
        return std::move(whole).value();
    // Rare: character by character, with what CP932 cannot hold after its largest lead byte.
    QByteArray key;
    key.reserve(folded.size() * 2);
    for (const QChar c : folded) {
        if (Result<QByteArray> one = EncodeCp932(QString(c)); one.ok()) {
            key += one.value();
        } else {
            key += char(0xFF);
            key += char(c.unicode() >> 8);
            key += char(c.unicode() & 0xFF);
        }
    }
    return key;
}

int Cp932Compare(const QString& a, const QString& b)
{
    // QByteArray compares as unsigned bytes.
    const int c = Cp932OrderKey(a).compare(Cp932OrderKey(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
