/*
 * Chooses and describes the problems of a practice sheet. AimForMistakes turns a pupil's mistake
 * counts into a SheetAim. DrawSheetProblems draws problems from a seeded generator and, for an
 * aimed sheet, redraws a bounded number of times until FitsAim accepts one, using the
 * carry-counting helpers for the Carry aim. The remaining functions turn problems into the text
 * printed on sheets and keys.
 */
#include "printing/worksheet.h"

#include "platform/random.h"

#include <algorithm>

using namespace Qt::StringLiterals;

SheetAim AimForMistakes(const std::array<int, kMistakeKindCount>& counts)
{
    // The most frequent diagnosis; on a tie the one the diagnosis tries first.
    int best = -1;
    // A strict comparison keeps the earlier index on a tie, and zero counts are never chosen; e.g.
    // counts 0, 3, 3 pick index 1.
    for (int i = 0; i < kMistakeKindCount; ++i) {
        if (counts[static_cast<std::size_t>(i)] > 0 && (best < 0 || counts[static_cast<std::size_t>(i)] > counts[static_cast<std::size_t>(best)]))
            best = i;
    }
    if (best < 0)
        return SheetAim::None;
    // Only Point, Partial and Addition map to an aim; any other leading kind gives None.
    switch (kMistakeKinds[best]) {
    case MistakeKind::Point: return SheetAim::Point;
    case MistakeKind::Partial:
    case MistakeKind::Addition: return SheetAim::Carry;
    default: return SheetAim::None;
    }
}

QString AimHeading(SheetAim aim)
{
    switch (aim) {
    case SheetAim::Point: return u"小数点の位置に気をつけるプリント"_s;
    case SheetAim::Carry: return u"くり上がりに気をつけるプリント"_s;
    case SheetAim::None: break;
    }
    return {};
}

int TotalPlaces(const Problem& p)
{
    return p.multiplicandPlaces + p.multiplierPlaces;
}

namespace {

// Columns of multiplicand × one digit that hand a carry on to a further digit of the multiplicand
// (the carry out of the leftmost column is simply written down).
int PartialCarries(int multiplicand, int digit)
{
    int carries = 0;
    int carry = 0;
    // E.g. 47 by 8: 7×8 = 56 carries 5 with the 4 still to come, so it counts; 4×8+5 = 37 carries
    // out of the leftmost digit and does not; the result is 1.
    for (int rest = multiplicand; rest > 0; rest /= 10) {
        const int v = (rest % 10) * digit + carry;
        carry = v / 10;
        if (carry > 0 && rest >= 10)
            ++carries;
    }
    return carries;
}

// Columns of ones + tens × 10 whose sum reaches ten.
int AdditionCarries(int ones, int tens)
{
    int carries = 0;
    int carry = 0;
    // Dropping the ones column of the ones product aligns it under the tens product; e.g. 376 and
    // 94 add 37 to 94: 7+4 = 11 carries, 3+9+1 = 13 carries, giving 2.
    for (int a = ones / 10, b = tens; a > 0 || b > 0; a /= 10, b /= 10) {
        const int v = a % 10 + b % 10 + carry;
        carry = v / 10;
        if (carry > 0)
            ++carries;
    }
    return carries;
}

} // namespace

int CarryColumns(const Problem& p)
{
    // The multiplier is split into its ones digit and the rest, each giving one partial product.
    return PartialCarries(p.multiplicandDigits, p.multiplierDigits % 10)
        + PartialCarries(p.multiplicandDigits, p.multiplierDigits / 10)
        + AdditionCarries(p.onesPartialProduct, p.tensPartialProduct);
}

int MultiCarryColumns(int problemKind)
{
    // Kind 2 needs five carrying columns, every other kind four.
    return problemKind == 2 ? 5 : 4;
}

bool IsMultiCarry(const Problem& p)
{
    return CarryColumns(p) >= MultiCarryColumns(p.problemKind);
}

bool FitsAim(const Problem& p, SheetAim aim)
{
    switch (aim) {
    case SheetAim::Point: return p.multiplicandPlaces >= 2 && p.multiplierPlaces >= 2;
    case SheetAim::Carry: return IsMultiCarry(p);
    case SheetAim::None: return true;
    }
    return true;
}

std::vector<Problem> DrawSheetProblems(int level, int count, std::uint64_t seed, SheetAim aim)
{
    MersenneRandom random(seed);
    const int kind = ProblemKindForLevel(level);
    std::vector<Problem> problems;
    problems.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        Problem p = MakeProblem(random, kind);
        // Each redraw consumes the same generator, so later problems depend on how many tries
        // earlier ones took, yet the sheet stays reproducible from seed and aim.
        for (int tries = 1; aim != SheetAim::None && tries < kAimCandidates && !FitsAim(p, aim); ++tries)
            p = MakeProblem(random, kind);
        problems.push_back(p);
    }
    return problems;
}

QString DecimalValueText(std::int64_t digits, int places)
{
    QString s = FormatDigitString(digits, places);
    // The point is inserted places characters from the right of the formatted digits.
    if (places > 0)
        s.insert(s.size() - places, u'.');
    return s;
}

QString ProblemCaption(int number, const Problem& p, bool withAnswer)
{
    QString s = u"(%1) %2 × %3"_s.arg(number)
                    .arg(DecimalValueText(p.multiplicandDigits, p.multiplicandPlaces),
                         DecimalValueText(p.multiplierDigits, p.multiplierPlaces));
    if (withAnswer)
        s += u" = "_s + DecimalValueText(std::int64_t(p.multiplicandDigits) * p.multiplierDigits, TotalPlaces(p));
    return s;
}

