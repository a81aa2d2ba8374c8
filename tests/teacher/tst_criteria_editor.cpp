/*
 * Tests the criteria editor and the time distribution against real files in a fixture data tree.
 * Most cases write a known CP932 criteria file, load it into a CriteriaEditor, and type into a
 * cell through MoveTo and BoxTextChanged. They then save and check the bytes on disk, the Changed
 * and Marked flags, and what ParseLevelCriteria reads back. Failed saves are forced with a
 * read-only folder or a lowered file size limit. A change on disk by another process is made with
 * cp.
 */
#include "common/cp932.h"
#include "common/text_file.h"
#include "results/criteria_table.h"
#include "teacher/criteria_editor.h"
#include "teacher/records_fixture.h"
#include "teacher/time_distribution.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A criteria file as the editor writes it, with cells that need quotes and characters that only
// CP932 (not plain Shift-JIS) holds.
const QString kStandardText = QStringLiteral(
    "目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n"
    "60,90,100,5,1,20,400,7,1,\"髙﨑,メモ\",,\r\n"
    "80,120,100,5,1.5,,,7,1,①～Ⅲ,\"a,b\",ｶﾅ\r\n");

// Assumes the encoding succeeds; every text passed here holds only characters that CP932 has.
QByteArray Cp932(const QString& text)
{
    return EncodeCp932(text).value();
}

// A missing file gives an empty array, so a comparison with expected bytes fails instead of
// crashing.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Field `column` of a loaded row as text: numbers in their shortest form, variants as they read.
QString LoadedField(const LevelCriteria& row, int column)
{
    // Columns 0 and 11 to 12 give an empty string, which the round-trip data reads as refused, so
    // only columns 1 to 10 can be compared this way.
    switch (column) {
    case 1: return QString::number(row.targetTime);
    case 2: return QString::number(row.lowestPassTime);
    case 3: return QString::number(row.clearPoints);
    case 4: return QString::number(row.clearCount);
    // The multiplier is widened to double and printed with seven significant digits, so a stored
    // 0.4 prints as 0.4 and not with the float's extra digits.
    case 5: return QString::number(double(row.pointMultiplier), 'g', 7);
    case 6: return row.overuseCount.ToString();
    case 7: return row.overusePoints.ToString();
    case 8: return row.passWindowDays.ToString();
    case 9: return row.overuseWindowDays.ToString();
    case 10: return row.spare10.ToString();
    default: return {};
    }
}

} // namespace

class TestCriteriaEditor : public QObject {
    Q_OBJECT
private slots:
    // With no edits, Load then Save must give the file back byte for byte, including quoted cells
    // with commas, CP932-only characters and empty trailing columns.
    void saveAfterLoadWritesTheSameBytes()
    {
        RecordsFixture f;
        const QString path = CriteriaEditor::FilePath(*f.app);
        QVERIFY(WriteBytes(path, Cp932(kStandardText)));
        CriteriaEditor e;
        QVERIFY(e.Load(path).ok());
        QCOMPARE(e.DataRows(), 2);
        // The quotes are gone after loading, but the comma stays inside the cell text.
        QCOMPARE(e.Cell(1, 10), QStringLiteral("髙﨑,メモ"));
        // Column 0 shows the level number, 2 for the second data row.
        QCOMPARE(e.Cell(2, 0), QStringLiteral("2"));
        // false means the save does not overwrite a file that another process changed; see
        // aFileChangedByAnotherProcessIsNotOverwrittenUnasked.
        QCOMPARE(e.Save(path, false).outcome, CriteriaEditor::SaveOutcome::Saved);
        QCOMPARE(Read(path), Cp932(kStandardText));
    }

    void saveNormalisesBlanksQuotesAndTheHeading()
    {
        RecordsFixture f;
        const QString path = CriteriaEditor::FilePath(*f.app);
        // The heading is not the standard one, the first number has spaces around it, and the
        // second number is quoted.
        QVERIFY(WriteBytes(path, Cp932(QStringLiteral("a,b,c,d,e,f,g,h,i,j,k,l\r\n 60 ,\"90\",100,5,1,20,400,7,1,,,\r\n"))));
        CriteriaEditor e;
        QVERIFY(e.Load(path).ok());
        QCOMPARE(e.Save(path, false).outcome, CriteriaEditor::SaveOutcome::Saved);
        // The heading is replaced by the standard one, spaces are trimmed and quotes around a
        // plain number are dropped.
        QCOMPARE(Read(path), Cp932(QStringLiteral("目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n"
                                                  "60,90,100,5,1,20,400,7,1,,,\r\n")));
    }

    void cellsThatCannotBeWrittenAreRefused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        // Each row puts one text into level 2 that the file cannot hold or the loader would not
        // accept. It also gives the name the error must mention; for column 10 that is 10列目.
        QTest::newRow("quote") << 6 << QStringLiteral("2\"0") << QStringLiteral("禁回");
        QTest::newRow("line break") << 7 << QStringLiteral("4\n00") << QStringLiteral("禁点");
        QTest::newRow("not in CP932") << 10 << QStringLiteral("😀") << QStringLiteral("10列目");
        QTest::newRow("empty target") << 1 << QString() << QStringLiteral("目標Time");
        QTest::newRow("zero target") << 1 << QStringLiteral("0") << QStringLiteral("目標Time");
        QTest::newRow("negative lowest") << 2 << QStringLiteral("-5") << QStringLiteral("最低Time");
        QTest::newRow("text as lowest") << 2 << QStringLiteral("abc") << QStringLiteral("最低Time");
    }

    void cellsThatCannotBeWrittenAreRefused()
    {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, named);
        RecordsFixture f;
        const QString path = CriteriaEditor::FilePath(*f.app);
        QVERIFY(WriteBytes(path, Cp932(kStandardText)));
        CriteriaEditor e;
        QVERIFY(e.Load(path).ok());
        e.MoveTo(2, column);
        // Puts the text into the selected cell, as typing into the edit box does.
        e.BoxTextChanged(text);
        const auto saved = e.Save(path, false);
        QCOMPARE(saved.outcome, CriteriaEditor::SaveOutcome::Failed);
        QVERIFY2(saved.message.contains(QStringLiteral("レベル2")) && saved.message.contains(named), qPrintable(saved.message));
        QCOMPARE(Read(path), Cp932(kStandardText));
        // A refused save keeps the edit pending, so Changed stays true.
        QVERIFY(e.Changed());
    }

    // Each typed text is either saved so that the program loads exactly what the grid shows, or
    // refused with the level and the column named and the file left as it was.
    void typedCellsRoundTrip_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("loaded");   // what the loader reads and the grid shows; empty: refused
        const int columns[] = {1, 2, 3, 5, 6, 10};
        const QStringList texts{QStringLiteral("+60"), QStringLiteral("1e3"), QStringLiteral("inf"), QStringLiteral("0.4"),
                                QStringLiteral("６０"), QStringLiteral("1000"), QStringLiteral("999"), QStringLiteral(" 60 "),
                                QStringLiteral("－５"), QStringLiteral("１．５")};
        // What each column makes of each text, in the order of `texts`.
        const std::map<int, QStringList> loaded{
            {1, {u""_s, u""_s, u""_s, u""_s, u"60"_s, u""_s, u"999"_s, u"60"_s, u""_s, u""_s}},
            {2, {u""_s, u""_s, u""_s, u""_s, u"60"_s, u""_s, u"999"_s, u"60"_s, u""_s, u""_s}},
            {3, {u""_s, u""_s, u""_s, u""_s, u"60"_s, u"1000"_s, u"999"_s, u"60"_s, u""_s, u""_s}},
            {5, {u""_s, u""_s, u""_s, u"0.4"_s, u"60"_s, u"1000"_s, u"999"_s, u"60"_s, u""_s, u"1.5"_s}},
            {6, {u""_s, u""_s, u""_s, u"0.4"_s, u"60"_s, u"1000"_s, u"999"_s, u"60"_s, u""_s, u"1.5"_s}},
            {10, {u"60"_s, u"1000"_s, u"inf"_s, u"0.4"_s, u"６０"_s, u"1000"_s, u"999"_s, u"60"_s, u"－５"_s, u"１．５"_s}},
        };
        // Builds 6 × 10 = 60 rows named like "1000 in column 1". That row expects an empty string,
        // so the save must be refused, while "1000 in column 3" expects 1000 back.
        for (const int c : columns) {
            for (int i = 0; i < texts.size(); ++i) {
                const QString name = QStringLiteral("%1 in column %2").arg(texts[i]).arg(c);
                // Each list in loaded has ten entries in the order of texts; at() throws if a
                // column is not in the map.
                QTest::newRow(qPrintable(name)) << c << texts[i] << loaded.at(c)[i];
            }
        }
    }
    void typedCellsRoundTrip()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, loaded);
        RecordsFixture f;
        const QString path = CriteriaEditor::FilePath(*f.app);
        QVERIFY(WriteBytes(path, Cp932(kStandardText)));
        CriteriaEditor e;
        QVERIFY(e.Load(path).ok());
        e.MoveTo(2, column);
        e.BoxTextChanged(typed);
        const auto saved = e.Save(path, false);
        // An empty expectation means refused. The message must name level 2 and the column as
        // 「heading」（n列目）, the file must keep its old bytes, no path.new may be left and the edit
        // stays pending.
        if (loaded.isEmpty()) {
            QCOMPARE(saved.outcome, CriteriaEditor::SaveOutcome::Failed);
            QVERIFY2(saved.message.contains(QStringLiteral("レベル2")) &&
                         saved.message.contains(QStringLiteral("「%1」（%2列目）").arg(CriteriaEditor::Heading(column)).arg(column)),
                     qPrintable(saved.message));
            QCOMPARE(Read(path), Cp932(kStandardText));
            QVERIFY(!QFile::exists(path + QStringLiteral(".new")));
            QVERIFY(e.Changed());
            return;
        }
        QVERIFY2(saved.outcome == CriteriaEditor::SaveOutcome::Saved, qPrintable(saved.message));
        // A spare column keeps the text as typed (a number there is read as one, but never used).
        QCOMPARE(e.Cell(2, column), column == 10 ? typed.trimmed() : loaded);
        CriteriaTable table{};
        // Decodes and parses the saved file into a fresh table indexed by level, so table[2] is
        // the edited row.
        ParseLevelCriteria(DecodeDataText(Read(path)), table);
        QCOMPARE(LoadedField(table[2], column), loaded);
        // The rest of the row and the other level are as they were.
        QCOMPARE(table[1].targetTime, 60);
        QCOMPARE(table[2].clearCount, std::int16_t{5});
        QVERIFY(!QFile::exists(path + QStringLiteral(".new")));
    }

    // The comparison itself: bytes that would load as something else than the grid are refused,
    // naming the first level and column that differ.
    void readBackComparesEveryCellWithTheGrid()
    {
        CriteriaEditor e;
        // LoadBytes takes the file content without a path, so this case needs no fixture.
        e.LoadBytes(Cp932(kStandardText));
        // FileBytes gives the bytes a save would write; CheckReadsBack parses bytes and compares
        // each cell with the grid.
        const auto bytes = e.FileBytes();
        QVERIFY(bytes.ok());
        QVERIFY(e.CheckReadsBack(bytes.value()).ok());
        QByteArray changed = bytes.value();
        // A letter O in place of a zero makes level 2's lowest time unreadable as a number, so
        // that is the first cell to differ.
        changed.replace("80,120,", "80,12O,");
        const Status read = e.CheckReadsBack(changed);
        QVERIFY(!read.ok());
        QVERIFY2(read.error().contains(QStringLiteral("レベル2 の「最低Time」")), qPrintable(read.error()));
        QByteArray shorter = bytes.value();
        // In CP932 ｶ and ﾅ are one byte each, so chopping four bytes removes "ｶﾅ\r\n" and level
        // 2's last cell no longer matches.
        shorter.chop(4);
        QVERIFY(!e.CheckReadsBack(shorter).ok());
    }

    // "元に戻す" drops the edits but not the changed flag; only a save clears it.
    void revertKeepsTheChangedFlag()
    {
        RecordsFixture f;
        const QString path = CriteriaEditor::FilePath(*f.app);
        QVERIFY(WriteBytes(path, Cp932(kStandardText)));
        CriteriaEditor e;
        QVERIFY(e.Load(path).ok());
        QVERIFY(e.Revert(path).ok());
        // A revert straight after a load leaves nothing to count as changed.
        QVERIFY(!e.Changed());
        e.MoveTo(1, 1);
        e.BoxTextChanged(QStringLiteral("45"));
        QVERIFY(e.Changed());
        QVERIFY(e.Revert(path).ok());
        // The cell goes back to the file's value, 60, and loses its edit mark.
        QCOMPARE(e.Cell(1, 1), QStringLiteral("60"));
        QVERIFY(!e.Marked(1, 1));
        QVERIFY(e.Changed());
        QCOMPARE(e.Save(path, false).outcome, CriteriaEditor::SaveOutcome::Saved);
        QVERIFY(!e.Changed());
    }

    void aSaveThatCannotCommitKeepsTheFileAndTheEdits()
    {
        RecordsFixture f;
        const QString path = CriteriaEditor::FilePath(*f.app);
        QVERIFY(WriteBytes(path, Cp932(kStandardText)));
        CriteriaEditor e;
        QVERIFY(e.Load(path).ok());
        e.MoveTo(1, 1);
        e.BoxTextChanged(QStringLiteral("55"));
        CriteriaEditor::SaveResult saved;
        // geteuid is 0 for the superuser, whose writes are not stopped by folder permissions.
        if (::geteuid() != 0) {
            // A folder that cannot be written.
            const QFile::Permissions was = QFile::permissions(f.app->paths.dataFolder);
            // The owner may still list the folder but not create files in it, so the save cannot
            // write.
            QVERIFY(QFile::setPermissions(f.app->paths.dataFolder, QFile::ReadOwner | QFile::ExeOwner));
            saved = e.Save(path, false);
            // Permissions are put back before any check, so a failing check cannot leave the
            // folder read-only for the fixture's cleanup.
            QFile::setPermissions(f.app->paths.dataFolder, was);
        } else {
            // The superuser writes into any folder; a file size limit stops the write instead, as a
            // full disk does.
            rlimit limit{};
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
            // A write past the limit raises SIGXFSZ, which would end the test process. Ignoring it
            // makes the write fail with EFBIG instead.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = limit;
            // The standard heading alone takes more than 40 bytes in CP932, so the save's write
            // cannot complete.
            small.rlim_cur = 40;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            saved = e.Save(path, false);
            // The old limit and handler go back before the checks below, so the second save can
            // write.
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, oldHandler);
        }
        QCOMPARE(saved.outcome, CriteriaEditor::SaveOutcome::Failed);
        QVERIFY(!saved.message.isEmpty());
        // The failed save leaves the old bytes, the mark on the edited cell and Changed all in
        // place.
        QCOMPARE(Read(path), Cp932(kStandardText));
        QVERIFY(e.Changed());
        QVERIFY(e.Marked(1, 1));
        QCOMPARE(e.Cell(1, 1), QStringLiteral("55"));
        // Once the folder can be written again, the same edits go in.
        QCOMPARE(e.Save(path, false).outcome, CriteriaEditor::SaveOutcome::Saved);
        QVERIFY(!e.Changed());
        QVERIFY(!e.Marked(1, 1));
        QVERIFY(Read(path).contains("\r\n55,90,"));
    }

    void aFileChangedByAnotherProcessIsNotOverwrittenUnasked()
    {
        RecordsFixture f;
        const QString path = CriteriaEditor::FilePath(*f.app);
        QVERIFY(WriteBytes(path, Cp932(kStandardText)));
        CriteriaEditor e;
        QVERIFY(e.Load(path).ok());
        e.MoveTo(2, 1);
        e.BoxTextChanged(QStringLiteral("70"));
        // Another PC's save, by another process.
        const QString other = f.dir.path() + QStringLiteral("/other.txt");
        QVERIFY(WriteBytes(other, Cp932(QStringLiteral("h,,,,,,,,,,,\r\n61,90,100,5,1,20,400,7,1,,,\r\n"))));
        // cp runs as a separate process, so the file changes without going through this editor.
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {other, path}), 0);
        const QByteArray theirs = Read(path);
        const auto first = e.Save(path, false);
        // Without force the save reports ChangedOnDisk and writes nothing.
        QCOMPARE(first.outcome, CriteriaEditor::SaveOutcome::ChangedOnDisk);
        QCOMPARE(Read(path), theirs);
        QVERIFY(e.Changed());
        // With true the save overwrites the other process's file with the grid.
        QCOMPARE(e.Save(path, true).outcome, CriteriaEditor::SaveOutcome::Saved);
        QVERIFY(Read(path).contains("\r\n70,120,"));
    }

    void aFailedLoadCannotBeSaved()
    {
        RecordsFixture f;
        const QString path = CriteriaEditor::FilePath(*f.app);
        CriteriaEditor e;
        // Nothing was written at this path, so the load fails.
        QVERIFY(!e.Load(path).ok());
        QVERIFY(!e.Loaded());
        QCOMPARE(e.DataRows(), 0);
        // Even when forced, a save after a failed load is refused and creates no file.
        QCOMPARE(e.Save(path, true).outcome, CriteriaEditor::SaveOutcome::Failed);
        QVERIFY(!QFile::exists(path));
    }

    void shiftDownCopiesTheBoxTextDown()
    {
        CriteriaEditor e;
        // A heading plus five identical rows gives levels 1 to 5.
        e.LoadBytes(Cp932(QStringLiteral("h,,,,,,,,,,,\r\n") + QStringLiteral("60,90,100,5,1,20,400,7,1,,,\r\n").repeated(5)));
        QCOMPARE(e.DataRows(), 5);
        e.MoveTo(1, 6);
        e.BoxTextChanged(QStringLiteral("30"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(!e.KeyDown(CriteriaEditor::Key::ShiftDown, QStringLiteral("30")));
        // After three Shift+Down presses the current row stays at 1 while the selection ends at 4,
        // and each row from 1 to 4 gets the box text and a mark.
        QCOMPARE(e.Row(), 1);
        QCOMPARE(e.SelectionEnd(), 4);
        for (int r = 1; r <= 4; ++r) {
            QCOMPARE(e.Cell(r, 6), QStringLiteral("30"));
            QVERIFY(e.Marked(r, 6));
        }
        // Row 5 is outside the selection, so it keeps its file value, 20, and no mark.
        QCOMPARE(e.Cell(5, 6), QStringLiteral("20"));
        QVERIFY(!e.Marked(5, 6));
        // Moves stop at the edges of the grid: levels 1..5, columns 1..12.
        QVERIFY(!e.KeyDown(CriteriaEditor::Key::Up, QString()));
        e.MoveTo(5, 12);
        QVERIFY(!e.KeyDown(CriteriaEditor::Key::Down, QString()));
        QVERIFY(!e.KeyDown(CriteriaEditor::Key::Right, QString()));
        // At the last level Shift+Down copies nothing, so cell 5,12 stays empty.
        QVERIFY(!e.KeyDown(CriteriaEditor::Key::ShiftDown, QStringLiteral("x")));
        QCOMPARE(e.Cell(5, 12), QString());
        // A move that can take place returns true; from column 12 Left lands on 11.
        QVERIFY(e.KeyDown(CriteriaEditor::Key::Left, QString()));
        QCOMPARE(e.Column(), 11);
    }

    void distributionScaleAndBuckets()
    {
        std::vector<ScoreRecordFields> records;
        const auto run = [&](int pupil, int level, int seconds) {
            ScoreRecordFields r;
            r.pupilNumber = std::int16_t(pupil);
            r.level = std::int16_t(level);
            r.seconds = seconds;
            records.push_back(r);
        };
        for (int i = 0; i < 25; ++i)
            run(100 + i, 77, 45);   // 25 runs in the bucket of 40 s
        for (int i = 0; i < 3; ++i)
            run(7, 77, 63);         // one pupil, three runs of 63 s
        run(8, 77, 1234);
        run(9, 77, -3);
        // A level of 0 is left out of every count.
        run(9, 0, 10);              // no level: not counted
        TimeDistribution d;
        d.Build(records);
        // 30 = 25 + 3 + 1 + 1 runs at level 77; the level-0 run is not counted.
        QCOMPARE(d.Runs(77), 30);
        // 1234 s and -3 s still count: the first in the last bucket, 100, and the second in bucket
        // 0.
        QCOMPARE(d.AllBucket(77, 100), 1);
        QCOMPARE(d.AllBucket(77, 0), 1);
        QCOMPARE(d.BestBucket(77, 30), 1);
        QCOMPARE(d.BestBucket(77, 6), 1);   // pupil 7's three runs count once
        const QStringList all = d.AllLines(77);
        // The heading plus buckets 0 to 100 makes 102 lines. Line i+1 is bucket i, 10 s wide, so
        // all[5] is 40～ and all[101] is 1000～.
        QCOMPARE(all.size(), 102);
        QCOMPARE(all[0], QStringLiteral("レベル77 今まで30回  （★=2）"));
        // 25 runs at two per star give 13 stars, so a part star is rounded up; 3 runs at 60～ give
        // 2.
        QCOMPARE(all[5], QStringLiteral("  40～") + QString(13, u'★'));
        QCOMPARE(all[7], QStringLiteral("  60～★★"));
        QCOMPARE(all[101], QStringLiteral("1000～★"));
        const QStringList best = d.BestLines(77);
        QCOMPARE(best.size(), 102);
        QCOMPARE(best[0], QStringLiteral("レベル77 （★=2）"));
        QCOMPARE(best[31], QStringLiteral(" 300～★"));
        // A level with no runs still gets a heading line, with one run per star.
        QCOMPARE(d.AllLines(5)[0], QStringLiteral("レベル5 今まで0回  （★=1）"));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication without widgets and runs each slot, once per data
// row where a _data slot exists.
QTEST_GUILESS_MAIN(TestCriteriaEditor)
#include "tst_criteria_editor.moc"
