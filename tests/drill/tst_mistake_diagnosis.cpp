#include "drill/mistake_diagnosis.h"
#include "drill/problem.h"
#include "platform/random.h"

#include <QSet>
#include <QTest>

#include <cstdint>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(MistakeKind)
Q_DECLARE_METATYPE(MistakeRow)

namespace {

// Printable, so that a failing row says what it saw.
QString KindText(MistakeKind k)
{
    return k == MistakeKind::None ? u"None (right)"_s : MistakeKindKey(k);
}

// How a pupil's carry into one column goes wrong.
enum class CarrySlip { Forgotten, Twice, WhereNone };

// The multiplicand times one digit, written column by column as on paper; the carry coming into
// `slipColumn` is dropped or added twice. The carry left over at the end is the leading digit.
std::int64_t WrittenTimesDigit(int multiplicand, int digit, int slipColumn, CarrySlip slip)
{
    std::int64_t written = 0;
    std::int64_t place = 1;
    int carry = 0;
    for (int column = 0;; ++column, place *= 10) {
        int carryIn = carry;
        if (column == slipColumn)
            carryIn = slip == CarrySlip::Forgotten ? 0 : 2 * carry;
        if (multiplicand == 0) {
            written += carryIn * place;
            return written;
        }
        const int v = (multiplicand % 10) * digit + carryIn;
        written += (v % 10) * place;
        carry = v / 10;
        multiplicand /= 10;
    }
}

// The number of columns of the written multiplication, the leading carry's column included.
int ColumnsOf(int multiplicand)
{
    return static_cast<int>(QString::number(multiplicand).size()) + 1;
}

// The carry coming into `column` of multiplicand x digit.
int CarryIntoProductColumn(int multiplicand, int digit, int column)
{
    int carry = 0;
    for (int i = 0; i < column; ++i) {
        carry = ((multiplicand % 10) * digit + carry) / 10;
        multiplicand /= 10;
    }
    return carry;
}

// The two partial products added column by column, the tens one shifted; the carry into
// `slipColumn` is dropped, added twice, or a 1 is carried in where none comes. Returns -1 when
// the slip cannot be made in that column (nothing to drop or double; no column above the top).
std::int64_t WrittenSum(std::int64_t ones, std::int64_t tensShifted, int slipColumn, CarrySlip slip)
{
    std::int64_t written = 0;
    std::int64_t place = 1;
    int carry = 0;
    for (int column = 0;; ++column, place *= 10) {
        const bool digitsLeft = ones > 0 || tensShifted > 0;
        int carryIn = carry;
        if (column == slipColumn) {
            if (slip == CarrySlip::WhereNone) {
                if (carry != 0 || !digitsLeft || column == 0)
                    return -1;
                carryIn = 1;
            } else {
                if (carry == 0)
                    return -1;
                carryIn = slip == CarrySlip::Forgotten ? 0 : 2;
            }
        }
        if (!digitsLeft) {
            written += carryIn * place;
            return column >= slipColumn ? written : -1;
        }
        const int v = static_cast<int>(ones % 10 + tensShifted % 10) + carryIn;
        written += (v % 10) * place;
        carry = v / 10;
        ones /= 10;
        tensShifted /= 10;
    }
}

// The answer as a pupil types it: the digits of the written product with the point `places`
// from their right.
QString Typed(std::int64_t digits, int places)
{
    QString text = FormatDigitString(digits, places);
    if (places > 0)
        text.insert(text.size() - places, u'.');
    return text;
}

struct Slip {
    std::int64_t written = 0;
    MistakeKind kind = MistakeKind::Other;
    MistakeRow row = MistakeRow::None;
    QString what;
};

// Every single carry slip of the written working of `p`.
QList<Slip> CarrySlips(const Problem& p)
{
    QList<Slip> slips;
    const int a = p.multiplicandDigits;
    const int onesDigit = p.multiplierDigits % 10;
    const int tensDigit = p.multiplierDigits / 10;
    for (int column = 1; column < ColumnsOf(a); ++column) {
        for (CarrySlip s : {CarrySlip::Forgotten, CarrySlip::Twice}) {
            const QString how = s == CarrySlip::Forgotten ? u"forgotten"_s : u"twice"_s;
            if (CarryIntoProductColumn(a, onesDigit, column) != 0) {
                const std::int64_t ones = WrittenTimesDigit(a, onesDigit, column, s);
                slips.append({ones + 10 * std::int64_t(p.tensPartialProduct), MistakeKind::Partial,
                              MistakeRow::Ones, u"ones partial product, column %1, carry %2"_s.arg(column).arg(how)});
            }
            if (CarryIntoProductColumn(a, tensDigit, column) != 0) {
                const std::int64_t tens = WrittenTimesDigit(a, tensDigit, column, s);
                slips.append({p.onesPartialProduct + 10 * tens, MistakeKind::Partial, MistakeRow::Tens,
                              u"tens partial product, column %1, carry %2"_s.arg(column).arg(how)});
            }
        }
    }
    for (int column = 1; column <= 8; ++column) {
        for (CarrySlip s : {CarrySlip::Forgotten, CarrySlip::Twice, CarrySlip::WhereNone}) {
            const std::int64_t sum =
                WrittenSum(p.onesPartialProduct, 10 * std::int64_t(p.tensPartialProduct), column, s);
            if (sum >= 0)
                slips.append({sum, MistakeKind::Addition, MistakeRow::None,
                              u"addition, column %1, slip %2"_s.arg(column).arg(int(s))});
        }
    }
    return slips;
}

} // namespace

class TestMistakeDiagnosis : public QObject {
    Q_OBJECT
private slots:
    void diagnosis_data()
    {
        QTest::addColumn<int>("multiplicand");
        QTest::addColumn<int>("multiplier");
        QTest::addColumn<int>("multiplicandPlaces");
        QTest::addColumn<int>("multiplierPlaces");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<MistakeKind>("kind");
        QTest::addColumn<MistakeRow>("row");
        const auto row = [](const char* name, int a, int b, int c, int d, const QString& typed, MistakeKind k,
                            MistakeRow r = MistakeRow::None) {
            QTest::newRow(name) << a << b << c << d << typed << k << r;
        };
        using K = MistakeKind;
        using R = MistakeRow;

        // Level 1: 0.47 x 3.4 = 1.598; partial products 188 and 141.
        row("1: right", 47, 34, 2, 1, u"1.598"_s, K::None);
        row("1: right with a trailing zero", 47, 34, 2, 1, u"1.5980"_s, K::None);
        row("1: right with a trailing point and more", 47, 34, 2, 1, u"1.598."_s, K::None);
        row("1: right after blanks", 47, 34, 2, 1, u" 1.598"_s, K::None);
        row("1: point one place right", 47, 34, 2, 1, u"15.98"_s, K::Point);
        row("1: point one place left, no leading zero", 47, 34, 2, 1, u".1598"_s, K::Point);
        row("1: no point at all", 47, 34, 2, 1, u"1598"_s, K::Point);
        row("1: point given, no digit after it", 47, 34, 2, 1, u"1598."_s, K::Point);
        row("1: neighbours swapped", 47, 34, 2, 1, u"1.589"_s, K::Digits);
        row("1: one digit changed", 47, 34, 2, 1, u"1.597"_s, K::Digits);
        // 2.598 also changes one digit, but it is 241 for 141: the carry that makes the tens
        // row's leading 1 counted twice.
        row("1: leading digit one more, a carry counted twice", 47, 34, 2, 1, u"2.598"_s, K::Partial, R::Tens);
        row("1: a digit missing", 47, 34, 2, 1, u"1.98"_s, K::Digits);
        row("1: a digit extra", 47, 34, 2, 1, u"1.5988"_s, K::Digits);
        // The leading 1 is the carry of 4x3 + 2 in the tens row: missing, it is that carry's.
        row("1: the leading digit missing", 47, 34, 2, 1, u".598"_s, K::Partial, R::Tens);
        // Forgetting the carry 2 of 7x4 makes 168 of 188: a carry slip that also reads as one
        // changed digit is the step's, not a typing slip.
        row("1: carry slip that is also one changed digit", 47, 34, 2, 1, u"1.578"_s, K::Partial, R::Ones);
        row("1: second partial product not shifted", 47, 34, 2, 1, u"0.329"_s, K::Partial, R::Tens);
        row("1: unrelated", 47, 34, 2, 1, u"7.77"_s, K::Other);
        row("1: empty", 47, 34, 2, 1, QString(), K::Other);
        row("1: only a point", 47, 34, 2, 1, u"."_s, K::Other);
        row("1: only signs", 47, 34, 2, 1, u"*/"_s, K::Other);
        row("1: negative with the right digits", 47, 34, 2, 1, u"-1.598"_s, K::Other);
        row("1: a lone minus", 47, 34, 2, 1, u"-"_s, K::Other);
        row("1: comma ends the number", 47, 34, 2, 1, u"1,598"_s, K::Other);

        // Level 1: 2.5 x 4.4 = 11.00, a product whose digits end in zeros.
        row("1: 11 is right", 25, 44, 1, 1, u"11"_s, K::None);
        row("1: 11.0 is right", 25, 44, 1, 1, u"11.0"_s, K::None);
        row("1: 011 is right", 25, 44, 1, 1, u"011"_s, K::None);
        row("1: 11. is right", 25, 44, 1, 1, u"11."_s, K::None);
        row("1: 1.100 has the point wrong", 25, 44, 1, 1, u"1.100"_s, K::Point);
        row("1: 1.1 has the point wrong", 25, 44, 1, 1, u"1.1"_s, K::Point);
        // 110 is 11.00 with a zero put in as well: both fit, Point is tried first.
        row("1: 110 fits point and typing slip", 25, 44, 1, 1, u"110"_s, K::Point);
        row("1: a trailing zero changed", 25, 44, 1, 1, u"11.01"_s, K::Digits);
        // 11.10 is 100 + 1000 with a 1 carried into the tens, where none comes in.
        row("1: the first trailing zero changed, the second not typed", 25, 44, 1, 1, u"11.1"_s, K::Addition);

        // Level 1: 1.5 x 8.7 = 13.05; 15x7 = 105 carries 3 into the tens, forgotten: 75 + 1200.
        row("1: ones partial product without its carry", 15, 87, 1, 1, u"12.75"_s, K::Partial, R::Ones);
        // Level 1: 1.3 x 8.8 = 11.44; 13x8 = 104 carries 2, forgotten: 104 + 840.
        row("1: tens partial product without its carry", 13, 88, 1, 1, u"9.44"_s, K::Partial, R::Tens);
        row("1: 104 + 104 unshifted", 13, 88, 1, 1, u"2.08"_s, K::Partial, R::Tens);
        // Level 1: 2.9 x 6.9 = 20.01; 261 + 1740 carries into the hundreds, forgotten: 19.01.
        row("1: addition carry forgotten", 29, 69, 1, 1, u"19.01"_s, K::Addition);
        // Level 1: 1.6 x 8.7 = 13.92; 112 + 1280 has no carry; one added in the tens: 14.02.
        row("1: addition carry where there is none", 16, 87, 1, 1, u"14.02"_s, K::Addition);
        // Level 1: 53 x 3.6 = 190.8; 318 + 1590: the hundreds get 3 + 5 + 1, the carry counted
        // twice makes them 10.
        row("1: addition carry counted twice", 53, 36, 0, 1, u"200.8"_s, K::Addition);
        // 290.8 changes one digit, and it is 259 for 53x3 = 159: the carry 1 counted twice.
        row("1: tens row carry counted twice, one digit changed", 53, 36, 0, 1, u"290.8"_s, K::Partial,
            R::Tens);
        // No carry comes into the last column: a changed digit there is a typing slip.
        row("1: last digit changed", 53, 36, 0, 1, u"190.9"_s, K::Digits);
        // Level 1: 0.47 x 0.34 = 0.1598, typed without its leading zero.
        row("1: right without the leading zero", 47, 34, 2, 2, u".1598"_s, K::None);
        row("1: swapped without the leading zero", 47, 34, 2, 2, u".1589"_s, K::Digits);

        // Level 2: 10.2 x 5.8 = 59.16; partial products 816 and 510.
        row("2: right", 102, 58, 1, 1, u"59.16"_s, K::None);
        row("2: point one place left", 102, 58, 1, 1, u"5.916"_s, K::Point);
        row("2: point two places right", 102, 58, 1, 1, u"5916"_s, K::Point);
        row("2: neighbours swapped", 102, 58, 1, 1, u"59.61"_s, K::Digits);
        row("2: a digit missing after the point", 102, 58, 1, 1, u"59.6"_s, K::Digits);
        row("2: unshifted", 102, 58, 1, 1, u"13.26"_s, K::Partial, R::Tens);
        // 102x5: 2x5 carries 1 into the tens; carried twice the tens partial product is 520.
        row("2: tens partial product with its carry twice", 102, 58, 1, 1, u"60.16"_s, K::Partial, R::Tens);
        // Level 2: 10.2 x 4.5 = 45.90 (typed as 46, no trailing zeros): 510 carried twice is 520.
        row("2: ones partial product with its carry twice", 102, 45, 1, 1, u"46"_s, K::Partial, R::Ones);
        // Level 2: 10.3 x 3.9 = 40.17; 927 + 3090 carries into the hundreds, forgotten: 39.17.
        row("2: addition carry forgotten", 103, 39, 1, 1, u"39.17"_s, K::Addition);
        // Level 2: 40.8 x 0.052 = 2.1216; 816 + 20400 carries 8 + 4 into the thousands. Dropped,
        // the answer differs from the product in one digit, and the carry explains it.
        row("2: addition carry forgotten, one digit changed", 408, 52, 1, 3, u"2.0216"_s, K::Addition);
        row("2: a typing slip no carry explains", 408, 52, 1, 3, u"2.1215"_s, K::Digits);
        // Level 2: 999 x 1.1 = 1098.9; 999 + 9990 carries into the hundreds, counted twice.
        row("2: addition carry counted twice", 999, 11, 0, 1, u"1108.9"_s, K::Addition);
        // ... and the carry that becomes the leading digit, counted twice.
        row("2: leading carry of the addition counted twice", 999, 11, 0, 1, u"2098.9"_s, K::Addition);
        row("2: leading carry of the addition forgotten", 999, 11, 0, 1, u"98.9"_s, K::Addition);
        row("2: empty", 103, 39, 1, 1, QString(), K::Other);
        row("2: negative", 103, 39, 1, 1, u"-40.17"_s, K::Other);
        row("2: unrelated", 103, 39, 1, 1, u"12.34"_s, K::Other);
        // Level 2: 0.999 x 0.099 = 0.098901, the longest product text.
        row("2: six places, right", 999, 99, 3, 3, u"0.098901"_s, K::None);
        row("2: six places, no leading zero, point wrong", 999, 99, 3, 3, u".98901"_s, K::Point);
        row("2: six places, a zero missing", 999, 99, 3, 3, u"0.09891"_s, K::Digits);
        row("2: twelve digits", 999, 99, 3, 3, u"0.0989010000"_s, K::None);
    }
    void diagnosis()
    {
        QFETCH(int, multiplicand);
        QFETCH(int, multiplier);
        QFETCH(int, multiplicandPlaces);
        QFETCH(int, multiplierPlaces);
        QFETCH(QString, typed);
        QFETCH(MistakeKind, kind);
        QFETCH(MistakeRow, row);
        const Problem p = BuildProblem(multiplicand >= 100 ? 2 : 1, multiplicand, multiplier, multiplicandPlaces,
                                       multiplierPlaces);
        const MistakeDiagnosis d = DiagnoseAnswer(p, typed);
        QCOMPARE(KindText(d.kind), KindText(kind));
        QCOMPARE(int(d.row), int(row));
    }

    // For problems of both levels from the drill's own generator, every single carry slip of
    // either partial product and of the addition is named as its step. Where two steps' slips give
    // the same answer, the one tried first (the partial products, the ones row before the tens row)
    // takes it.
    void everyCarrySlipIsItsStep_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("level 1") << 1;
        QTest::newRow("level 2") << 2;
    }
    void everyCarrySlipIsItsStep()
    {
        QFETCH(int, kind);
        MersenneRandom random(kind == 1 ? 20260601 : 20260602);
        int slipsTried = 0;
        for (int n = 0; n < 3000; ++n) {
            const Problem p = MakeProblem(random, kind);
            const int places = p.multiplicandPlaces + p.multiplierPlaces;
            const QList<Slip> slips = CarrySlips(p);
            QSet<std::int64_t> onesValues;
            QSet<std::int64_t> partialValues;
            for (const Slip& s : slips) {
                if (s.row == MistakeRow::Ones)
                    onesValues.insert(s.written);
                if (s.kind == MistakeKind::Partial)
                    partialValues.insert(s.written);
            }
            for (const Slip& s : slips) {
                MistakeKind expectedKind = partialValues.contains(s.written) ? MistakeKind::Partial : s.kind;
                MistakeRow expectedRow = MistakeRow::None;
                if (expectedKind == MistakeKind::Partial)
                    expectedRow = onesValues.contains(s.written) ? MistakeRow::Ones : MistakeRow::Tens;
                const QString typed = Typed(s.written, places);
                const MistakeDiagnosis d = DiagnoseAnswer(p, typed);
                const QString context = u"%1 x %2 (places %3, %4), %5: typed %6"_s.arg(p.multiplicandDigits)
                                            .arg(p.multiplierDigits)
                                            .arg(p.multiplicandPlaces)
                                            .arg(p.multiplierPlaces)
                                            .arg(s.what, typed);
                QVERIFY2(d.kind == expectedKind && d.row == expectedRow,
                         qPrintable(context + u" was diagnosed "_s + KindText(d.kind) + u" row "_s
                                    + QString::number(int(d.row))));
                ++slipsTried;
            }
        }
        // Each problem has at least the leading carries of its partial products to slip.
        QVERIFY(slipsTried >= 3000 * 2);
    }

    void adviceLines_data()
    {
        QTest::addColumn<MistakeKind>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("point") << MistakeKind::Point << u"小数点の位置をもう一度数えよう"_s;
        QTest::newRow("partial") << MistakeKind::Partial << u"かけ算の段をたしかめよう"_s;
        QTest::newRow("addition") << MistakeKind::Addition << u"たし算のくり上がりに気をつけよう"_s;
        QTest::newRow("digits") << MistakeKind::Digits << u"数字の打ちまちがいかな？"_s;
        QTest::newRow("other") << MistakeKind::Other << QString();
    }
    void adviceLines()
    {
        QFETCH(MistakeKind, kind);
        QFETCH(QString, line);
        QCOMPARE(MistakeAdvice(kind), line);
        // The stored word reads back as the same diagnosis.
        QCOMPARE(MistakeKindFromKey(MistakeKindKey(kind)), kind);
    }

    void unknownStoredWordReadsAsOther()
    {
        QCOMPARE(MistakeKindFromKey(u"Pointe"_s), MistakeKind::Other);
        QCOMPARE(MistakeKindFromKey(QString()), MistakeKind::Other);
    }
};

QTEST_GUILESS_MAIN(TestMistakeDiagnosis)
#include "tst_mistake_diagnosis.moc"
