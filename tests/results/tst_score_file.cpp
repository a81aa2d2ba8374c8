/*
 * Exercises the score file of 44-byte records through its encode, decode, append, load, delete,
 * read, rewrite, count and length functions. Each test starts from a new temporary folder set up
 * by init. ScoreFileFixture supplies the shared app state, the hand-written record kHandRecord,
 * Rec() to build records, and helpers that write and read the main file. Appends land at the last
 * whole-record boundary. Loads fill the column arrays and best-time tables from at most the last
 * 20000 records that pass their checks, and they leave the last record read in
 * app.scores.workBuffer, whose reserved bytes later appends carry forward. Append failures name
 * the file and carry the system's error text.
 */
#include "score_file_fixture.h"

class TestScoreFile : public QObject, public ScoreFileFixture {
    Q_OBJECT

private slots:
    // Qt calls init before every test function, so each test gets a new empty folder, and SetUp
    // runs again with it.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        SetUp();
    }

    // Checks the round trip both ways. Encoding the fields gives exactly kHandRecord's bytes.
    // Decoding gives the fields back plus the two text fields the encoder filled itself, so
    // encoding the decoded record reproduces the bytes.
    void encodeAndDecodeHandWrittenRecord()
    {
        ScoreRecord r;
        r.playDate = 39909.0;
        // playClock is a fraction of a day: 0.4375 × 86400 = 37800 s.
        r.playClock = 0.4375;
        r.pupilNumber = 12;
        r.level = 1;
        r.seconds = 63;
        r.schoolCode = "01234";
        QCOMPARE(EncodeScoreRecord(r).toHex(), kHandRecord.toHex());

        const ScoreRecord d = DecodeScoreRecord(kHandRecord.constData());
        QCOMPARE(d.playDate, 39909.0);
        QCOMPARE(d.playClock, 0.4375);
        QCOMPARE(d.pupilNumber, qint16(12));
        QCOMPARE(d.level, qint16(1));
        QCOMPARE(d.seconds, 63);
        QCOMPARE(d.schoolCode, QByteArray("01234"));
        QCOMPARE(d.spareText, QByteArray("     "));
        QCOMPARE(d.pointsText, QByteArray("0    "));
        QCOMPARE(EncodeScoreRecord(d), kHandRecord);
    }

    // The first compare passes only if the fixture's clock and school code give the same date,
    // clock and code as kHandRecord.
    void appendWritesTheRecordBytes()
    {
        app.pupilId = 12;
        app.currentLevel = 1;
        app.seconds = 63;
        const Status s = AppendScoreRecord(app);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QCOMPARE(MainBytes().toHex(), kHandRecord.toHex());

        // The second run goes to record 2; the first stays as it was.
        app.seconds = 99999;
        QVERIFY(AppendScoreRecord(app).ok());
        const QByteArray bytes = MainBytes();
        // Two records of 44 bytes give 88 bytes.
        QCOMPARE(bytes.size(), 88);
        QCOMPARE(bytes.left(44), kHandRecord);
        // The second record starts at byte 44, and the time-limit value 99999 is stored as it is.
        QCOMPARE(DecodeScoreRecord(bytes.constData() + 44).seconds, 99999);
    }

    // The school code fills bytes 24 to 28. It is encoded as CP932, cut to five bytes and padded
    // with blanks. A double-byte character that does not fit whole is left out, and a character
    // with no CP932 form becomes "?".
    void appendSchoolCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("none: five blanks") << QString() << QByteArray("     ");
        QTest::newRow("short code padded") << u"12"_s << QByteArray("12   ");
        QTest::newRow("long code cut") << u"0123456"_s << QByteArray("01234");
        QTest::newRow("japanese in CP932") << u"塾ab"_s << QByteArray("\x8f\x6d" "ab ");
        // "ab" plus the two bytes of the first kanji take four bytes. The second kanji needs two
        // more, so the fifth byte is a blank.
        QTest::newRow("double-byte never split") << u"ab新塾"_s << QByteArray("ab\x90\x56 ");
        // The emoji has no CP932 form and becomes a single "?" byte, so the two digits around it
        // stay adjacent to it.
        QTest::newRow("character outside CP932") << u"1😀2"_s << QByteArray("1?2  ");
    }
    void appendSchoolCode()
    {
        QFETCH(QString, code);
        QFETCH(QByteArray, bytes);
        app.schoolCode = code;
        QVERIFY(AppendScoreRecord(app).ok());
        QCOMPARE(MainBytes().mid(24, 5).toHex(), bytes.toHex());
    }

    void appendKeepsReservedBytesOfTheWorkBuffer()
    {
        // Before anything was read the reserved bytes are zeros; after a load they are those of the
        // record the loader read last.
        QVERIFY(AppendScoreRecord(app).ok());
        // Bytes 39 to 43 are the reserved bytes.
        QCOMPARE(MainBytes().mid(39, 5), QByteArray(5, '\0'));

        // Marks the reserved bytes of the only record. The load then leaves that record in the
        // work buffer, and the next append copies the marks into record 2.
        QByteArray other = Rec(3, 2, 50);
        other.replace(39, 5, "ABCDE");
        WriteMain(other);
        QVERIFY(LoadScoreRecords(app).ok());
        QVERIFY(AppendScoreRecord(app).ok());
        QCOMPARE(MainBytes().mid(44 + 39, 5), QByteArray("ABCDE"));
    }

    void appendOverwritesTrailingPartialRecord()
    {
        // Two whole records and 30 stray bytes make 118 bytes. The new record is written at byte
        // 88, over the stray bytes, leaving exactly 132.
        WriteMain(Rec(1, 1, 10) + Rec(2, 1, 20) + QByteArray(30, 'x'));
        app.pupilId = 12;
        app.currentLevel = 1;
        app.seconds = 63;
        QVERIFY(AppendScoreRecord(app).ok());
        const QByteArray bytes = MainBytes();
        QCOMPARE(bytes.size(), 3 * 44);
        QCOMPARE(bytes.mid(88).toHex(), kHandRecord.toHex());
    }

    void appendToMissingFolderFails()
    {
        app.paths.dataFolder = dir->path() + u"/消えたフォルダ/"_s;
        const Status s = AppendScoreRecord(app);
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(u"成績累積データ.dat"_s), qPrintable(s.error()));
        QVERIFY2(s.error().contains(u"ファイルまたはフォルダが見つかりません"_s), qPrintable(s.error()));  // ENOENT
        // A failed append does not create the missing folder.
        QVERIFY(!QDir(dir->path() + u"/消えたフォルダ"_s).exists());
    }

    void appendOnFullDiskLeavesNoPartialRecord_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("limit");
        const QByteArray three = Rec(1, 1, 10) + Rec(2, 1, 20) + Rec(3, 1, 30);
        // A limit of 152 bytes lets 20 bytes of the new record fit before the write stops.
        QTest::newRow("room for part of a record") << three << 3 * 44 + 20;
        QTest::newRow("no room at all") << three << 3 * 44;
        // The 7 stray bytes lie where the new record goes. After the failed append they are gone
        // too, because the file is cut back to three whole records.
        QTest::newRow("after a partial record") << three + QByteArray(7, 'x') << 3 * 44 + 10;
    }
    void appendOnFullDiskLeavesNoPartialRecord()
    {
        QFETCH(QByteArray, before);
        QFETCH(int, limit);
        WriteMain(before);
        app.pupilId = 4;
        app.currentLevel = 1;
        app.seconds = 40;

        // A file size limit makes the write stop part way, as a full disk does.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the test
        // process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = static_cast<rlim_t>(limit);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const Status s = AppendScoreRecord(app);
        // The limit and the handler are restored before any check, since a failing QVERIFY returns
        // early and would leave later tests under the small limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(u"成績累積データ.dat"_s), qPrintable(s.error()));
        QVERIFY2(s.error().contains(u"ファイルが大きすぎます"_s), qPrintable(s.error()));  // EFBIG
        // No partial record may remain: the file is back to its first 132 bytes.
        QCOMPARE(MainBytes().toHex(), before.left(3 * 44).toHex());

        // Once there is room again the record goes where it belongs.
        QVERIFY(AppendScoreRecord(app).ok());
        QCOMPARE(MainBytes().size(), 4 * 44);
        QCOMPARE(DecodeScoreRecord(MainBytes().constData() + 3 * 44).pupilNumber, qint16(4));
    }

    // A pupil/level pair with no record reads 99999 from Best, and the work buffer holds the one
    // record read.
    void loadHandWrittenRecord()
    {
        WriteMain(kHandRecord);
        QVERIFY(LoadScoreRecords(app).ok());
        QCOMPARE(app.scores.recordCount, 1);
        QCOMPARE(app.scores.recDate.at(0), 39909.0);
        QCOMPARE(app.scores.recPupil.at(0), qint16(12));
        QCOMPARE(app.scores.recLevel.at(0), qint16(1));
        QCOMPARE(app.scores.recSeconds.at(0), 63);
        QCOMPARE(Best(app, 12, 1), 63);
        QCOMPARE(Best(app, 12, 2), 99999);
        QCOMPARE(Best(app, 13, 1), 99999);
        QCOMPARE(app.scores.levelBestSeconds[1], 63);
        QCOMPARE(app.scores.levelBestSeconds[2], 99999);
        QCOMPARE(app.scores.workBuffer.seconds, 63);
    }

    void loadRules_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pupil");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("best");
        QTest::addColumn<int>("levelBest");

        // An empty file gives no records, and 99999 in both best tables.
        QTest::newRow("empty file") << QByteArray() << 0 << 1 << 1 << 99999 << 99999;
        QTest::newRow("fastest time is the best") << Concat({Rec(5, 2, 70), Rec(5, 2, 63), Rec(5, 2, 80)})
                                                  << 3 << 5 << 2 << 63 << 63;
        // 99999 marks the time limit and never counts as a best, whereas 5000 does.
        QTest::newRow("99999 is never a best") << Rec(5, 2, 99999) << 1 << 5 << 2 << 99999 << 99999;
        QTest::newRow("abandoned 5000 becomes the best") << Concat({Rec(5, 2, 99999), Rec(5, 2, 5000)})
                                                         << 2 << 5 << 2 << 5000 << 5000;
        // A record can set the pupil's best without entering the columns. Pupil 0 and level 0 give
        // a Best of 40 but no column entry and no level best. A negative date also adds no column
        // entry, yet it does set the level best.
        QTest::newRow("pupil 0: best time but no column") << Rec(0, 3, 40) << 0 << 0 << 3 << 40 << 99999;
        QTest::newRow("level 0: best time but no column") << Rec(5, 0, 40) << 0 << 5 << 0 << 40 << 99999;
        QTest::newRow("dated before 1899-12-30: best time but no column") << Rec(5, 3, 40, -1.0) << 0 << 5 << 3 << 40 << 40;
        QTest::newRow("dated 1899-12-30 is kept") << Rec(5, 3, 40, 0.0) << 1 << 5 << 3 << 40 << 40;
        // The level best counts pupils up to 1000 only. Pupils up to 9999 and levels up to 100
        // still get column entries.
        QTest::newRow("pupil 1000 counts for the level best") << Rec(1000, 4, 30) << 1 << 1000 << 4 << 30 << 30;
        QTest::newRow("pupil 1001 does not") << Rec(1001, 4, 30) << 1 << 1001 << 4 << 30 << 99999;
        QTest::newRow("pupil 9999 and level 100") << Rec(9999, 100, 30) << 1 << 9999 << 100 << 30 << 99999;
        // 43 bytes is one byte short of a record, so the tail is not read.
        QTest::newRow("trailing partial record ignored") << Rec(5, 2, 63) + Rec(5, 2, 10).left(43)
                                                         << 1 << 5 << 2 << 63 << 63;
        // These records are skipped completely. The pairs check in loadRules shows they set no
        // best either.
        QTest::newRow("level above 100 skipped") << Concat({Rec(5, 101, 10), Rec(5, 1, 63)}) << 1 << 5 << 1 << 63 << 63;
        QTest::newRow("negative level skipped") << Concat({Rec(5, -1, 10), Rec(5, 1, 63)}) << 1 << 5 << 1 << 63 << 63;
        QTest::newRow("pupil above 9999 skipped") << Concat({Rec(10000, 1, 10), Rec(32767, 1, 10), Rec(5, 1, 63)})
                                                  << 1 << 5 << 1 << 63 << 63;
        QTest::newRow("negative pupil skipped") << Concat({Rec(-5, 1, 10), Rec(5, 1, 63)}) << 1 << 5 << 1 << 63 << 63;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Dates that are not finite, or too large, are skipped the same way.
        QTest::newRow("NaN date skipped") << Concat({Rec(5, 1, 10, nan), Rec(5, 1, 63)}) << 1 << 5 << 1 << 63 << 63;
        QTest::newRow("infinite date skipped") << Concat({Rec(5, 1, 10, inf), Rec(5, 1, 63)}) << 1 << 5 << 1 << 63 << 63;
        QTest::newRow("date past year 9999 skipped") << Concat({Rec(5, 1, 10, 1e300), Rec(5, 1, 63)}) << 1 << 5 << 1 << 63 << 63;
    }
    void loadRules()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, count);
        QFETCH(int, pupil);
        QFETCH(int, level);
        QFETCH(int, best);
        QFETCH(int, levelBest);
        // A previous load's values must not leak into this one: load a file whose records give
        // this row's entry, its neighbours and pupil 0 / level 0 a best of 7 first.
        WriteMain(Concat({Rec(pupil, level, 7), Rec(5, 1, 7), Rec(1000, 4, 7), Rec(0, 3, 7), Rec(5, 0, 7)}));
        QVERIFY(LoadScoreRecords(app).ok());
        // Confirms that the first load took effect before the real file replaces it.
        QCOMPARE(Best(app, 5, 1), 7);
        WriteMain(file);
        const Status s = LoadScoreRecords(app);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QCOMPARE(app.scores.recordCount, count);
        QCOMPARE(int(app.scores.recDate.size()), count);
        QCOMPARE(Best(app, pupil, level), best);
        QCOMPARE(app.scores.levelBestSeconds[level], levelBest);
        // Every other entry is back at 99999.
        QCOMPARE(PairsWithBestTime(app), qint64(best != 99999 ? 1 : 0));
    }

    void missingFileLoadsEmptyAndIsNotCreated()
    {
        QVERIFY(LoadScoreRecords(app).ok());
        QCOMPARE(app.scores.recordCount, 0);
        QCOMPARE(PairsWithBestTime(app), qint64(0));
        for (int level = 1; level < kMaxLevels; ++level)
            QCOMPARE(app.scores.levelBestSeconds[level], 99999);
        // Loading a missing file does not create it, and counting afterwards does not either.
        QVERIFY(!QFile::exists(MainPath()));
        QCOMPARE(ScoreRecordCount(app).value(), 0);
        QVERIFY(!QFile::exists(MainPath()));

        // The first append creates it with record 1.
        QVERIFY(AppendScoreRecord(app).ok());
        QCOMPARE(ScoreRecordCount(app).value(), 1);
    }

    // Of 20001 records, only records 2 to 20001 load, and bests come from loaded records only.
    // Record 1, pupil 7's only time at level 9, therefore gives neither a best nor a level best.
    void loadsOnlyTheMostRecent20000()
    {
        QByteArray file;
        file += Rec(7, 9, 1);  // record 1, the only one of pupil 7 at level 9
        for (int r = 2; r <= 20001; ++r)
            file += Rec(1 + r % 900, 1 + r % 3, r);
        WriteMain(file);
        QVERIFY(LoadScoreRecords(app).ok());
        QCOMPARE(app.scores.recordCount, 20000);
        QCOMPARE(app.scores.recSeconds.front(), 2);
        QCOMPARE(app.scores.recSeconds.back(), 20001);
        QCOMPARE(Best(app, 7, 9), 99999);
        QCOMPARE(app.scores.levelBestSeconds[9], 99999);
        // Record 2 is pupil 3 at level 3 with 2 s.
        QCOMPARE(Best(app, 1 + 2 % 900, 1 + 2 % 3), 2);
    }

    void hostileFilesLoadWithoutHarm()
    {
        // Random bytes of every length near a record boundary: the load must finish and whatever
        // reaches the columns must be a plausible record.
        QRandomGenerator random(20240406);
        for (int round = 0; round < 300; ++round) {
            // The first 100 rounds use sizes 0 to 99, covering every length up to two records. The
            // rest use random sizes up to 13200 bytes.
            const int size = round < 100 ? round : int(random.bounded(44 * 300));
            QByteArray bytes(size, Qt::Uninitialized);
            for (char& c : bytes)
                c = char(random.bounded(256));
            // Some rounds use small field values so that records pass the checks.
            if (round % 3 == 0)
                for (int at = 16; at + 4 <= size; at += 44) {
                    bytes[at + 1] = 0;
                    bytes[at + 3] = 0;
                    bytes[at + 2] = char(random.bounded(102));
                }
            WriteMain(bytes);
            const Status s = LoadScoreRecords(app);
            QVERIFY2(s.ok(), qPrintable(s.error()));
            // Each loaded record needs 44 whole bytes.
            QVERIFY(app.scores.recordCount <= size / 44);
            for (int i = 0; i < app.scores.recordCount; ++i) {
                QVERIFY(std::isfinite(app.scores.recDate[i]) && app.scores.recDate[i] >= 0);
                QVERIFY(app.scores.recPupil[i] >= 1 && app.scores.recPupil[i] <= 9999);
                QVERIFY(app.scores.recLevel[i] >= 1 && app.scores.recLevel[i] <= 100);
            }
            // Best times are held only for pupils and levels of the records read.
            QVERIFY(app.scores.best.Entries() <= size / 44);
            // Counting must still work on whatever bytes were written.
            QVERIFY(ScoreRecordCount(app).ok());
        }
    }

    // Record numbers start at 1. A number of 0, or one past the count, leaves the file alone and
    // still returns ok.
    void deleteRecord_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<int>>("left");
        QTest::newRow("middle") << 3 << QList<int>{1, 2, 4, 5};
        QTest::newRow("first") << 1 << QList<int>{2, 3, 4, 5};
        QTest::newRow("last") << 5 << QList<int>{1, 2, 3, 4};
        QTest::newRow("number 0 changes nothing") << 0 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("past the end changes nothing") << 6 << QList<int>{1, 2, 3, 4, 5};
    }
    void deleteRecord()
    {
        QFETCH(int, n);
        QFETCH(QList<int>, left);
        QByteArray file;
        for (int r = 1; r <= 5; ++r)
            file += Rec(r, 1, 100 + r);
        WriteMain(file);
        const Status s = DeleteScoreRecord(app, n);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QByteArray expected;
        for (int r : left)
            expected += Rec(r, 1, 100 + r);
        QCOMPARE(MainBytes().toHex(), expected.toHex());
        // No TempPath file may remain, and the folder holds only the main file.
        QVERIFY(!QFile::exists(TempPath()));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files).size(), 1);
    }

    void deleteDropsTrailingPartialRecord()
    {
        WriteMain(Concat({Rec(1, 1, 1), Rec(2, 1, 2), Rec(3, 1, 3)}) + QByteArray(10, 'x'));
        // Deleting record 2 leaves records 1 and 3, and the 10 stray bytes are dropped too.
        QVERIFY(DeleteScoreRecord(app, 2).ok());
        QCOMPARE(MainBytes().toHex(), Concat({Rec(1, 1, 1), Rec(3, 1, 3)}).toHex());
    }

    void deleteFromManyRecordsShiftsEveryChunk()
    {
        // Larger than one copy chunk, so the shift runs in several steps.
        QByteArray file;
        // 3000 × 44 = 132000 bytes, with pupils and levels kept inside their valid ranges.
        for (int r = 1; r <= 3000; ++r)
            file += Rec(1 + r % 9000, 1 + r % 100, r);
        WriteMain(file);
        QVERIFY(DeleteScoreRecord(app, 17).ok());
        QByteArray expected = file;
        // Record 17 starts at 16 × 44 = 704.
        expected.remove(16 * 44, 44);
        QCOMPARE(MainBytes(), expected);
        QCOMPARE(ScoreRecordCount(app).value(), 2999);
    }

    void readAndRewriteRecord()
    {
        // Record 2 gets CP932 bytes in its school code and marked reserved bytes, so the test can
        // show that a rewrite keeps bytes it did not change.
        QByteArray second = Rec(2, 4, 200, 40000.0, 0.25);
        second.replace(24, 5, "\x8f\x6d" "xyz");
        second.replace(39, 5, "RSRVD");
        WriteMain(Concat({Rec(1, 1, 100), second, Rec(3, 1, 300)}));

        QVERIFY(ReadScoreRecord(app, 2).ok());
        QCOMPARE(app.scores.workBuffer.pupilNumber, qint16(2));
        QCOMPARE(app.scores.workBuffer.level, qint16(4));
        QCOMPARE(app.scores.workBuffer.seconds, 200);
        QCOMPARE(app.scores.workBuffer.playDate, 40000.0);
        QCOMPARE(app.scores.workBuffer.playClock, 0.25);

        app.scores.workBuffer.pupilNumber = 77;
        app.scores.workBuffer.seconds = 55;
        // RewriteScoreRecord writes the work buffer back over record 2. Only pupil 77 (0x4d at
        // bytes 16–17) and seconds 55 (0x37 at 20–23) differ, stored little-endian.
        QVERIFY(RewriteScoreRecord(app, 2).ok());
        QByteArray expected = second;
        expected.replace(16, 2, QByteArray::fromHex("4d00"));
        expected.replace(20, 4, QByteArray::fromHex("37000000"));
        QCOMPARE(MainBytes().toHex(), Concat({Rec(1, 1, 100), expected, Rec(3, 1, 300)}).toHex());
    }

    void readAllRecords()
    {
        // With no file, the call succeeds and returns no records.
        QVERIFY(ReadAllScoreRecords(app).ok());
        QCOMPARE(ReadAllScoreRecords(app).value().size(), size_t(0));
        QByteArray other = Rec(2, 5, 200);
        other.replace(24, 5, "99999");
        // The 43-byte tail is dropped, and the school code's five bytes come back as they were
        // stored.
        WriteMain(Rec(1, 1, 100) + other + QByteArray(43, 'x'));
        const auto all = ReadAllScoreRecords(app);
        QVERIFY(all.ok());
        QCOMPARE(all.value().size(), size_t(2));
        QCOMPARE(all.value()[0].seconds, 100);
        QCOMPARE(all.value()[1].level, qint16(5));
        QCOMPARE(all.value()[1].schoolCode, QByteArray("99999"));
    }

    void recordAccessOutsideTheFile_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("0") << 0;
        QTest::newRow("negative") << -3;
        QTest::newRow("past the end") << 4;
        // Record 3 is the 20-byte tail, which is not a whole record.
        QTest::newRow("the partial record") << 3;
    }
    void recordAccessOutsideTheFile()
    {
        QFETCH(int, n);
        const QByteArray file = Rec(1, 1, 100) + Rec(2, 1, 200) + QByteArray(20, 'x');
        WriteMain(file);
        const Status read = ReadScoreRecord(app, n);
        QVERIFY(!read.ok());
        // The error names the record number asked for.
        QVERIFY2(read.error().contains(QString::number(n)), qPrintable(read.error()));
        QVERIFY(!RewriteScoreRecord(app, n).ok());
        // Neither the failed read nor the failed rewrite changes the file.
        QCOMPARE(MainBytes(), file);
    }

    void countAndLength()
    {
        QByteArray file;
        for (int r = 1; r <= 45; ++r)
            file += Rec(r, 1, r);
        WriteMain(file + "x");
        // The count is whole records only, while the length is the raw size: 45 × 44 + 1 = 1981.
        QCOMPARE(ScoreRecordCount(app).value(), 45);
        QCOMPARE(ScoreFileLength(app).value(), qint64(45 * 44 + 1));
    }

    void appendStoresWholeSeconds_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("stored");
        // Fractions of a second are dropped: 10:30:00.999 gives 10 × 3600 + 30 × 60 = 37800 s,
        // stored as 37800 / 86400.
        QTest::newRow("fraction cut, not rounded") << QTime(10, 30, 0, 999) << 37800;
        QTest::newRow("last second of the day") << QTime(23, 59, 59, 999) << 86399;
        QTest::newRow("first second") << QTime(0, 0, 0, 400) << 0;
    }
    void appendStoresWholeSeconds()
    {
        QFETCH(QTime, time);
        QFETCH(int, stored);
        // The fixture's clock supplies the append's time, so the stored clock is predictable.
        clock.now = QDateTime(QDate(2009, 4, 6), time);
        QVERIFY(AppendScoreRecord(app).ok());
        QCOMPARE(DecodeScoreRecord(MainBytes().constData()).playClock, stored / 86400.0);
    }
};

// No widgets are created, so a core application is enough.
QTEST_GUILESS_MAIN(TestScoreFile)
#include "tst_score_file.moc"
