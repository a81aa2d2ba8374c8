/*
 * Turns what a teacher types into a criteria cell into text the loader will read as shown, then
 * checks it. NormalizedCellText runs first: it turns full-width digits, point and minus into ASCII
 * in numeric columns and trims the text. CheckCriteriaCell then refuses any text the
 * leading-number rule would misread, or any value outside its column's range. CellReadsBackAs
 * compares the text with the value the loader produced from the written file. Columns 10 to 12
 * pass both checks unchanged.
 */
#include "teacher/criteria_cell.h"

#include "common/leading_number.h"
#include "common/variant_value.h"
#include "results/criteria_table.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// The whole text is one number by the leading-number rule: nothing is left for it to drop.
bool IsPlainNumber(const QString& text)
{
    // Only an optional minus, then digits with an optional point or a point followed by digits, is
    // allowed: "+5", "1e3", "inf" and "5 " fail, while "-.5" and "12." match.
    static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    return number.match(text).hasMatch();
}

bool IsWhole(double v) { return std::floor(v) == v; }

Status Refuse(const QString& why) { return Status::Failure(why); }

} // namespace

QString NormalizedCellText(int column, const QString& text)
{
    QString t = text;
    if (IsNumericCriteriaColumn(column)) {
        for (QChar& c : t) {
            const char16_t u = c.unicode();
            // A full-width digit maps by its offset from ０, so ７ becomes 7.
            if (u >= u'０' && u <= u'９')
                c = QChar(char16_t(u'0' + (u - u'０')));
            else if (u == u'．')
                c = u'.';
            else if (u == u'－' || u == u'ー' || u == u'−')   // the minus key in kana mode gives ー
                c = u'-';
            else if (u == u'　')
                c = u' ';
        }
    }
    // The blanks the loader drops around a value.
    qsizetype b = 0;
    qsizetype e = t.size();
    // Only ASCII space and tab are trimmed. In columns 1 to 9 a full-width space has already
    // become a space; in columns 10 to 12 it stays.
    while (b < e && (t[b] == u' ' || t[b] == u'\t'))
        ++b;
    while (e > b && (t[e - 1] == u' ' || t[e - 1] == u'\t'))
        --e;
    return t.mid(b, e - b);
}

bool IsNumericCriteriaColumn(int column) { return column >= 1 && column <= 9; }

Status CheckCriteriaCell(int column, const QString& text)
{
    if (!IsNumericCriteriaColumn(column))
        return {};
    // 禁回 to 禁期間 may stay empty: no limit, or a window of 0 days.
    if (text.isEmpty() && column >= 6)
        return {};
    if (!IsPlainNumber(text)) {
        if (column <= 2)
            return Refuse(QStringLiteral("%1 から %2 までの秒数を、数字だけで入れてください。").arg(kMinCriteriaSeconds).arg(kMaxCriteriaSeconds));
        return Refuse(QStringLiteral("数字だけで入れてください（「+」や「e」、文字は読めません）。"));
    }
    const double v = LeadingNumber(text);
    switch (column) {
    case 1:
    case 2:
        // "60.5" is refused as not whole, and "0" as below kMinCriteriaSeconds.
        if (!IsWhole(v) || v < kMinCriteriaSeconds || v > kMaxCriteriaSeconds)
            return Refuse(QStringLiteral("%1 から %2 までの整数の秒数を入れてください。").arg(kMinCriteriaSeconds).arg(kMaxCriteriaSeconds));
        return {};
    case 3:
        // Column 3 is bounded by the int32 range and column 4 by the int16 range, which is the
        // 32767 its message gives.
        if (!IsWhole(v) || v < 0 || v > std::numeric_limits<std::int32_t>::max())
            return Refuse(QStringLiteral("0 以上の整数を入れてください。"));
        return {};
    case 4:
        if (!IsWhole(v) || v < 0 || v > std::numeric_limits<std::int16_t>::max())
            return Refuse(QStringLiteral("0 から 32767 までの整数を入れてください。"));
        return {};
    case 5:
        // The multiplier need not be whole: "1.5" passes.
        if (v < 0 || v > 1000)
            return Refuse(QStringLiteral("0 から 1000 までの数を入れてください。"));
        return {};
    // Reached by columns 6 to 9.
    default:
        if (v < 0)
            return Refuse(QStringLiteral("0 以上の数を入れてください（空にすると制限なし）。"));
        return {};
    }
}

bool CellReadsBackAs(int column, const QString& text, const LevelCriteria& loaded)
{
    const double v = LeadingNumber(text);
    // The text is made into a VariantValue the way the loader makes one. The kinds must match,
    // numbers must be exactly equal, texts are compared trimmed, and two Empty values are equal.
    const auto sameVariant = [&](const VariantValue& got) {
        const VariantValue want = VariantValue::FromItem(text);
        if (got.kind != want.kind)
            return false;
        if (want.kind == VariantValue::Kind::Number)
            return got.number == want.number;
        return got.kind == VariantValue::Kind::Empty || got.text.trimmed() == want.text.trimmed();
    };
    switch (column) {
    case 1: return loaded.targetTime == v;
    case 2: return loaded.lowestPassTime == v;
    case 3: return loaded.clearPoints == v;
    case 4: return loaded.clearCount == v;
    // v is narrowed to float before comparing: the double 0.1 differs from the float 0.1 that the
    // multiplier field holds, while the narrowed value matches it.
    case 5: return loaded.pointMultiplier == static_cast<float>(v);
    case 6: return sameVariant(loaded.overuseCount);
    case 7: return sameVariant(loaded.overusePoints);
    case 8: return sameVariant(loaded.passWindowDays);
    case 9: return sameVariant(loaded.overuseWindowDays);
    case 10: return sameVariant(loaded.spare10);
    case 11: return sameVariant(loaded.spare11);
    case 12: return sameVariant(loaded.spare12);
    default: return true;
    }
}
