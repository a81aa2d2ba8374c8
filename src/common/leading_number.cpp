#include "common/leading_number.h"

#include <QLocale>
#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Exact powers of ten as doubles: every one up to 1e22 is representable, so dividing a whole number
// below 2^53 by one of them is correctly rounded, as the full conversion would give.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The full conversion, for numbers too long for the fast path.
double ConvertSlowly(QStringView text, qsizetype begin, qsizetype end, bool negative)
{
    QString number;
    number.reserve(end - begin + 2);
    if (negative)
        number.append(u'-');
    for (qsizetype i = begin; i < end; ++i)
        number.append(text[i]);
    if (number.endsWith(u'.'))
        number.chop(1);
    if (number.startsWith(u"-."))
        number.insert(1, u'0');
    else if (number.startsWith(u'.'))
        number.prepend(u'0');
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value;
}

} // namespace

double LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && text[i] == u'-') {
        negative = true;
        ++i;
    }
    const qsizetype begin = i;
    bool seenPoint = false;
    bool seenDigit = false;
    // Digits are gathered as a whole number while they fit 15 significant digits; beyond that
    // the text goes through the full conversion.
    std::uint64_t mantissa = 0;
    int significant = 0;
    int fractionDigits = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            seenDigit = true;
            if (mantissa != 0 || c != u'0')
                ++significant;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - u'0');
            if (seenPoint)
                ++fractionDigits;
            if (significant > 15)
                break;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    double value;
    if (significant <= 15 && fractionDigits <= 22) {
        value = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
        if (negative)
            value = -value;
    } else {
        // Find the end of the number again and let the full conversion read it.
        qsizetype end = begin;
        bool point = false;
        for (; end < n; ++end) {
            const QChar c = text[end];
            if (c >= u'0' && c <= u'9')
                continue;
            if (c == u'.' && !point) {
                point = true;
                continue;
            }
            break;
        }
        value = ConvertSlowly(text, begin, end, negative);
    }
    return value == 0.0 ? 0.0 : value;  // no negative zero
}

int LeadingInt(QStringView text)
{
    const double v = std::trunc(LeadingNumber(text));
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
