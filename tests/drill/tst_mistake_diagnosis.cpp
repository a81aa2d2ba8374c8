#include "drill/mistake_diagnosis.h"
#include "drill/problem.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(MistakeKind)
Q_DECLARE_METATYPE(MistakeRow)

namespace {

// Printable, so that a failing row says what it saw.
QString KindText(MistakeKind k)
{
    return k == MistakeKind::None ? u"None (right)"_s : MistakeKindKey(k);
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
        row("1: one digit changed", 47, 34, 2, 1, u"2.598"_s, K::Digits);
        row("1: a digit missing", 47, 34, 2, 1, u"1.98"_s, K::Digits);
        row("1: a digit extra", 47, 34, 2, 1, u"1.5988"_s, K::Digits);
        row("1: the leading digit missing", 47, 34, 2, 1, u".598"_s, K::Digits);
        // Forgetting the carry 2 of 7x4 makes 168 of 188: a carry slip that reads as one changed
        // digit, and the typing slip is tried first.
        row("1: carry slip that is also one changed digit", 47, 34, 2, 1, u"1.578"_s, K::Digits);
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
        row("1: the first trailing zero changed, the second not typed", 25, 44, 1, 1, u"11.1"_s, K::Digits);

        // Level 1: 1.5 x 8.7 = 13.05; 15x7 = 105 carries 3 into the tens, forgotten: 75 + 1200.
        row("1: ones partial product without its carry", 15, 87, 1, 1, u"12.75"_s, K::Partial, R::Ones);
        // Level 1: 1.3 x 8.8 = 11.44; 13x8 = 104 carries 2, forgotten: 104 + 840.
        row("1: tens partial product without its carry", 13, 88, 1, 1, u"9.44"_s, K::Partial, R::Tens);
        row("1: 104 + 104 unshifted", 13, 88, 1, 1, u"2.08"_s, K::Partial, R::Tens);
        // Level 1: 2.9 x 6.9 = 20.01; 261 + 1740 carries into the hundreds, forgotten: 19.01.
        row("1: addition carry forgotten", 29, 69, 1, 1, u"19.01"_s, K::Addition);
        // Level 1: 1.6 x 8.7 = 13.92; 112 + 1280 has no carry; one added in the tens: 14.02.
        row("1: addition carry where there is none", 16, 87, 1, 1, u"14.02"_s, K::Addition);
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
