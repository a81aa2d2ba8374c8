/*
 * Tests what each score file operation does with what earlier operations left in the data folder:
 * a copy of the score file beside a shifted, shortened or missing file, an unfinished scratch
 * copy, a score file that is a folder or a device, a copy holding other records, an empty copy,
 * and a copy that cannot be removed. Each test builds the files by hand with the fixture's
 * helpers, runs one operation, then checks the score file byte for byte, the files left in the
 * folder and the messages sent through the shell. Records are 44 bytes each throughout.
 */
#include "score_file_fixture.h"

class TestScoreFileLeftovers : public QObject, public ScoreFileFixture {
    Q_OBJECT

private slots:
    // A new folder for each test function and data row, so files from one row never meet the next;
    // SetUp is called only once dir exists and is valid.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        SetUp();
    }

    void leftoverCopyIsRestoredFirst_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("mainBefore");
        QTest::addColumn<bool>("withCopy");
        QTest::addColumn<bool>("withScratch");
        QTest::addColumn<int>("countAfter");
        // Five whole records, 5 × 44 = 220 bytes: the copy that each row expects to see restored.
        const QByteArray full = Concat({Rec(1, 1, 1), Rec(2, 1, 2), Rec(3, 1, 3), Rec(4, 1, 4), Rec(5, 1, 5)});
        // Record 2 deleted, the file not yet cut: records 3..5 shifted down, record 5 twice.
        const QByteArray halfway = Concat({Rec(1, 1, 1), Rec(3, 1, 3), Rec(4, 1, 4), Rec(5, 1, 5), Rec(5, 1, 5)});
        const QByteArray shortened = Concat({Rec(1, 1, 1), Rec(3, 1, 3), Rec(4, 1, 4), Rec(5, 1, 5)});
        for (const QString& op : {u"load"_s, u"append"_s, u"delete"_s, u"count"_s, u"read"_s, u"rewrite"_s}) {
            // The count once the copy is restored to five records: append adds one (6 × 44 = 264
            // bytes), delete takes record 5 away (176 bytes), the rest leave five.
            const int grown = op == u"append"_s ? 6 : op == u"delete"_s ? 4 : 5;
            QTest::addRow("%s after a cut-off shift", qPrintable(op)) << op << halfway << true << false << grown;
            QTest::addRow("%s after the file was cut", qPrintable(op)) << op << shortened << true << false << grown;
            // "-" stands for no score file at all, so only the copy is written.
            QTest::addRow("%s with the file lost", qPrintable(op)) << op << QByteArray("-") << true << false << grown;
            // No copy here, but a scratch file of 100 bytes, which is not a whole number of
            // 44-byte records; the score file itself is whole.
            QTest::addRow("%s after an unfinished copy", qPrintable(op)) << op << full << false << true << grown;
        }
    }
    void leftoverCopyIsRestoredFirst()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, mainBefore);
        QFETCH(bool, withCopy);
        QFETCH(bool, withScratch);
        QFETCH(int, countAfter);
        const QByteArray full = Concat({Rec(1, 1, 1), Rec(2, 1, 2), Rec(3, 1, 3), Rec(4, 1, 4), Rec(5, 1, 5)});
        if (mainBefore != "-")
            WriteMain(mainBefore);
        if (withCopy)
            WriteFile(TempPath(), full);
        if (withScratch)
            WriteFile(TempPath() + u".new"_s, full.left(100));

        Status s;
        if (operation == u"load"_s) {
            s = LoadScoreRecords(app);
            // The load must count the five restored records, not the four or five it found in the
            // shortened or shifted file.
            QCOMPARE(app.scores.recordCount, 5);
        } else if (operation == u"append"_s) {
            app.pupilId = 6;
            app.currentLevel = 1;
            app.seconds = 6;
            s = AppendScoreRecord(app);
        } else if (operation == u"delete"_s) {
            s = DeleteScoreRecord(app, 5);
        } else if (operation == u"count"_s) {
            const auto count = ScoreRecordCount(app);
            QVERIFY(count.ok());
            QCOMPARE(count.value(), 5);
        } else if (operation == u"read"_s) {
            s = ReadScoreRecord(app, 2);
            QCOMPARE(app.scores.workBuffer.seconds, 2);
        } else {
            // Record 2 is written with its own contents, so after the restore the bytes must still
            // match the copy.
            app.scores.workBuffer = DecodeScoreRecord(Rec(2, 1, 2).constData());
            s = RewriteScoreRecord(app, 2);
        }
        QVERIFY2(s.ok(), qPrintable(s.error()));
        const QByteArray after = MainBytes();
        // Only the first four records are compared: delete leaves just four, and append's sixth
        // comes after the fifth.
        QCOMPARE(after.size(), countAfter * 44);
        QCOMPARE(after.left(4 * 44).toHex(), full.left(4 * 44).toHex());
        // Neither the copy nor the scratch file may stay once the operation succeeds.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{u"成績累積データ.dat"_s});
    }

    void nonRegularScoreFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("operation");
        for (const QString& kind : {u"folder"_s, u"device"_s})
            for (const QString& op : {u"load"_s, u"append"_s, u"count"_s, u"read"_s, u"read all"_s, u"rewrite"_s, u"delete"_s})
                QTest::addRow("%s: %s", qPrintable(kind), qPrintable(op)) << kind << op;
    }
    void nonRegularScoreFileIsRefused()
    {
        // A folder reads as a short empty file on some file systems, and a device as an endless
        // or empty one: either way the records would silently count as none.
        QFETCH(QString, kind);
        QFETCH(QString, operation);
        // The device case is a symbolic link to /dev/null at the score file's path.
        if (kind == u"folder"_s)
            QVERIFY(QDir().mkpath(MainPath()));
        else
            QVERIFY(QFile::link(u"/dev/null"_s, MainPath()));
        Status s;
        if (operation == u"load"_s)
            s = LoadScoreRecords(app);
        else if (operation == u"append"_s)
            s = AppendScoreRecord(app);
        else if (operation == u"count"_s) {
            const auto count = ScoreRecordCount(app);
            // Count and read-all give a result, not a status; turning it into a Status lets one
            // check cover every operation.
            s = count.ok() ? Status() : Status::Failure(count.error());
        } else if (operation == u"read"_s)
            s = ReadScoreRecord(app, 1);
        else if (operation == u"read all"_s) {
            const auto all = ReadAllScoreRecords(app);
            s = all.ok() ? Status() : Status::Failure(all.error());
        } else if (operation == u"rewrite"_s)
            s = RewriteScoreRecord(app, 1);
        else
            s = DeleteScoreRecord(app, 1);
        // Every operation must fail and name the score file rather than treat it as holding no
        // records.
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(u"成績累積データ.dat"_s), qPrintable(s.error()));
        QVERIFY2(s.error().contains(u"ファイルではありません"_s), qPrintable(s.error()));
    }

    void foreignCopyIsMovedAside_data()
    {
        QTest::addColumn<int>("mainRecords");
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<QString>("operation");
        // The copy's records differ from the score file's (Rec(50 + r, 2, r) against Rec(r, 1, 100
        // + r)).
        QByteArray five;
        for (int r = 1; r <= 5; ++r)
            five += Rec(50 + r, 2, r);
        for (const QString& op : {u"load"_s, u"append"_s, u"count"_s, u"read"_s, u"delete"_s}) {
            // Each row's copy differs in length from the score file by other than one record: 5
            // against 10, 5 against 3, and 217 bytes, not whole records, against 4.
            QTest::addRow("%s: older copy of 5 beside 10", qPrintable(op)) << 10 << five << op;
            QTest::addRow("%s: copy two records longer", qPrintable(op)) << 3 << five << op;
            QTest::addRow("%s: copy with a partial record", qPrintable(op)) << 4 << five.left(5 * 44 - 3) << op;
        }
    }
    void foreignCopyIsMovedAside()
    {
        QFETCH(int, mainRecords);
        QFETCH(QByteArray, copy);
        QFETCH(QString, operation);
        QByteArray file;
        for (int r = 1; r <= mainRecords; ++r)
            file += Rec(r, 1, 100 + r);
        WriteMain(file);
        WriteFile(TempPath(), copy);

        Status s;
        // The score file is expected unchanged apart from the operation itself; nothing from the
        // copy goes into it.
        QByteArray expected = file;
        if (operation == u"load"_s) {
            s = LoadScoreRecords(app);
            QCOMPARE(app.scores.recordCount, mainRecords);
        } else if (operation == u"append"_s) {
            app.pupilId = 77;
            app.currentLevel = 1;
            app.seconds = 7;
            s = AppendScoreRecord(app);
            expected += EncodeScoreRecord(app.scores.workBuffer);
        } else if (operation == u"count"_s) {
            QCOMPARE(ScoreRecordCount(app).value(), mainRecords);
        } else if (operation == u"read"_s) {
            s = ReadScoreRecord(app, 2);
            // 102 is record 2 of the score file; the copy's record 2 would give 2.
            QCOMPARE(app.scores.workBuffer.seconds, 102);
        } else {
            s = DeleteScoreRecord(app, 1);
            expected.remove(0, 44);
        }
        QVERIFY2(s.ok(), qPrintable(s.error()));
        const QByteArray after = MainBytes();
        QCOMPARE(after.toHex(), expected.toHex());

        // The copy is kept whole under a dated name, and the teacher is told once, with both names.
        const QString aside = u"成績累積データtemp_20090406_103000.dat"_s;
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), (QStringList{u"成績累積データ.dat"_s, aside}));
        QCOMPARE(ReadFile(dir->path() + u"/"_s + aside), copy);
        QCOMPARE(shell.messages.size(), 1);
        QVERIFY2(shell.messages[0].text.contains(u"成績累積データtemp.dat"_s), qPrintable(shell.messages[0].text));
        QVERIFY2(shell.messages[0].text.contains(u"成績累積データ.dat"_s), qPrintable(shell.messages[0].text));
        QVERIFY2(shell.messages[0].text.contains(aside), qPrintable(shell.messages[0].text));

        // A second foreign copy in the same second gets a name of its own.
        const QByteArray another = copy.left(44) + "abc";
        WriteFile(TempPath(), another);
        QVERIFY(LoadScoreRecords(app).ok());
        QCOMPARE(ReadFile(dir->path() + u"/成績累積データtemp_20090406_103000_2.dat"_s), another);
        QCOMPARE(MainBytes(), after);
        QCOMPARE(shell.messages.size(), 2);
    }

    void emptyCopyIsDroppedQuietly()
    {
        QByteArray file;
        for (int r = 1; r <= 10; ++r)
            file += Rec(r, 1, 100 + r);
        WriteMain(file);
        // An empty copy holds nothing to restore or keep, so it is removed without telling the
        // teacher.
        WriteFile(TempPath(), QByteArray());
        QVERIFY(AppendScoreRecord(app).ok());
        // Ten records plus the appended one: 11 × 44 = 484 bytes.
        QCOMPARE(MainBytes().size(), 11 * 44);
        QCOMPARE(MainBytes().left(10 * 44), file);
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{u"成績累積データ.dat"_s});
        QCOMPARE(shell.messages.size(), 0);
    }

    void copyThatCannotBeRemovedDoesNotStopRuns_data()
    {
        QTest::addColumn<int>("copyRecords");
        QTest::addColumn<int>("messages");
        // The 4-record copy matches the 4-record score file and is handled as the file's own; the
        // 2-record copy is two records short of it and counts as foreign.
        QTest::newRow("own copy, put back") << 4 << 0;
        QTest::newRow("foreign copy, cannot be moved aside") << 2 << 1;
    }
    void copyThatCannotBeRemovedDoesNotStopRuns()
    {
        QFETCH(int, copyRecords);
        QFETCH(int, messages);
        // On disk: a folder on tmpfs may not take the mark.
        QTemporaryDir onDisk(QCoreApplication::applicationDirPath() + u"/appendonly-XXXXXX"_s);
        QVERIFY(onDisk.isValid());
        app.paths.dataFolder = onDisk.path() + u"/"_s;
        const QString main = onDisk.path() + u"/成績累積データ.dat"_s;
        const QString temp = onDisk.path() + u"/成績累積データtemp.dat"_s;
        QByteArray four;
        for (int r = 1; r <= 4; ++r)
            four += Rec(r, 1, 100 + r);
        WriteFile(main, four);
        WriteFile(temp, four.left(copyRecords * 44));
        // The mark is set only after both files are written; in an append-only folder entries can
        // be added but not removed or renamed, so the copy stays where it is.
        if (!SetAppendOnly(onDisk.path(), true))
            QSKIP("this file system or these rights give no append-only folders");
        app.pupilId = 9;
        app.currentLevel = 1;
        Status first, second, third;
        // Each append is followed by a load, so every later call meets the same copy again and
        // must still succeed: 4 + 3 = 7 records.
        for (Status* s : {&first, &second, &third}) {
            *s = AppendScoreRecord(app);
            QVERIFY(LoadScoreRecords(app).ok());
        }
        // Both files are read while the folder still carries the mark, as the operations saw it.
        const QByteArray after = ReadFile(main);
        const QByteArray copyAfter = ReadFile(temp);
        // Cleared before any check, so a failing check cannot leave a folder that QTemporaryDir is
        // unable to remove.
        SetAppendOnly(onDisk.path(), false);
        QVERIFY2(first.ok(), qPrintable(first.error()));
        QVERIFY2(second.ok() && third.ok(), qPrintable(second.error() + third.error()));
        QCOMPARE(after.size(), 7 * 44);
        QCOMPARE(after.left(4 * 44), four);
        QCOMPARE(app.scores.recordCount, 7);
        // A copy put back is emptied, so it can never go over the later records; a foreign one is
        // kept as it was.
        QCOMPARE(copyAfter, copyRecords == 4 ? QByteArray() : four.left(copyRecords * 44));
        // Across three appends and three loads the foreign copy is reported once, and the own copy
        // not at all.
        QCOMPARE(shell.messages.size(), messages);
    }
};

QTEST_GUILESS_MAIN(TestScoreFileLeftovers)
#include "tst_score_file_leftovers.moc"
