/*
 * Makes the drill's multiplication problems. MakeProblem draws the factors' digits and decimal
 * places, and BuildProblem derives the partial products, the exact answer and the digit texts.
 * FormatDigitString writes digits with the zeros that must stand before the point.
 */
#include "drill/problem.h"

#include "platform/random.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

std::int64_t PowerOfTen(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Int(R * span + base) for R on [0, 1).
int Draw(Random& random, int span, int base)
{
    // Draw(random, 90, 10) gives 10..99, Draw(random, 900, 100) gives 100..999, and Draw(random,
    // 4, 0) gives 0..3.
    return static_cast<int>(std::floor(random.Next() * span + base));
}

} // namespace

int ProblemKindForLevel(int level)
{
    // Even levels from 2 up give kind 2; level 0 and odd levels give kind 1.
    return (level > 0 && level % 2 == 0) ? 2 : 1;
}

Problem MakeProblem(Random& random, int kind)
{
    int a = 0;
    int b = 0;
    for (;;) {
        // Kind 2 draws a three-digit multiplicand and kind 1 a two-digit one. The multiplier
        // always has two digits.
        a = kind == 2 ? Draw(random, 900, 100) : Draw(random, 90, 10);
        b = Draw(random, 90, 10);
        if (a % 10 == 0 || b % 10 == 0)
            continue;
        // Each partial product needs at least three digits: a = 12, b = 34 fails because 12 x 4 =
        // 48, while a = 45, b = 37 gives 315 and 135 and is kept.
        if (a * (b % 10) < 100 || a * (b / 10) < 100)
            continue;
        break;
    }
    int c = 0;
    int d = 0;
    do {
        c = Draw(random, 4, 0);
        d = Draw(random, 4, 0);
    } while (c + d == 0);
    return BuildProblem(kind, a, b, c, d);
}

Problem BuildProblem(int kind, int multiplicandDigits, int multiplierDigits, int multiplicandPlaces,
                     int multiplierPlaces)
{
    Problem p;
    p.problemKind = kind;
    p.multiplicandDigits = multiplicandDigits;
    p.multiplierDigits = multiplierDigits;
    p.multiplicandPlaces = multiplicandPlaces;
    p.multiplierPlaces = multiplierPlaces;
    p.onesPartialProduct = multiplicandDigits * (multiplierDigits % 10);
    p.tensPartialProduct = multiplicandDigits * (multiplierDigits / 10);
    const std::int64_t product = std::int64_t(multiplicandDigits) * multiplierDigits;
    const int places = multiplicandPlaces + multiplierPlaces;
    // Both operands are exact, so the quotient is the double nearest to the decimal answer, the
    // same double the typed text reads as.
    p.exactAnswer = static_cast<double>(product) / static_cast<double>(PowerOfTen(places));
    p.multiplicandText = FormatDigitString(multiplicandDigits, multiplicandPlaces);
    p.multiplierText = FormatDigitString(multiplierDigits, multiplierPlaces);
    p.productText = FormatDigitString(product, places);
    return p;
}

QString FormatDigitString(std::int64_t digits, int places)
{
    const QString plain = QString::number(digits);
    // Digits of at least 10^places already reach left of the point: 1598 with 3 places stays
    // "1598".
    if (digits >= PowerOfTen(places))
        return plain;
    QString s = u"0000000"_s + plain;
    s.insert(s.size() - places, u'.');
    // Stops with one zero left before the point: 47 with 3 places goes "000000.047" to "0.047" to
    // "0047". The seven padding zeros cover up to seven places.
    while (s.size() >= 2 && s.at(0) == u'0' && s.at(1) != u'.')
        s.remove(0, 1);
    s.remove(u'.');
    return s;
}

QString FactorHintText(int places)
{
    return QString::number(places) + u"こ"_s;
}

QString ProductHintText(int multiplicandPlaces, int multiplierPlaces)
{
    return QString::number(multiplicandPlaces) + u"+"_s + QString::number(multiplierPlaces) + u"="_s
        + QString::number(multiplicandPlaces + multiplierPlaces) + u"こ"_s;
}
