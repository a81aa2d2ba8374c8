/*
 * Turns one criteria field into a VariantValue and back again; numbers are parsed with the C
 * locale, so a point is the decimal mark whatever the system locale is.
 */
#include "common/variant_value.h"

#include <QLocale>

VariantValue VariantValue::FromItem(const QString& itemText)
{
    VariantValue v;
    const QString t = itemText.trimmed();
    if (t.isEmpty())
        return v;
    bool ok = false;
    const double d = QLocale::c().toDouble(t, &ok);
    if (ok) {
        v.kind = Kind::Number;
        v.number = d;
    } else {
        v.kind = Kind::Text;
        // Keeps the text as written, with its spaces.
        v.text = itemText;
    }
    return v;
}

QString VariantValue::ToString() const
{
    switch (kind) {
    case Kind::Empty: return {};
    case Kind::Number: return QString::number(number, 'g', 15);
    case Kind::Text: return text;
    }
    return {};
}
