// The roster from a spreadsheet's CSV: encodings, header orders, grades, and every row the program
// could not read refused by its line, with nothing written.
#include "startup/data_tree_fixture.h"

#include "common/cp932.h"
#include "install/roster_import.h"
#include "install/spreadsheet_csv.h"
#include "selection/roster.h"

#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// School year 2026 (the school year starts in April).
const QDateTime kNow(QDate(2026, 12, 13), QTime(9, 30, 5));

// The three byte forms a spreadsheet may save; refusesTheRow also passes -1 through its int column
// to ask for bytes that fit none of them.
enum class Encoding { Utf8Bom, Utf8, Cp932 };

// Turns the test's text into file bytes: the BOM case prefixes the UTF-8 byte order mark EF BB BF,
// and the CP932 case takes value() from EncodeCp932, so every text given here must be encodable in
// CP932.
QByteArray Encode(const QString& text, Encoding e)
{
    switch (e) {
    case Encoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case Encoding::Utf8: return text.toUtf8();
    case Encoding::Cp932: return EncodeCp932(text).value();
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

// A data tree in a temporary folder. The CSV sits beside data/, and the roster that the import
// writes and the tests read back is data/新名簿.txt.
struct RosterTree {
    QTemporaryDir dir;
    QString dataRoot() const { return dir.path() + u"/data/"_s; }
    QString roster() const { return dataRoot() + u"新名簿.txt"_s; }
    QString csv() const { return dir.path() + u"/名簿.csv"_s; }
    bool Build(const QString& previousRoster = {})
    {
        // Writes the common data file in CP932 first, then an existing roster only when
        // previousRoster is non-empty, so an empty argument means the import starts with no
        // roster. Returns false if the folder is invalid or either write fails.
        return dir.isValid() && WriteCp932(dataRoot() + u"共通データ.txt"_s, u"4,\"01234塾\",0,0\n0,0,0,0,0,0\n"_s) &&
               (previousRoster.isEmpty() || WriteCp932(roster(), previousRoster));
    }
    QByteArray RosterBytes() const
    {
        // An empty array when the roster is missing or cannot be opened, so comparing before and
        // after also catches a roster that was newly created.
        QFile f(roster());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

class TestRosterImport : public QObject {
    Q_OBJECT
private slots:
    // What a spreadsheet saves becomes the roster's exact lines.
    void writesTheRoster_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("roster");  // without the teacher's line, "\n" for CR LF
        // The second field is the school year minus the grade minus 6: 小3 is grade 3, so 2026 − 3
        // − 6 = 2017, and 中1 is grade 7, giving 2013. Two zeros come before the quoted name, then
        // the status and two empty quoted fields.
        const QString twoPupils = u"12,2017,0,0,\"高橋 さくら\",0,\"\",\"\"\n31,2013,0,0,\"林 美羽\",1,\"\",\"\"\n"_s;
        QTest::newRow("UTF-8 with BOM, LibreOffice") << u"番号,学年,名前,状態\r\n12,小3,高橋 さくら,0\r\n31,中1,林 美羽,1\r\n"_s
                                                     << int(Encoding::Utf8Bom) << twoPupils;
        QTest::newRow("UTF-8, LF") << u"番号,学年,名前,状態\n12,小3,高橋 さくら,0\n31,中1,林 美羽,1\n"_s << int(Encoding::Utf8)
                                   << twoPupils;
        QTest::newRow("CP932, Excel") << u"番号,学年,名前,状態\r\n12,小3,高橋 さくら,0\r\n31,中1,林 美羽,1\r\n"_s
                                      << int(Encoding::Cp932) << twoPupils;
        // Headers are found by name, not by position, and an empty status cell is written as 0.
        QTest::newRow("columns in another order, quoted")
            << u"\"名前\",\"状態\",\"学年\",\"番号\"\r\n\"高橋 さくら\",\"\",\"小3\",\"12\"\r\n\"林 美羽\",1,中1,31\r\n"_s
            << int(Encoding::Utf8Bom) << twoPupils;
        // 入学年度 2024 is grade 2026 − 2024 + 1 = 3 in school year 2026, so it yields the same 2017
        // as 小3.
        QTest::newRow("entry year instead of grade") << u"入学年度,番号,名前\r\n2024,12,高橋 さくら\r\n"_s << int(Encoding::Cp932)
                                                     << u"12,2017,0,0,\"高橋 さくら\",0,\"\",\"\"\n"_s;
        // Full-width digits in the number and the grade read like ASCII digits.
        QTest::newRow("full-width digits") << u"番号,学年,名前\r\n１２,小３,高橋 さくら\r\n"_s << int(Encoding::Utf8)
                                           << u"12,2017,0,0,\"高橋 さくら\",0,\"\",\"\"\n"_s;
        // 幼3 is grade 0, giving 2020, and 高1 and 高3 are grades 10 and 12, giving 2010 and 2008.
        QTest::newRow("every stage") << u"番号,学年,名前\r\n1,幼3,a\r\n2,小6,b\r\n3,中3,c\r\n4,高1,d\r\n5,高3,e\r\n"_s << int(Encoding::Utf8)
                                     << u"1,2020,0,0,\"a\",0,\"\",\"\"\n2,2014,0,0,\"b\",0,\"\",\"\"\n3,2011,0,0,\"c\",0,\"\",\"\"\n"
                                        "4,2010,0,0,\"d\",0,\"\",\"\"\n5,2008,0,0,\"e\",0,\"\",\"\"\n"_s;
        QTest::newRow("髙 and 﨑 in CP932") << u"番号,学年,名前\r\n51,小4,髙橋 琴音\r\n52,小5,山﨑 奏太\r\n"_s << int(Encoding::Cp932)
                                            << u"51,2016,0,0,\"髙橋 琴音\",0,\"\",\"\"\n52,2015,0,0,\"山﨑 奏太\",0,\"\",\"\"\n"_s;
        QTest::newRow("髙 and 﨑 in UTF-8") << u"番号,学年,名前\r\n51,小4,髙橋 琴音\r\n52,小5,山﨑 奏太\r\n"_s << int(Encoding::Utf8Bom)
                                            << u"51,2016,0,0,\"髙橋 琴音\",0,\"\",\"\"\n52,2015,0,0,\"山﨑 奏太\",0,\"\",\"\"\n"_s;
        // The ,, row and the empty line are skipped. The quoted name with its comma is exactly 20
        // characters (18, the comma, then 十), and 21 characters are refused in refusesTheRow.
        QTest::newRow("20 characters, a comma, blank rows")
            << u"番号,学年,名前\r\n,,\r\n7,小1,\"一二三四五六七八九十一二三四五六七八,十\"\r\n\r\n"_s << int(Encoding::Utf8)
            << u"7,2019,0,0,\"一二三四五六七八九十一二三四五六七八,十\",0,\"\",\"\"\n"_s;
    }
    // Starts from a tree with no roster, so the file written holds only the CSV's pupils and the
    // teacher line the import adds.
    void writesTheRoster()
    {
        QFETCH(QString, csv);
        QFETCH(int, encoding);
        QFETCH(QString, roster);
        RosterTree tree;
        QVERIFY(tree.Build());
        QVERIFY(WriteBytes(tree.csv(), Encode(csv, Encoding(encoding))));
        // kNow fixes the school year at 2026, and every expected year above depends on it.
        const auto done = ImportRoster(tree.csv(), tree.dataRoot(), kNow);
        QVERIFY2(done.ok(), qPrintable(done.error()));
        // With no earlier roster the import appends its own teacher line with number 9999, and the
        // roster is written with CR LF line ends.
        QString expected = roster + u"9999,1980,0,0,\"先生\",0,\"\",\"教師用\"\n"_s;
        expected.replace(u"\n"_s, u"\r\n"_s);
        QCOMPARE(DecodeCp932(tree.RosterBytes()), expected);
        // The strict decoder must also accept the written bytes, not only the plain decode used in
        // the comparison above.
        QVERIFY(DecodeCp932Strict(tree.RosterBytes()).ok());
        // No earlier roster existed, so no kept copy is named.
        QCOMPARE(done->keptAs, QString());
        // Each pupil line ends in one \n, so the count equals the pupils, and the + 1 is the
        // teacher line, which counts as added here.
        QCOMPARE(done->added.size(), roster.count(u'\n') + 1);
    }

    // A wrong row is named by its line; the roster stays as it was.
    void refusesTheRow_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("named");
        QTest::newRow("number 0") << u"番号,学年,名前\r\n0,小1,a\r\n"_s << int(Encoding::Utf8) << u"2 行目: 番号「0」"_s;
        QTest::newRow("number 10000") << u"番号,学年,名前\r\n1,小1,a\r\n10000,小1,b\r\n"_s << int(Encoding::Utf8) << u"3 行目: 番号「10000」"_s;
        QTest::newRow("number not a number") << u"番号,学年,名前\r\n12a,小1,a\r\n"_s << int(Encoding::Utf8) << u"2 行目: 番号「12a」"_s;
        QTest::newRow("number twice") << u"番号,学年,名前\r\n5,小1,a\r\n6,小1,b\r\n5,小2,c\r\n"_s << int(Encoding::Cp932)
                                      << u"4 行目: 番号 5 は 2 行目にもあります"_s;
        // 9999 is the number of the teacher line in the earlier roster that this test writes.
        QTest::newRow("the teacher's number") << u"番号,学年,名前\r\n9999,小1,a\r\n"_s << int(Encoding::Utf8) << u"2 行目: 番号 9999 は 先生 の番号"_s;
        QTest::newRow("21 characters") << u"番号,学年,名前\r\n7,小1,一二三四五六七八九十一二三四五六七八九十一\r\n"_s << int(Encoding::Utf8)
                                       << u"2 行目: 名前「一二三四五六七八九十一二三四五六七八九十一」は 21 文字"_s;
        // 𠮷 is outside CP932, so a name the roster's encoding cannot hold is refused rather than
        // written altered.
        QTest::newRow("not in CP932") << u"番号,学年,名前\r\n7,小1,𠮷田\r\n"_s << int(Encoding::Utf8Bom) << u"2 行目: 名前「𠮷田」に Windows"_s;
        QTest::newRow("no name") << u"番号,学年,名前\r\n7,小1,\r\n"_s << int(Encoding::Utf8) << u"2 行目: 名前がありません"_s;
        QTest::newRow("unknown grade") << u"番号,学年,名前\r\n7,小7,a\r\n"_s << int(Encoding::Utf8) << u"2 行目: 学年「小7」が分かりません"_s;
        // Only a label with a stage prefix is understood, and 3年 has none.
        QTest::newRow("grade in words") << u"番号,学年,名前\r\n7,3年,a\r\n"_s << int(Encoding::Utf8) << u"2 行目: 学年「3年」"_s;
        QTest::newRow("status 3") << u"番号,学年,名前,状態\r\n7,小1,a,3\r\n"_s << int(Encoding::Utf8) << u"2 行目: 状態「3」"_s;
        QTest::newRow("no grade column") << u"番号,名前\r\n7,a\r\n"_s << int(Encoding::Utf8) << u"1 行目の見出しに"_s;
        // The U+FFFD is only a marker. refusesTheRow drops it and appends a lone 0x81 instead, and
        // the -1 selects that path.
        QTest::newRow("neither encoding") << u"番号,学年,名前\r\n7,小1,a\r\n"_s + QChar(0xFFFD) << -1 << u"文字コード"_s;
    }
    void refusesTheRow()
    {
        QFETCH(QString, csv);
        QFETCH(int, encoding);
        QFETCH(QString, named);
        RosterTree tree;
        // A roster already exists, so any partial write or any kept copy would show.
        const QString previous = u"3,2018,0,0,\"前の生徒\",0,\"\",\"\"\n9999,1980,0,0,\"先生\",0,\"\",\"\"\n"_s;
        QVERIFY(tree.Build(previous));
        const QByteArray before = tree.RosterBytes();
        // Bytes that are neither UTF-8 nor CP932: a lone lead byte at the end.
        QVERIFY(WriteBytes(tree.csv(), encoding < 0 ? EncodeCp932(csv.chopped(1)).value() + "\x81" : Encode(csv, Encoding(encoding))));
        const auto done = ImportRoster(tree.csv(), tree.dataRoot(), kNow);
        QVERIFY(!done.ok());
        QVERIFY2(done.error().contains(named), qPrintable(done.error()));
        // The roster must be byte for byte as it was.
        QCOMPARE(tree.RosterBytes(), before);
        // A refused import also leaves no 新名簿_* kept copy behind.
        QCOMPARE(QDir(tree.dataRoot()).entryList({u"新名簿_*"_s}), QStringList());
    }

    // A second import keeps the previous roster, the teacher's own line and a pupil's notes, and
    // says who came, changed and went.
    void keepsAndReports()
    {
        RosterTree tree;
        // Pupil 3 (2018, so 小2) is not in the CSV, 12 carries 5, 6 and メモ that the CSV lacks, and
        // 13 is 2017, so 小3. The teacher is 8000 with its own note rather than 9999.
        const QString previous = u"3,2018,0,0,\"前の生徒\",0,\"\",\"\"\n"
                                 "12,2017,5,6,\"高橋 さくら\",0,\"メモ\",\"\"\n"
                                 "13,2017,0,0,\"田中 健太\",0,\"\",\"\"\n"
                                 "8000,1975,0,0,\"先生\",0,\"\",\"塾長\"\n"_s;
        QVERIFY(tree.Build(previous));
        const QByteArray before = tree.RosterBytes();
        // The CSV keeps 12 at 小3, moves 13 to 小4, drops 3 and adds 20.
        QVERIFY(WriteBytes(tree.csv(), Encode(u"番号,学年,名前\r\n12,小3,高橋 さくら\r\n13,小4,田中 健太\r\n20,小1,新しい 子\r\n"_s, Encoding::Utf8Bom)));
        const auto done = ImportRoster(tree.csv(), tree.dataRoot(), kNow);
        QVERIFY2(done.ok(), qPrintable(done.error()));
        // Lines follow the CSV order with the teacher line last and unchanged. 12 keeps its extra
        // fields, 13's year becomes 2026 − 4 − 6 = 2016, and 20's becomes 2019.
        QCOMPARE(DecodeCp932(tree.RosterBytes()),
                 u"12,2017,5,6,\"高橋 さくら\",0,\"メモ\",\"\"\r\n13,2016,0,0,\"田中 健太\",0,\"\",\"\"\r\n"
                 "20,2019,0,0,\"新しい 子\",0,\"\",\"\"\r\n8000,1975,0,0,\"先生\",0,\"\",\"塾長\"\r\n"_s);
        // The old roster is kept under a name built from kNow as yyyyMMdd_HHmmss.
        QCOMPARE(done->keptAs, tree.dataRoot() + u"新名簿_20261213_093005.txt"_s);
        QFile kept(done->keptAs);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);
        // Reports give number, name and grade label. 12 is unchanged, so it appears in none of the
        // lists.
        QCOMPARE(done->added, QStringList{u"20 新しい 子（小1）"_s});
        QCOMPARE(done->changed, QStringList{u"13 田中 健太（小3） → 13 田中 健太（小4）"_s});
        QCOMPARE(done->removed, QStringList{u"3 前の生徒（小2）"_s});
        // pupils counts the three pupils and not the teacher line.
        QCOMPARE(done->pupils, 3);

        // The program's roster reader lists them, with their grades.
        auto tables = std::make_unique<RosterTables>();
        QStringList listed;
        // Reads the written roster back at school year 2026, so each year turns into a label, with
        // the teacher's 1980 shown as 大+.
        ParseRoster(DecodeCp932(tree.RosterBytes()), 2026, false, *tables,
                    [&](const ListedPupil& p) { listed << TrimSpaces(p.entry.name) + p.gradeLabel; });
        QCOMPARE(listed, (QStringList{u"高橋 さくら小3"_s, u"田中 健太小4"_s, u"新しい 子小1"_s, u"先生大+"_s}));

        // The same second again does not overwrite the kept copy.
        const auto again = ImportRoster(tree.csv(), tree.dataRoot(), kNow);
        QVERIFY2(again.ok(), qPrintable(again.error()));
        // A kept copy with that timestamp already exists, so the new one gains _2. The roster now
        // matches the CSV, so nothing is added, changed or removed.
        QCOMPARE(again->keptAs, tree.dataRoot() + u"新名簿_20261213_093005_2.txt"_s);
        QVERIFY(again->added.isEmpty() && again->changed.isEmpty() && again->removed.isEmpty());
    }

    void gradeLabels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("grade");  // -99: unknown
        QTest::newRow("小1") << u"小1"_s << 1;
        QTest::newRow("小６") << u"小６"_s << 6;
        QTest::newRow("中1") << u"中1"_s << 7;
        QTest::newRow("中３") << u"中３"_s << 9;
        QTest::newRow("高2") << u"高2"_s << 11;
        // 幼3 maps to 0, 中 adds 6 and 高 adds 9 to its digit, so 中1 is 7 and 高2 is 11.
        QTest::newRow("幼3") << u"幼3"_s << 0;
        QTest::newRow("spaces") << u" 小2 "_s << 2;
        // Each stage accepts only its own range, so 中4 and 小0 are unknown, as is the 大 stage.
        QTest::newRow("中4") << u"中4"_s << -99;
        QTest::newRow("小0") << u"小0"_s << -99;
        QTest::newRow("大1") << u"大1"_s << -99;
        QTest::newRow("empty") << QString() << -99;
    }
    void gradeLabels()
    {
        QFETCH(QString, label);
        QFETCH(int, grade);
        // got starts at -99 and must still be -99 after an unknown label, so the parser has to
        // leave its output alone when it fails.
        int got = -99;
        const bool known = ParseGradeLabel(label, got);
        QCOMPARE(known, grade != -99);
        QCOMPARE(got, grade);
    }

    void csvRows()
    {
        // A doubled quote inside quotes is one quote, an empty line yields no row, and a quoted
        // newline stays inside the cell.
        const QList<CsvRow> rows = SplitCsvRows(u"a,\"b,\"\"c\"\"\"\r\n\r\n\"multi\nline\",x\ny"_s);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].cells, (QStringList{u"a"_s, u"b,\"c\""_s}));
        QCOMPARE(rows[1].cells, (QStringList{u"multi\nline"_s, u"x"_s}));
        QCOMPARE(rows[1].line, 3);
        QCOMPARE(rows[2].line, 5);
    }
};

QTEST_GUILESS_MAIN(TestRosterImport)
#include "tst_roster_import.moc"
