#pragma once
#include <QString>
#include <QStringView>

struct Problem;

// Which step of the written working a wrong answer most likely went wrong in.
enum class MistakeKind {
    None,      // the answer is right: nothing to diagnose
    Point,     // right digits, decimal point in the wrong place
    Digits,    // a typing slip: one digit changed, two neighbours swapped, one digit missing or extra
    Partial,   // one partial product was wrong (a carry slip, or the second one not shifted)
    Addition,  // both partial products right, a carry of their addition forgotten, doubled or added
    Other,
};

// The row of the worked solution that a diagnosis points at.
enum class MistakeRow { None, Ones, Tens };

struct MistakeDiagnosis {
    MistakeKind kind = MistakeKind::Other;
    MistakeRow row = MistakeRow::None;
};

// Diagnoses a typed answer to a problem. The answer is read as the drill reads it (leading blanks,
// an optional minus, digits and one point; the rest ignored). The checks are tried in the order
// Point, Partial, Addition, Digits and the first that fits wins; an empty, non-numeric or negative
// answer is Other, and a right answer (in any of its spellings) is None.
MistakeDiagnosis DiagnoseAnswer(const Problem& problem, QStringView typed);

// The line the drill shows after a wrong answer; empty for Other and None.
QString MistakeAdvice(MistakeKind kind);
// Short Japanese name of a diagnosis for the teacher's lists ("小数点", "かけ算", ...).
QString MistakeKindName(MistakeKind kind);
// The stable word stored in the mistake log ("Point", "Digits", ...), and back; an unknown word
// reads as Other.
QString MistakeKindKey(MistakeKind kind);
MistakeKind MistakeKindFromKey(QStringView key);

// The diagnoses a wrong answer can get, in the order the teacher's lists show them (kept as it was
// when the lists were made: their columns and colours follow it).
inline constexpr MistakeKind kMistakeKinds[] = {MistakeKind::Point, MistakeKind::Digits, MistakeKind::Partial,
                                                MistakeKind::Addition, MistakeKind::Other};
inline constexpr int kMistakeKindCount = 5;
// Position of a diagnosis in kMistakeKinds (None gives -1).
int MistakeKindIndex(MistakeKind kind);
