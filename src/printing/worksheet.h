#pragma once
#include "drill/mistake_diagnosis.h"
#include "drill/problem.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// Practice sheets: the drill's own problems on paper. Which problems a sheet holds is decided here;
// the pages are laid out by worksheet_layout.

// What a sheet leans toward, from the pupil's most frequent mistakes.
enum class SheetAim {
    None,    // the plain draw, as in the drill
    Point,   // many decimal places in both factors
    Carry,   // partial products and their sum carrying in several columns
};

constexpr int kProblemsPerPage = 10;
// Candidates drawn for one place on an aimed sheet; the first that fits the aim is kept, the last
// one when none fits, so the sheet leans without ever leaving the drill's rules.
constexpr int kAimCandidates = 4;
// A problem is "multi-carry" from this many carrying columns on: four on two-digit multiplicands
// (their most), five on three-digit ones, which have a column more to carry in.
int MultiCarryColumns(int problemKind);

// The aim for a pupil's mistake counts (in the order of kMistakeKinds): the decimal point when Point
// is the most frequent diagnosis, carries when Partial or Addition is; none without a mistake or
// when typing slips or other mistakes lead.
SheetAim AimForMistakes(const std::array<int, kMistakeKindCount>& counts);
// The lean in words a child reads, for the sheet's heading; empty for None.
QString AimHeading(SheetAim aim);

// Decimal places of both factors together.
int TotalPlaces(const Problem& p);
// Columns that carry in the written working: in each partial product (digit by digit of the
// multiplicand) and in the addition of the two, the tens row shifted one column left.
int CarryColumns(const Problem& p);
bool IsMultiCarry(const Problem& p);
// Whether a drawn problem is the kind the aim asks for.
bool FitsAim(const Problem& p, SheetAim aim);

// The problems of one sheet: `count` problems of the level's kind from a generator seeded with
// `seed`. The same level, count, seed and aim always give the same problems.
std::vector<Problem> DrawSheetProblems(int level, int count, std::uint64_t seed, SheetAim aim);

// A factor or product as read, with its point: digits 47 and 2 places give "0.47".
QString DecimalValueText(std::int64_t digits, int places);
// "(3) 0.47 × 3.4" and, for the key, "(3) 0.47 × 3.4 = 1.598".
QString ProblemCaption(int number, const Problem& p, bool withAnswer);
