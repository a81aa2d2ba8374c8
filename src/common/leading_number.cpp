#include "common/leading_number.h"

#include <QLocale>
#include <QString>
#include <cmath>
#include <limits>

double LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    QString number;
    if (i < n && text[i] == u'-') {
        number.append(u'-');
        ++i;
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            number.append(c);
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            number.append(c);
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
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
