/*
 * Checks the drill's problem maker by feeding it a scripted list of random draws, so each test
 * knows which values MakeProblem pulls, in what order, and which draws it throws away. DrawFor and
 * its wrappers turn a wanted integer into the draw that yields it. WithPoint puts the decimal
 * point back into a digit string so the text can be read as a number. Table tests cover digit
 * formatting, hint texts and the level-to-kind mapping. A seeded run of many problems checks value
 * ranges and that every total of decimal places turns up.
 */
#include "support/fakes.h"
#include "common/leading_number.h"
#include "drill/problem.h"

#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The draw that makes Int(R * span + base) come out as `value`.
double DrawFor(int value, int span, int base)
{
    // Adding 0.5 aims at the middle of the value's slot, so rounding in R * span cannot tip it
    // into a neighbour. For example, TwoDigit(47) is 37.5 / 90, and 37.5 / 90 * 90 + 10 = 47.5,
    // which Int takes down to 47.
    return (value - base + 0.5) / span;
}
double TwoDigit(int v) { return DrawFor(v, 90, 10); }
double ThreeDigit(int v) { return DrawFor(v, 900, 100); }
// Place counts run 0..3, hence a span of 4 from 0: Places(2) = 2.5 / 4 = 0.625.
double Places(int v) { return DrawFor(v, 4, 0); }

// The product text with its decimal point put back where the drill screen draws the dot.
QString WithPoint(const QString& digits, int places)
{
    QString s = digits;
    // Counts places from the right: "1598" with 3 places becomes "1.598", and with 0 places the
    // dot lands at the end.
    s.insert(s.size() - places, u'.');
    return s;
}

} // namespace

class TestProblem : public QObject {
    Q_OBJECT
private slots:
    void formatDigitString_data()
    {
        QTest::addColumn<qint64>("digits");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("text");
        // Each text is the digits zero-padded to at least places + 1 characters, so one digit
        // always stands before the point: 45 with 3 places gives "0045", read as 0.045, while 1100
        // with 2 places is already long enough.
        QTest::newRow("0.045") << qint64(45) << 3 << u"0045"_s;
        QTest::newRow("0.1100 keeps trailing zeros") << qint64(1100) << 4 << u"01100"_s;
        QTest::newRow("0.098901") << qint64(98901) << 6 << u"0098901"_s;
        QTest::newRow("11.00") << qint64(1100) << 2 << u"1100"_s;
        QTest::newRow("1.598") << qint64(1598) << 3 << u"1598"_s;
        QTest::newRow("exactly 1") << qint64(1000) << 3 << u"1000"_s;
        QTest::newRow("whole") << qint64(47) << 0 << u"47"_s;
        QTest::newRow("0.47") << qint64(47) << 2 << u"047"_s;
        QTest::newRow("0.999") << qint64(999) << 3 << u"0999"_s;
        QTest::newRow("0.000011 within the seven zeros") << qint64(11) << 6 << u"0000011"_s;
        QTest::newRow("0.9") << qint64(9) << 1 << u"09"_s;
    }
    void formatDigitString()
    {
        QFETCH(qint64, digits);
        QFETCH(int, places);
        QFETCH(QString, text);
        QCOMPARE(FormatDigitString(digits, places), text);
    }

    void hintTexts()
    {
        QCOMPARE(FactorHintText(2), u"2こ"_s);
        // The product hint shows the sum of its two arguments followed by the counter suffix.
        QCOMPARE(ProductHintText(2, 1), u"2+1=3こ"_s);
        QCOMPARE(ProductHintText(0, 3), u"0+3=3こ"_s);
    }

    void kindForLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("kind");
        // Odd levels map to kind 1 and even levels to kind 2; level 0 falls to kind 1.
        QTest::newRow("level 1") << 1 << 1;
        QTest::newRow("level 2") << 2 << 2;
        QTest::newRow("odd level beyond the list") << 3 << 1;
        QTest::newRow("even level beyond the list") << 4 << 2;
        QTest::newRow("no level") << 0 << 1;
    }
    void kindForLevel()
    {
        QFETCH(int, level);
        QFETCH(int, kind);
        QCOMPARE(ProblemKindForLevel(level), kind);
    }

    void drawOrderAndRejections()
    {
        ScriptedRandom r;
        // Draws come as both factors, then both place counts; each rejection redraws the whole
        // pair, which is why rejected pairs appear twice in the script.
        r.script = {
            TwoDigit(20), TwoDigit(47),  // first factor ends in 0: both drawn again
            TwoDigit(47), TwoDigit(30),  // second factor ends in 0: both drawn again
            TwoDigit(12), TwoDigit(31),  // 12 x 1 = 12 has fewer than three digits: both again
            TwoDigit(47), TwoDigit(34),  // accepted
            Places(0), Places(0),        // both whole: both places drawn again
            Places(2), Places(1),        // accepted
        };
        r.fallback = 0.999;  // would give 99 and 3, visibly wrong if any draw were skipped
        const Problem p = MakeProblem(r, 1);
        // Twelve draws means every scripted value was used and nothing came from the fallback.
        QCOMPARE(r.draws, 12);
        QCOMPARE(p.problemKind, 1);
        QCOMPARE(p.multiplicandDigits, 47);
        QCOMPARE(p.multiplierDigits, 34);
        QCOMPARE(p.multiplicandPlaces, 2);
        QCOMPARE(p.multiplierPlaces, 1);
        // Partial products of 47 x 34 are 47 x 4 = 188 and 47 x 3 = 141; the product 1598 with 2 +
        // 1 places is 1.598.
        QCOMPARE(p.onesPartialProduct, 188);
        QCOMPARE(p.tensPartialProduct, 141);
        QCOMPARE(p.exactAnswer, 1.598);
        // The multiplicand 47 with 2 places is written "047", read as 0.47; the multiplier with 1
        // place needs no padding.
        QCOMPARE(p.multiplicandText, u"047"_s);
        QCOMPARE(p.multiplierText, u"34"_s);
        QCOMPARE(p.productText, u"1598"_s);
    }

    void tensPartialProductRejects()
    {
        ScriptedRandom r;
        // 19 x 16: the ones partial product 114 is fine, the tens partial product 19 is too short.
        r.script = {TwoDigit(19), TwoDigit(16), TwoDigit(25), TwoDigit(44), Places(1), Places(1)};
        const Problem p = MakeProblem(r, 1);
        QCOMPARE(r.draws, 6);
        // Here 25 x 44 gives 25 x 4 = 100 for both partial products, so exactly 100 is accepted;
        // 1100 with 1 + 1 places reads as 11.00.
        QCOMPARE(p.multiplicandDigits, 25);
        QCOMPARE(p.multiplierDigits, 44);
        QCOMPARE(p.productText, u"1100"_s);
        QCOMPARE(p.exactAnswer, 11.0);
    }

    void kindTwoDrawsThreeDigits()
    {
        ScriptedRandom r;
        // Kind 2 draws the multiplicand from 100..999; no pair here is rejected, hence four draws.
        r.script = {ThreeDigit(999), TwoDigit(99), Places(3), Places(3)};
        const Problem p = MakeProblem(r, 2);
        QCOMPARE(r.draws, 4);
        QCOMPARE(p.problemKind, 2);
        QCOMPARE(p.multiplicandDigits, 999);
        QCOMPARE(p.multiplierDigits, 99);
        QCOMPARE(p.multiplicandText, u"0999"_s);
        QCOMPARE(p.multiplierText, u"0099"_s);
        // 999 x 99 = 98901 with 3 + 3 places is 0.098901, padded to seven characters.
        QCOMPARE(p.productText, u"0098901"_s);
        QCOMPARE(p.exactAnswer, 0.098901);
        QCOMPARE(p.onesPartialProduct, 8991);
        QCOMPARE(p.tensPartialProduct, 8991);
    }

    void manyProblemsKeepTheirShape_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("two by two") << 1;
        QTest::newRow("three by two") << 2;
    }
    void manyProblemsKeepTheirShape()
    {
        QFETCH(int, kind);
        // A fixed seed keeps the 20000 problems the same on every run.
        MersenneRandom r(20260412);
        // Indexed by total places 0..6; index 0 must stay unused.
        QList<int> placesSeen(7, 0);
        for (int i = 0; i < 20000; ++i) {
            const Problem p = MakeProblem(r, kind);
            const int lo = kind == 1 ? 10 : 100;
            const int hi = kind == 1 ? 99 : 999;
            QVERIFY(p.multiplicandDigits >= lo && p.multiplicandDigits <= hi);
            QVERIFY(p.multiplierDigits >= 10 && p.multiplierDigits <= 99);
            QVERIFY(p.multiplicandDigits % 10 != 0);
            QVERIFY(p.multiplierDigits % 10 != 0);
            QVERIFY(p.onesPartialProduct >= 100);
            QVERIFY(p.tensPartialProduct >= 100);
            const int places = p.multiplicandPlaces + p.multiplierPlaces;
            // Each factor has at most 3 places and the two cannot both be whole, so the total lies
            // in 1..6.
            QVERIFY(places >= 1 && places <= 6);
            QVERIFY(p.multiplicandPlaces <= 3 && p.multiplierPlaces <= 3);
            ++placesSeen[places];
            // The digits shown with the dot put back read as the exact answer.
            QCOMPARE(LeadingNumber(WithPoint(p.productText, places)), p.exactAnswer);
            QCOMPARE(LeadingNumber(WithPoint(p.multiplicandText, p.multiplicandPlaces)),
                     p.multiplicandDigits / std::pow(10.0, p.multiplicandPlaces));
        }
        // Every total from 1 to 6 must have turned up; a failure prints the missing total.
        for (int places = 1; places <= 6; ++places)
            QVERIFY2(placesSeen[places] > 0, qPrintable(QString::number(places)));
    }
};

QTEST_GUILESS_MAIN(TestProblem)
#include "tst_problem.moc"
