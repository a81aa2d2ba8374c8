#pragma once
#include <QString>
#include <cstdint>

class Random;

// One multiplication problem: the digits and decimal places of both factors, the partial products
// of the written working, the exact answer and the digit strings the drill screen shows.
struct Problem {
    int problemKind = 1;          // 1: two digits by two digits; 2: three digits by two digits
    int multiplicandDigits = 0;   // 10..99 or 100..999, never a multiple of 10
    int multiplierDigits = 0;     // 10..99, never a multiple of 10
    int multiplicandPlaces = 0;   // 0..3
    int multiplierPlaces = 0;     // 0..3; the two places together are 1..6
    int onesPartialProduct = 0;
    int tensPartialProduct = 0;
    double exactAnswer = 0.0;
    QString multiplicandText;
    QString multiplierText;
    QString productText;
};

// Kind of problem drilled on a level. The level list offers only levels 1 and 2; any other level
// alternates (odd levels two digits by two, even levels three by two) rather than failing.
int ProblemKindForLevel(int level);

// Draws a problem of the given kind: the digits are drawn (and redrawn together) until neither ends
// in 0 and both partial products have three digits, then the places are drawn (and redrawn
// together) until at least one factor is a decimal.
Problem MakeProblem(Random& random, int kind);

// Fills the derived fields of a problem from its digits and places.
Problem BuildProblem(int kind, int multiplicandDigits, int multiplierDigits, int multiplicandPlaces,
                     int multiplierPlaces);

// The digits of a value with `places` decimal places, without the point: a value of at least 1 keeps
// no leading zero; a value below 1 keeps exactly one zero before the point and every zero after it
// (45 with 3 places is 0.045 and gives "0045"). Trailing zeros are kept.
QString FormatDigitString(std::int64_t digits, int places);

// Hint texts shown with the worked solution: "2こ" for a factor, "2+1=3こ" for the product.
QString FactorHintText(int places);
QString ProductHintText(int multiplicandPlaces, int multiplierPlaces);
