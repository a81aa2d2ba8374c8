/*
 * Runs the shared text helpers through Qt Test: reading the number at the front of a string,
 * splitting comma-separated items, CP932 encoding and decoding, day serials, paths and guarded
 * file reads. Each slot ending in _data declares columns and named rows, and QTest then runs the
 * slot of the same name once per row, which pulls that row back with QFETCH. The helpers are free
 * functions that keep no state between slots. The last slot builds its test files inside a
 * QTemporaryDir, which is removed when the slot ends.
 */
#include "common/cp932.h"
#include "common/date_serial.h"
#include "common/item_reader.h"
#include "common/leading_number.h"
#include "common/text_file.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestCommonText : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // Together these rows fix the reading rules. Leading blanks are skipped, and a minus
        // counts only before the digits. One point is allowed, and reading stops at the first
        // character that cannot extend the number, so "1,5", "1/2" and "1.2.3" keep only what
        // comes before. Text with no digits at the front reads as 0.
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("blanks") << QStringLiteral("   ") << 0.0;
        QTest::newRow("plain") << QStringLiteral("11") << 11.0;
        QTest::newRow("trailing zeros") << QStringLiteral("11.00") << 11.0;
        QTest::newRow("leading zero") << QStringLiteral("011") << 11.0;
        QTest::newRow("no zero before point") << QStringLiteral(".5") << 0.5;
        QTest::newRow("trailing point") << QStringLiteral("3.") << 3.0;
        QTest::newRow("minus after") << QStringLiteral("0.5-") << 0.5;
        QTest::newRow("comma ends") << QStringLiteral("1,5") << 1.0;
        QTest::newRow("second point ends") << QStringLiteral("1.2.3") << 1.2;
        QTest::newRow("negative") << QStringLiteral("  -2.5abc") << -2.5;
        QTest::newRow("letters") << QStringLiteral("abc") << 0.0;
        QTest::newRow("lone minus") << QStringLiteral("-") << 0.0;
        QTest::newRow("stops at letter") << QStringLiteral("12ab3") << 12.0;
        QTest::newRow("zeros") << QStringLiteral("00000") << 0.0;
        QTest::newRow("slash ends") << QStringLiteral("1/2") << 1.0;
        // Only ASCII digits count. Full-width digits read as no number at all, so the result is 0,
        // not 12.
        QTest::newRow("full-width digits are not digits") << QStringLiteral("１２") << 0.0;
        QTest::newRow("negative zero") << QStringLiteral("-0.00") << 0.0;
        // These rows go past what a quick path could hold exactly: sixteen integer digits, twenty
        // fraction digits, a value of 1e-25 and a twenty-digit integer part.
        QTest::newRow("sixteen digits") << QStringLiteral("1234567890123456") << 1234567890123456.0;
        QTest::newRow("long fraction") << QStringLiteral("0.12345678901234567890") << 0.12345678901234567890;
        QTest::newRow("tiny") << QStringLiteral("0.0000000000000000000000001x") << 1e-25;
        QTest::newRow("long then letter") << QStringLiteral("-98765432109876543210.5abc") << -98765432109876543210.5;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    void leadingNumberIsNearestDouble()
    {
        // 0.47 * 3.4 = 1.598 must compare equal to what the pupil types.
        QCOMPARE(LeadingNumber(u"1.598"), 1598.0 / 1000.0);
        // Each expected value is a quotient of two exact integers, which is the double nearest to
        // the decimal text, e.g. 98901 / 1000000 for "0.098901".
        QCOMPARE(LeadingNumber(u"0.098901"), 98901.0 / 1000000.0);
        QCOMPARE(LeadingNumber(u"11.00"), 1100.0 / 100.0);
    }

    // Short numbers take a quick path; every one of them must read exactly as the full conversion.
    void leadingNumberMatchesFullConversion()
    {
        // A fixed seed makes every run draw the same 20000 strings. The shift drops the low bits
        // of the linear congruential step, which repeat after short cycles.
        quint32 seed = 12345u;
        auto next = [&seed] { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
        for (int k = 0; k < 20000; ++k) {
            // There are 1 to 17 digits. A point position equal to the digit count is never reached
            // by the loop, so that case makes a string with no point, e.g. digits 3 and point 3
            // gives "123", and point 0 gives ".123".
            const int digits = 1 + static_cast<int>(next() % 17);
            const int point = static_cast<int>(next() % (digits + 1));
            QString text;
            // About one string in four gets a leading minus.
            if (next() % 4 == 0)
                text.append(u'-');
            for (int d = 0; d < digits; ++d) {
                if (d == point)
                    text.append(u'.');
                text.append(QChar(u'0' + static_cast<char16_t>(next() % 10)));
            }
            // The reference text always gets a digit before the point, so "-.5" becomes "-0.5" and
            // ".5" becomes "0.5" before QLocale converts it.
            QString full = text;
            if (full.startsWith(u"-."))
                full.insert(1, u'0');
            else if (full.startsWith(u'.'))
                full.prepend(u'0');
            bool ok = false;
            double expected = QLocale::c().toDouble(full, &ok);
            QVERIFY2(ok, qPrintable(full));
            // -0.0 equals 0.0, so this assignment replaces a negative zero with a positive one.
            // LeadingNumber gives plain zero for "-0.00".
            if (expected == 0.0)
                expected = 0.0;
            QCOMPARE(LeadingNumber(text), expected);
        }
    }

    void items_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        // Commas and every kind of line end (CRLF, lone LF, lone CR) all separate items. Unquoted
        // items lose their outer blanks, and quotes protect commas and blanks.
        QTest::newRow("commas and line ends") << QStringLiteral("a,b\r\nc") << QStringList{u"a"_s, u"b"_s, u"c"_s};
        QTest::newRow("blanks dropped") << QStringLiteral("  a  ,  b c  \n") << QStringList{u"a"_s, u"b c"_s};
        QTest::newRow("quoted comma") << QStringLiteral("\"x,y\",z") << QStringList{u"x,y"_s, u"z"_s};
        QTest::newRow("quoted keeps blanks") << QStringLiteral("\" x \"") << QStringList{u" x "_s};
        QTest::newRow("empty items") << QStringLiteral("a,,b") << QStringList{u"a"_s, u""_s, u"b"_s};
        // Commas at the end of a line still yield empty items (three here), while the empty lines
        // in the next row yield none.
        QTest::newRow("trailing commas") << QStringLiteral("h1,h2,,,\r\n1") << QStringList{u"h1"_s, u"h2"_s, u""_s, u""_s, u""_s, u"1"_s};
        QTest::newRow("blank lines hold nothing") << QStringLiteral("a\r\n\r\n\r\nb\r\n") << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("no final line end") << QStringLiteral("a,b") << QStringList{u"a"_s, u"b"_s};
        QTest::newRow("unbalanced quote ends at line end") << QStringLiteral("\"abc,def\r\nx") << QStringList{u"abc,def"_s, u"x"_s};
        // After a closing quote, the characters up to the next comma are discarded.
        QTest::newRow("text after closing quote dropped") << QStringLiteral("\"ab\"cd,e") << QStringList{u"ab"_s, u"e"_s};
        QTest::newRow("lone LF and CR") << QStringLiteral("a\nb\rc") << QStringList{u"a"_s, u"b"_s, u"c"_s};
        // A #...# item is unwrapped only when it holds a real date; month 13 leaves the whole
        // text, hashes included.
        QTest::newRow("date literal") << QStringLiteral("#2009-04-06#") << QStringList{u"2009-04-06"_s};
        QTest::newRow("bad date stays text") << QStringLiteral("#2009-13-06#") << QStringList{u"#2009-13-06#"_s};
        QTest::newRow("japanese") << QStringLiteral("正解音2,seikai_a,*") << QStringList{u"正解音2"_s, u"seikai_a"_s, u"*"_s};
    }
    void items()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QStringList got;
        for (const auto& it : SplitItems(text))
            got << it.text;
        QCOMPARE(got, items);
    }

    void dateItem()
    {
        const auto items = SplitItems(u"#2009-04-06#, 1\r\n");
        QCOMPARE(items.size(), 2);
        QVERIFY(items[0].isDate);
        QCOMPARE(items[0].date, QDate(2009, 4, 6));
        QVERIFY(!items[1].isDate);
        // Line numbers start at 1: the second item sits on the first line of the text.
        QCOMPARE(items[1].line, 1);
    }

    // These rows are CP932 characters such as symbols, circled and Roman numerals, half-width
    // katakana and extension kanji, next to plain ASCII.
    void cp932RoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("tilde") << QStringLiteral("～");
        QTest::newRow("minus") << QStringLiteral("－");
        QTest::newRow("circled") << QStringLiteral("①②⑥");
        QTest::newRow("roman") << QStringLiteral("ⅠⅡⅢ");
        QTest::newRow("half-width katakana") << QStringLiteral("ﾌﾟﾛｸﾞﾗﾑ");
        QTest::newRow("teacher") << QStringLiteral("先生");
        QTest::newRow("ibm extensions") << QStringLiteral("髙﨑");
        QTest::newRow("ascii") << QStringLiteral("abc 123,\"x\"");
    }
    void cp932RoundTrip()
    {
        QFETCH(QString, text);
        const auto bytes = EncodeCp932(text);
        QVERIFY2(bytes.ok(), qPrintable(bytes.error()));
        QCOMPARE(DecodeCp932(bytes.value()), text);
        // The strict decoder must accept every byte string the encoder produces.
        QVERIFY(DecodeCp932Strict(bytes.value()).ok());
    }

    void cp932KnownBytes()
    {
        QCOMPARE(EncodeCp932(QStringLiteral("先生")).value(), QByteArray("\x90\xe6\x90\xb6"));
        QCOMPARE(EncodeCp932(QStringLiteral("～")).value(), QByteArray("\x81\x60"));
        // The wave dash has no code of its own and is written as the full-width tilde.
        QCOMPARE(EncodeCp932(QStringLiteral("〜")).value(), QByteArray("\x81\x60"));
        QCOMPARE(EncodeCp932(QStringLiteral("ﾌ")).value(), QByteArray("\xcc"));
    }

    void cp932Failures()
    {
        const auto emoji = EncodeCp932(QStringLiteral("a😀"));
        // One character with no CP932 code fails the whole string, even though "a" alone would
        // encode. The error text names Shift-JIS.
        QVERIFY(!emoji.ok());
        QVERIFY(emoji.error().contains(QStringLiteral("Shift-JIS")));
        // A truncated double-byte character is replaced, not dropped silently with the rest.
        QCOMPARE(DecodeCp932(QByteArray("ab\x90")), QStringLiteral("ab") + QChar(QChar::ReplacementCharacter));
        // The strict decoder rejects the cut-off lead byte that the lenient decoder turns into a
        // replacement character.
        QVERIFY(!DecodeCp932Strict(QByteArray("ab\x90")).ok());
    }

    void cp932Fixed()
    {
        // The width is counted in bytes: short text is padded with spaces and long text is cut. In
        // the third case "12" plus one double-byte kanji fill 4 bytes, so the second kanji cannot
        // fit and a space fills byte 5.
        QCOMPARE(EncodeCp932Fixed(QStringLiteral("012"), 5).value(), QByteArray("012  "));
        QCOMPARE(EncodeCp932Fixed(QStringLiteral("0123456"), 5).value(), QByteArray("01234"));
        // A double-byte character that would be split is left out.
        QCOMPARE(EncodeCp932Fixed(QStringLiteral("12先生"), 5).value(), QByteArray("12\x90\xe6 "));
    }

    void dataTextDetection()
    {
        // The same text is read back whether it was stored as CP932, as UTF-8, or as UTF-8 with a
        // byte-order mark, and the mark is dropped.
        QCOMPARE(DecodeDataText(EncodeCp932(QStringLiteral("先生,1")).value()), QStringLiteral("先生,1"));
        QCOMPARE(DecodeDataText(QStringLiteral("先生,1").toUtf8()), QStringLiteral("先生,1"));
        QCOMPARE(DecodeDataText(QByteArray("\xEF\xBB\xBF") + QStringLiteral("塾").toUtf8()), QStringLiteral("塾"));
    }

    void dateSerial_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("serial");
        // Serials count days with 1899-12-30 as day 0, so 1900-01-01 is day 2 and 2009-04-06 is
        // day 39909.
        QTest::newRow("epoch") << QDate(1899, 12, 30) << 0.0;
        QTest::newRow("1900-01-01") << QDate(1900, 1, 1) << 2.0;
        QTest::newRow("2009-04-06") << QDate(2009, 4, 6) << 39909.0;
        QTest::newRow("2026-12-12") << QDate(2026, 12, 12) << 46368.0;
    }
    void dateSerial()
    {
        QFETCH(QDate, date);
        QFETCH(double, serial);
        QCOMPARE(DateSerial(date), serial);
        QCOMPARE(DateFromSerial(serial), date);
        // The fraction of a serial is time of day and never changes the date: 39909.75 is still
        // 2009-04-06.
        QCOMPARE(DateFromSerial(serial + 0.75), date);
    }

    void dateSerialHostile()
    {
        // NaN and a serial far beyond any date give an invalid QDate instead of a wrapped or
        // undefined one.
        QVERIFY(!DateFromSerial(std::numeric_limits<double>::quiet_NaN()).isValid());
        QVERIFY(!DateFromSerial(1e300).isValid());
        // ClockSerial turns seconds since midnight into a fraction of a day: 43200 s is 0.5. A
        // full 86400 s wraps to 0.0.
        QCOMPARE(ClockSerial(43200.0), 0.5);
        QCOMPARE(ClockSerial(86400.0), 0.0);
    }

    void paths()
    {
        // Backslashes become slashes and the non-ASCII file name is kept as it is.
        QCOMPARE(NativePath(QStringLiteral("/tmp/juku\\data\\共通データ.txt")), QStringLiteral("/tmp/juku/data/共通データ.txt"));
        QVERIFY(IsDrivePath(QStringLiteral("D:\\juku\\")));
        QVERIFY(!IsDrivePath(QStringLiteral("/juku/")));
        // Reading a drive-letter path fails, and the message carries both the path as given and
        // the not-found wording.
        const auto r = ReadWholeFile(QStringLiteral("D:\\juku\\共通データ.txt"));
        QVERIFY(!r.ok());
        QVERIFY(r.error().contains(QStringLiteral("D:\\juku\\共通データ.txt")));
        QVERIFY(r.error().contains(QStringLiteral("見つかりません")));
    }

    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("target");
        // /dev/null would read as an empty file and /dev/zero would never end. Opening a named
        // pipe for reading blocks until a writer appears.
        QTest::newRow("device that reads empty") << QStringLiteral("/dev/null");
        QTest::newRow("device that never ends") << QStringLiteral("/dev/zero");
        QTest::newRow("named pipe") << QStringLiteral("fifo");
    }
    void onlyRegularFilesAreRead()
    {
        // A configuration file replaced by any of these must not read as empty or hang the start.
        QFETCH(QString, target);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/共通データ.txt");
        // The pipe is made in place with mode 0600. The device cases are symbolic links that carry
        // the data file's name.
        if (target == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(target, path));
        const auto r = ReadItemsFile(path);
        QVERIFY(!r.ok());
        // The error must name the path that was asked for and carry the not-a-file wording, so the
        // message shows which file is wrong.
        QVERIFY2(r.error().contains(path), qPrintable(r.error()));
        QVERIFY2(r.error().contains(QStringLiteral("ファイルではありません")), qPrintable(r.error()));
    }
};

// Builds main() with a QCoreApplication. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCommonText)
#include "tst_common_text.moc"
