#include "drill/mistake_diagnosis.h"

#include "common/leading_number.h"
#include "drill/problem.h"

#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// A decimal value held exactly: digits / 10^scale, with no trailing zero after the point, so two
// spellings of one value compare equal.
struct Decimal {
    std::int64_t digits = 0;
    int scale = 0;
    bool operator==(const Decimal&) const = default;
};

Decimal Normalised(std::int64_t digits, int scale)
{
    while (scale > 0 && digits % 10 == 0) {
        digits /= 10;
        --scale;
    }
    if (digits == 0)
        scale = 0;
    return {digits, scale};
}

std::int64_t Power10(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// More digits than this cannot be held; no slip of a product of at most five digits is that long.
constexpr int kMaxDigits = 18;

// The number at the front of the typed text, read by the drill's leading-number rule.
struct TypedNumber {
    bool usable = false;      // digits were found, no minus sign, not too long
    QString digits;           // every digit as typed, the point left out
    Decimal value;
};

TypedNumber ReadTyped(QStringView text)
{
    TypedNumber t;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && text[i] == u'-')
        return t;
    bool seenPoint = false;
    int scale = 0;
    std::int64_t digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            if (t.digits.size() >= kMaxDigits)
                return t;
            t.digits.append(c);
            digits = digits * 10 + (c.unicode() - u'0');
            if (seenPoint)
                ++scale;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (t.digits.isEmpty())
        return t;
    t.usable = true;
    t.value = Normalised(digits, scale);
    return t;
}

QStringView Significant(QStringView digits)
{
    while (!digits.isEmpty() && digits.front() == u'0')
        digits = digits.mid(1);
    while (!digits.isEmpty() && digits.back() == u'0')
        digits.chop(1);
    return digits;
}

// A digit text with the point `scale` characters from its right end, as a value.
Decimal ValueOf(const char* text, int length, int scale)
{
    std::int64_t v = 0;
    for (int i = 0; i < length; ++i)
        v = v * 10 + (text[i] - '0');
    return Normalised(v, scale);
}

// True when the typed value is the product's text after one typing slip: a digit changed, two
// neighbouring digits swapped, a digit left out or one put in. The point keeps its place among
// the digits around it.
bool IsTypingSlip(const QString& productText, int places, const Decimal& typed)
{
    std::array<char, 24> base{};
    const int n = static_cast<int>(productText.size());
    if (n + 1 > static_cast<int>(base.size()))
        return false;
    for (int i = 0; i < n; ++i)
        base[static_cast<size_t>(i)] = static_cast<char>(productText[i].unicode());
    const int integerDigits = n - places;
    std::array<char, 24> v{};

    for (int i = 0; i < n; ++i) {
        v = base;
        for (char d = '0'; d <= '9'; ++d) {
            if (d == base[static_cast<size_t>(i)])
                continue;
            v[static_cast<size_t>(i)] = d;
            if (ValueOf(v.data(), n, places) == typed)
                return true;
        }
    }
    for (int i = 0; i + 1 < n; ++i) {
        if (base[static_cast<size_t>(i)] == base[static_cast<size_t>(i + 1)])
            continue;
        v = base;
        std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(i + 1)]);
        if (ValueOf(v.data(), n, places) == typed)
            return true;
    }
    for (int i = 0; i < n; ++i) {
        int k = 0;
        for (int j = 0; j < n; ++j) {
            if (j != i)
                v[static_cast<size_t>(k++)] = base[static_cast<size_t>(j)];
        }
        if (ValueOf(v.data(), n - 1, i >= integerDigits ? places - 1 : places) == typed)
            return true;
    }
    // A digit put in at the place of the point can belong to either side of it.
    for (int i = 0; i <= n; ++i) {
        for (char d = '0'; d <= '9'; ++d) {
            int k = 0;
            for (int j = 0; j < n; ++j) {
                if (j == i)
                    v[static_cast<size_t>(k++)] = d;
                v[static_cast<size_t>(k++)] = base[static_cast<size_t>(j)];
            }
            if (i == n)
                v[static_cast<size_t>(k++)] = d;
            if (i <= integerDigits && ValueOf(v.data(), n + 1, places) == typed)
                return true;
            if (i >= integerDigits && ValueOf(v.data(), n + 1, places + 1) == typed)
                return true;
        }
    }
    return false;
}

// The carry written into each column of `multiplicand` x `digit` (index 1 is the tens column; the
// last entry is the carry that becomes the leading digit).
std::array<int, 6> MultiplicationCarries(int multiplicand, int digit)
{
    std::array<int, 6> carries{};
    int carry = 0;
    for (int column = 0; multiplicand > 0 && column + 1 < static_cast<int>(carries.size()); ++column) {
        const int p = (multiplicand % 10) * digit + carry;
        carry = p / 10;
        carries[static_cast<size_t>(column + 1)] = carry;
        multiplicand /= 10;
    }
    return carries;
}

// The carry into each column when the ones partial product and the shifted tens partial product
// are added, and how many columns the addition has.
struct AdditionCarries {
    std::array<int, 10> carry{};
    int columns = 0;
};

AdditionCarries AdditionCarriesOf(std::int64_t x, std::int64_t y)
{
    AdditionCarries a;
    int carry = 0;
    int column = 0;
    while ((x > 0 || y > 0) && column + 1 < static_cast<int>(a.carry.size())) {
        const int s = static_cast<int>(x % 10 + y % 10) + carry;
        carry = s / 10;
        a.carry[static_cast<size_t>(column + 1)] = carry;
        x /= 10;
        y /= 10;
        ++column;
    }
    a.columns = column;
    return a;
}

MistakeRow PartialSlip(const Problem& p, int places, const Decimal& typed)
{
    const std::int64_t ones = p.onesPartialProduct;
    const std::int64_t tens = p.tensPartialProduct;
    const auto fits = [&](std::int64_t sum) { return sum > 0 && Normalised(sum, places) == typed; };

    // A carry of the single-digit multiplication forgotten, or added twice.
    const std::array<int, 6> onesCarries = MultiplicationCarries(p.multiplicandDigits, p.multiplierDigits % 10);
    for (int i = 1; i < static_cast<int>(onesCarries.size()); ++i) {
        const std::int64_t c = onesCarries[static_cast<size_t>(i)] * Power10(i);
        if (c != 0 && (fits(ones - c + 10 * tens) || fits(ones + c + 10 * tens)))
            return MistakeRow::Ones;
    }
    const std::array<int, 6> tensCarries = MultiplicationCarries(p.multiplicandDigits, p.multiplierDigits / 10);
    for (int i = 1; i < static_cast<int>(tensCarries.size()); ++i) {
        const std::int64_t c = tensCarries[static_cast<size_t>(i)] * Power10(i);
        if (c != 0 && (fits(ones + 10 * (tens - c)) || fits(ones + 10 * (tens + c))))
            return MistakeRow::Tens;
    }
    // The second partial product written under the first without its shift.
    if (fits(ones + tens))
        return MistakeRow::Tens;
    return MistakeRow::None;
}

// A slip in the carry into one column of the addition: the carry forgotten, the carry counted
// twice, or a carry written where none comes in. Every column is tried, whether or not a carry
// comes into it; above the top digit only a carry that is really there can be slipped.
bool AdditionSlip(const Problem& p, int places, const Decimal& typed)
{
    const std::int64_t x = p.onesPartialProduct;
    const std::int64_t y = std::int64_t(10) * p.tensPartialProduct;
    const std::int64_t sum = x + y;
    const AdditionCarries a = AdditionCarriesOf(x, y);
    for (int j = 1; j <= a.columns; ++j) {
        const std::int64_t step = Power10(j);
        const bool carried = a.carry[static_cast<size_t>(j)] == 1;
        if (carried && Normalised(sum - step, places) == typed)  // the carry forgotten
            return true;
        if ((carried || j < a.columns) && Normalised(sum + step, places) == typed)  // one carry too many
            return true;
    }
    return false;
}

} // namespace

MistakeDiagnosis DiagnoseAnswer(const Problem& problem, QStringView typed)
{
    if (LeadingNumber(typed) == problem.exactAnswer)
        return {MistakeKind::None, MistakeRow::None};
    const TypedNumber t = ReadTyped(typed);
    if (!t.usable)
        return {MistakeKind::Other, MistakeRow::None};

    const std::int64_t product = std::int64_t(problem.multiplicandDigits) * problem.multiplierDigits;
    const int places = problem.multiplicandPlaces + problem.multiplierPlaces;
    if (t.value == Normalised(product, places))
        return {MistakeKind::None, MistakeRow::None};

    const QString productDigits = QString::number(product);
    const QStringView significant = Significant(productDigits);
    if (!significant.isEmpty() && Significant(t.digits) == significant)
        return {MistakeKind::Point, MistakeRow::None};

    // A slip that one step of the working explains is that step's, even when it also reads as a
    // changed digit: a forgotten carry changes one digit, and calling it a typing slip hides it.
    if (const MistakeRow row = PartialSlip(problem, places, t.value); row != MistakeRow::None)
        return {MistakeKind::Partial, row};

    if (AdditionSlip(problem, places, t.value))
        return {MistakeKind::Addition, MistakeRow::None};

    if (IsTypingSlip(FormatDigitString(product, places), places, t.value))
        return {MistakeKind::Digits, MistakeRow::None};

    return {MistakeKind::Other, MistakeRow::None};
}

QString MistakeAdvice(MistakeKind kind)
{
    switch (kind) {
    case MistakeKind::Point: return u"小数点の位置をもう一度数えよう"_s;
    case MistakeKind::Partial: return u"かけ算の段をたしかめよう"_s;
    case MistakeKind::Addition: return u"たし算のくり上がりに気をつけよう"_s;
    case MistakeKind::Digits: return u"数字の打ちまちがいかな？"_s;
    case MistakeKind::Other:
    case MistakeKind::None: break;
    }
    return {};
}

QString MistakeKindName(MistakeKind kind)
{
    switch (kind) {
    case MistakeKind::Point: return u"小数点"_s;
    case MistakeKind::Digits: return u"打ちまちがい"_s;
    case MistakeKind::Partial: return u"かけ算"_s;
    case MistakeKind::Addition: return u"たし算"_s;
    case MistakeKind::Other: return u"その他"_s;
    case MistakeKind::None: break;
    }
    return {};
}

QString MistakeKindKey(MistakeKind kind)
{
    switch (kind) {
    case MistakeKind::Point: return u"Point"_s;
    case MistakeKind::Digits: return u"Digits"_s;
    case MistakeKind::Partial: return u"Partial"_s;
    case MistakeKind::Addition: return u"Addition"_s;
    case MistakeKind::Other: return u"Other"_s;
    case MistakeKind::None: break;
    }
    return u"Other"_s;
}

MistakeKind MistakeKindFromKey(QStringView key)
{
    for (MistakeKind k : kMistakeKinds) {
        if (key == MistakeKindKey(k))
            return k;
    }
    return MistakeKind::Other;
}

int MistakeKindIndex(MistakeKind kind)
{
    for (int i = 0; i < kMistakeKindCount; ++i) {
        if (kMistakeKinds[i] == kind)
            return i;
    }
    return -1;
}
