/*
 * Converts between CP932 bytes and Qt text through iconv, each call opening its own descriptor in
 * an Iconv holder that closes it when the call returns. Strict decoding reports the first
 * unreadable byte, lenient decoding puts U+FFFD in its place and goes on, and encoding first swaps
 * characters for their CP932 twins. The fixed-width encoder calls the plain one once per
 * character.
 */
#include "common/cp932.h"

#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace {

// iconv descriptors are stateful; each call opens its own, which costs microseconds.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() { if (valid()) iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // iconv_open signals failure with (iconv_t)-1, so that value marks a missing conversion table
    // and is never passed to iconv_close.
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

QString MapToCp932Twins(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = Cp932Twin(c);
    return out;
}

} // namespace

QChar Cp932Twin(QChar c)
{
    switch (c.unicode()) {
    case 0x301C: return QChar(0xFF5E); // WAVE DASH -> FULLWIDTH TILDE
    case 0x2212: return QChar(0xFF0D); // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
    case 0x2016: return QChar(0x2225); // DOUBLE VERTICAL LINE -> PARALLEL TO
    case 0x00A2: return QChar(0xFFE0); // CENT SIGN
    case 0x00A3: return QChar(0xFFE1); // POUND SIGN
    case 0x00AC: return QChar(0xFFE2); // NOT SIGN
    case 0x2014: return QChar(0x2015); // EM DASH -> HORIZONTAL BAR
    default: return c;
    }
}

Result<QString> DecodeCp932Strict(const QByteArray& bytes)
{
    Iconv cd("UTF-16LE", "CP932");
    if (!cd.valid())
        return Result<QString>::Failure(QStringLiteral("CP932 の変換表がありません"));
    QByteArray out;
    // A CP932 character of one or two bytes becomes one two-byte UTF-16 unit, so twice the input
    // size leaves room to convert everything in one iconv call.
    out.resize(bytes.size() * 2 + 4);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* o = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    if (iconv(cd.get(), &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) {
        // inLeft counts the unread bytes: with 10 bytes and 3 left, 7 were read and byte 8 is
        // reported.
        const qsizetype at = bytes.size() - static_cast<qsizetype>(inLeft);
        return Result<QString>::Failure(QStringLiteral("CP932 として読めないバイトがあります（%1 バイト目）").arg(at + 1));
    }
    out.resize(out.size() - static_cast<qsizetype>(outLeft));
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size() / 2);
}

QString DecodeCp932(const QByteArray& bytes)
{
    Iconv cd("UTF-16LE", "CP932");
    if (!cd.valid())
        return QString::fromLatin1(bytes);
    QString result;
    result.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    QByteArray buf;
    buf.resize(bytes.size() * 2 + 4);
    while (inLeft > 0) {
        char* o = buf.data();
        size_t outLeft = static_cast<size_t>(buf.size());
        const size_t rc = iconv(cd.get(), &in, &inLeft, &o, &outLeft);
        const qsizetype produced = buf.size() - static_cast<qsizetype>(outLeft);
        result.append(reinterpret_cast<const QChar*>(buf.constData()), produced / 2);
        if (rc == static_cast<size_t>(-1)) {
            // E2BIG only means the buffer filled; what was produced is already appended, so the
            // next pass goes on from where iconv stopped.
            if (errno == E2BIG)
                continue;
            // Invalid or truncated sequence: replace one byte and go on.
            result.append(QChar(QChar::ReplacementCharacter));
            ++in;
            --inLeft;
            // Resets the conversion state so the skipped byte leaves nothing half-read for the
            // next pass.
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return result;
}

Result<QByteArray> EncodeCp932(const QString& text)
{
    const QString mapped = MapToCp932Twins(text);
    Iconv cd("CP932", "UTF-16LE");
    if (!cd.valid())
        return Result<QByteArray>::Failure(QStringLiteral("CP932 の変換表がありません"));
    QByteArray out;
    out.resize(mapped.size() * 2 + 4);
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(mapped.constData()));
    // iconv counts bytes, so the length in UTF-16 units is doubled.
    size_t inLeft = static_cast<size_t>(mapped.size()) * 2;
    char* o = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    if (iconv(cd.get(), &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) {
        // Consumed bytes over two give the index of the unit that stopped the conversion: 3 units
        // with 2 bytes left gives (6 - 2) / 2 = 2, the third character.
        const qsizetype at = (mapped.size() * 2 - static_cast<qsizetype>(inLeft)) / 2;
        const QString bad = at < mapped.size() ? QString(mapped.at(at)) : QString();
        return Result<QByteArray>::Failure(QStringLiteral("「%1」は Shift-JIS で書けない文字です").arg(bad));
    }
    out.resize(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

Result<QByteArray> EncodeCp932Fixed(const QString& text, int width)
{
    QByteArray out;
    // Each character is encoded alone so the width check sees its full byte length: with width 5,
    // "あいう" takes 2 + 2 bytes, the third character would make 6, so the loop stops and one blank
    // pads to 5.
    for (const QChar c : text) {
        auto one = EncodeCp932(QString(c));
        if (!one.ok())
            return one;
        if (out.size() + one->size() > width)
            break;
        out.append(one.value());
    }
    while (out.size() < width)
        out.append(' ');
    return out;
}

bool IsValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int extra = 0;
        unsigned int cp = 0;
        if (c < 0x80) { ++i; continue; }
        // The lead byte sets how many continuation bytes follow and gives the first payload bits;
        // stray continuation bytes, 0xC0, 0xC1 and 0xF5 upward all fall through to the rejection.
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; cp = c & 0x07; }
        else return false;
        if (i + extra > n - 1) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E3 81 82 builds 0x03, then 0xC1, then 0x3042.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Rejects overlong three- and four-byte forms, code points past U+10FFFF and UTF-16
        // surrogates; E0 80 80 builds 0 and fails here.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}
