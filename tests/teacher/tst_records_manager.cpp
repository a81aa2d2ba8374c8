#include "common/cp932.h"
#include "teacher/change_audit.h"
#include "teacher/records_list.h"
#include "teacher/records_manager.h"
#include "teacher/records_fixture.h"

#include "platform/file_lock.h"
#include "teacher/file_size_limit.h"

#include <QDir>
#include <QTest>
#include <limits>

class TestRecordsManager : public QObject {
    Q_OBJECT
private slots:
    void listLine_data();
    void listLine();
    void countTextShowsTheExactQuotient();
    void linesCarryTheirRecordNumberPastTenThousand();
    void rewriteHitsRecordTenThousand();
    void changesAfterAnotherPcDeletedAnEarlierRecordWriteNothing_data();
    void changesAfterAnotherPcDeletedAnEarlierRecordWriteNothing();
    void openingComparesTheRecordWithItsLine_data();
    void openingComparesTheRecordWithItsLine();
    void anAppendMeanwhileDoesNotStopTheChange();
    void aFolderAwayIsNamedNotBlamedOnAnotherPc();
    void deleteRemovesTheOpenRecordAndAudits();
    void rewriteAuditsBeforeAndAfter();
    void aFailedAuditIsAWarningOfADoneChange_data();
    void aFailedAuditIsAWarningOfADoneChange();
    void aFileErrorChangesNothing_data();
    void aFileErrorChangesNothing();
    void aLockHeldElsewhereIsWaitedForWithinALimit_data();
    void aLockHeldElsewhereIsWaitedForWithinALimit();
    void theChooserListsEveryRosterLine();
    void badEditValuesWriteNothing();
    void editedSeconds_data();
    void editedSeconds();
};

void TestRecordsManager::listLine_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("configuredCode");
    QTest::addColumn<int>("pupil");
    QTest::addColumn<double>("date");
    QTest::addColumn<double>("clock");
    QTest::addColumn<QString>("expected");
    // 2009-04-06 10:30:00, level 1, 63 s.
    const double day = 39909.0;
    const double clock = 0.4375;
    QTest::newRow("own school") << 5 << QStringLiteral("01234") << 12 << day << clock
        << QStringLiteral("   5 2009/04/06　 10:30:00ﾚﾍﾞﾙ1　   63秒 　  12 山田太郎　　 小３++ケタワザ塾");
    QTest::newRow("no code configured") << 5 << QString() << 12 << day << clock
        << QStringLiteral("   5 2009/04/06　 10:30:00ﾚﾍﾞﾙ1　   63秒 　  12 山田太郎　　 小３++他塾");
    QTest::newRow("pupil without a roster line") << 12345 << QStringLiteral("01234") << 99 << day << clock
        << QStringLiteral("12345 2009/04/06　 10:30:00ﾚﾍﾞﾙ1　   63秒 　  99 　　　　　　 ++ケタワザ塾");
    // Stored values at the edges of what reads as a date or a time of day.
    const QString tail = QStringLiteral("ﾚﾍﾞﾙ1　   63秒 　  12 山田太郎　　 小３++ケタワザ塾");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("the last day") << 5 << QStringLiteral("01234") << 12 << 2958465.0 << clock
        << QStringLiteral("   5 9999/12/31　 10:30:00") + tail;
    QTest::newRow("past the last day") << 5 << QStringLiteral("01234") << 12 << 2958465.5 << clock
        << QStringLiteral("   5 　 10:30:00") + tail;
    QTest::newRow("half a day before the first") << 5 << QStringLiteral("01234") << 12 << -0.5 << clock
        << QStringLiteral("   5 1899/12/30　 10:30:00") + tail;
    QTest::newRow("date not a number") << 5 << QStringLiteral("01234") << 12 << nan << clock
        << QStringLiteral("   5 　 10:30:00") + tail;
    QTest::newRow("a moment before midnight") << 5 << QStringLiteral("01234") << 12 << day << 0.99999999
        << QStringLiteral("   5 2009/04/06　 23:59:59") + tail;
    QTest::newRow("six tenths of a second") << 5 << QStringLiteral("01234") << 12 << day << 3600.6 / 86400.0
        << QStringLiteral("   5 2009/04/06　  1:00:01") + tail;
    QTest::newRow("a whole day as the time") << 5 << QStringLiteral("01234") << 12 << day << 1.0
        << QStringLiteral("   5 2009/04/06　         ") + tail;
    QTest::newRow("time not a number") << 5 << QStringLiteral("01234") << 12 << day << nan
        << QStringLiteral("   5 2009/04/06　         ") + tail;
}

void TestRecordsManager::listLine()
{
    QFETCH(int, number);
    QFETCH(QString, configuredCode);
    QFETCH(int, pupil);
    QFETCH(double, date);
    QFETCH(double, clock);
    QFETCH(QString, expected);
    RecordsFixture f;
    f.app->schoolCode = configuredCode;
    QVERIFY(LoadPupilChoices(*f.app).ok());
    QCOMPARE(RecordsListLine(*f.app, number, RecordsFixture::Rec(pupil, 1, 63, date, clock)), expected);
}

void TestRecordsManager::countTextShowsTheExactQuotient()
{
    RecordsFixture f;
    f.WriteRecords(std::vector<ScoreRecord>(45, RecordsFixture::Rec(12, 1, 63)));
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    QCOMPARE(m.List().countText, QStringLiteral("総レコード数:45"));
    QFile file(f.ScorePath());
    QVERIFY(file.open(QIODevice::Append));
    file.write("x");
    file.close();
    QVERIFY(m.Fill().ok());
    QCOMPARE(m.List().countText, QStringLiteral("総レコード数:45.0227272727273"));
    QCOMPARE(m.List().Size(), 45);
}

void TestRecordsManager::linesCarryTheirRecordNumberPastTenThousand()
{
    RecordsFixture f;
    std::vector<ScoreRecord> records(10001, RecordsFixture::Rec(12, 1, 63));
    records[1].level = 0;   // not listed
    f.WriteRecords(records);
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    QCOMPARE(m.List().Size(), 10000);
    QCOMPARE(m.List().RecordNumber(0), 1);
    QCOMPARE(m.List().RecordNumber(1), 3);
    QCOMPARE(m.List().RecordNumber(m.List().Size() - 1), 10001);
    QVERIFY(m.List().Line(m.List().Size() - 1).startsWith(QStringLiteral("10001 ")));
    QVERIFY(m.List().Line(9998).startsWith(QStringLiteral("10000 ")));
    // Record order, not text order: "9999" would sort after "10000" as text.
    QVERIFY(m.List().Line(9997).startsWith(QStringLiteral("9999 ")));
}

void TestRecordsManager::rewriteHitsRecordTenThousand()
{
    RecordsFixture f;
    std::vector<ScoreRecord> records;
    for (int i = 1; i <= 10002; ++i)
        records.push_back(RecordsFixture::Rec(12, 1, i));   // the time tells the records apart
    f.WriteRecords(records);
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    QCOMPARE(m.List().RecordNumber(9999), 10000);
    QVERIFY(m.Open(9999).ok());
    QCOMPARE(m.OpenRecord().seconds, 10000);
    const RecordChange done = m.Rewrite(7, QStringLiteral("321"));
    QVERIFY2(done.done(), qPrintable(done.message));
    const auto all = ReadAllScoreRecords(*f.app);
    QVERIFY(all.ok());
    QCOMPARE(all.value().size(), size_t(10002));
    QCOMPARE(all.value()[9999].seconds, 321);
    QCOMPARE(int(all.value()[9999].pupilNumber), 7);
    QCOMPARE(all.value()[9998].seconds, 9999);
    QCOMPARE(all.value()[10000].seconds, 10001);
    QCOMPARE(EncodeScoreRecord(all.value()[9998]), EncodeScoreRecord(records[9998]));
}

void TestRecordsManager::changesAfterAnotherPcDeletedAnEarlierRecordWriteNothing_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::newRow("rewrite") << false;
    QTest::newRow("delete") << true;
}

void TestRecordsManager::changesAfterAnotherPcDeletedAnEarlierRecordWriteNothing()
{
    QFETCH(bool, deleting);
    RecordsFixture f;
    f.WriteRecords({RecordsFixture::Rec(12, 1, 11), RecordsFixture::Rec(12, 1, 22), RecordsFixture::Rec(7, 1, 33),
                    RecordsFixture::Rec(7, 1, 44)});
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    QVERIFY(m.Open(2).ok());   // record 3, 33 s
    // Another PC deletes record 1: record 3 is now the one of 44 s.
    QVERIFY(DeleteScoreRecord(*f.app, 1).ok());
    const QByteArray before = f.FileBytes();
    const RecordChange change = deleting ? m.Delete() : m.Rewrite(12, QStringLiteral("5"));
    QCOMPARE(change.outcome, RecordChange::Stale);
    QVERIFY(!change.message.isEmpty());
    QCOMPARE(f.FileBytes(), before);
    QVERIFY(!QFile::exists(AuditFilePath(*f.app)));
    QVERIFY(!m.HasOpenRecord());
    // Filled again, the list shows the file as it is and the same record can be changed.
    QVERIFY(m.Fill().ok());
    QCOMPARE(m.List().Size(), 3);
    QVERIFY(m.Open(1).ok());
    QCOMPARE(m.OpenRecord().seconds, 33);
}

// A double click opens the record only when the file still holds what its line was read from:
// not after another PC's delete moved the records, nor after a change in a byte the line does not
// show; a record added at the end changes nothing for the lines before it.
void TestRecordsManager::openingComparesTheRecordWithItsLine_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("opens");
    QTest::newRow("an earlier record deleted") << QStringLiteral("delete") << false;
    QTest::newRow("a byte the line does not show") << QStringLiteral("points") << false;
    QTest::newRow("the time rewritten") << QStringLiteral("time") << false;
    QTest::newRow("a record appended") << QStringLiteral("append") << true;
}

void TestRecordsManager::openingComparesTheRecordWithItsLine()
{
    QFETCH(QString, change);
    QFETCH(bool, opens);
    RecordsFixture f;
    // Records 2 and 3 list alike but for their points.
    std::vector<ScoreRecord> records{RecordsFixture::Rec(12, 1, 11), RecordsFixture::Rec(7, 1, 22),
                                     RecordsFixture::Rec(7, 1, 22)};
    records[2].pointsText = "5    ";
    f.WriteRecords(records);
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    QCOMPARE(m.List().Line(1).mid(4), m.List().Line(2).mid(4));
    if (change == QStringLiteral("delete")) {
        QVERIFY(DeleteScoreRecord(*f.app, 1).ok());
    } else if (change == QStringLiteral("append")) {
        f.app->pupilId = 7;
        f.app->currentLevel = 2;
        f.app->seconds = 99;
        QVERIFY(AppendScoreRecord(*f.app).ok());
    } else {
        QFile file(f.ScorePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        const bool points = change == QStringLiteral("points");
        QVERIFY(file.seek(kScoreRecordSize + (points ? 34 : 20)));
        QVERIFY(file.write(points ? QByteArray("7") : QByteArray("\x17\0\0\0", 4)) > 0);
    }
    const Status opened = m.Open(1);
    QCOMPARE(opened.ok(), opens);
    if (opens) {
        QCOMPARE(m.OpenRecordNumber(), 2);
        QCOMPARE(m.OpenRecord().seconds, 22);
        return;
    }
    QVERIFY2(opened.error().contains(QStringLiteral("一覧を読んだあとで成績ファイルが変わりました")), qPrintable(opened.error()));
    QVERIFY(!m.HasOpenRecord());
    // Read again, the line opens.
    QVERIFY(m.Fill().ok());
    QVERIFY(m.Open(1).ok());
}

void TestRecordsManager::anAppendMeanwhileDoesNotStopTheChange()
{
    RecordsFixture f;
    f.WriteRecords({RecordsFixture::Rec(12, 1, 11), RecordsFixture::Rec(12, 1, 22)});
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    QVERIFY(m.Open(0).ok());
    f.app->pupilId = 7;
    f.app->currentLevel = 2;
    f.app->seconds = 99;
    QVERIFY(AppendScoreRecord(*f.app).ok());
    const RecordChange change = m.Delete();
    QVERIFY2(change.done(), qPrintable(change.message));
    const auto all = ReadAllScoreRecords(*f.app);
    QCOMPARE(all.value().size(), size_t(2));
    QCOMPARE(all.value()[0].seconds, 22);
    QCOMPARE(all.value()[1].seconds, 99);
}

void TestRecordsManager::aFolderAwayIsNamedNotBlamedOnAnotherPc()
{
    RecordsFixture f;
    f.WriteRecords({RecordsFixture::Rec(12, 1, 11), RecordsFixture::Rec(12, 1, 22)});
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    const QString folder = f.app->paths.dataFolder;
    const QString away = folder.chopped(1) + QStringLiteral("_away");
    QVERIFY(QDir().rename(folder.chopped(1), away));
    const QString line = QStringLiteral("共有フォルダが見つかりません。今日の成績はこのパソコンに保存しています。");

    const Status opened = m.Open(0);
    QVERIFY(!opened.ok());
    QVERIFY2(opened.error().startsWith(line), qPrintable(opened.error()));
    QVERIFY2(opened.error().contains(folder), qPrintable(opened.error()));
    QVERIFY2(!opened.error().contains(QStringLiteral("ほかのパソコン")), qPrintable(opened.error()));
    const Status filled = m.Fill();
    QVERIFY(!filled.ok());
    QVERIFY2(filled.error().startsWith(line), qPrintable(filled.error()));
    QVERIFY(m.List().Size() == 0);

    QVERIFY(QDir().rename(away, folder.chopped(1)));
    QVERIFY(m.Fill().ok());
    QCOMPARE(m.List().Size(), 2);
    QVERIFY(m.Open(1).ok());
}

void TestRecordsManager::deleteRemovesTheOpenRecordAndAudits()
{
    RecordsFixture f;
    f.WriteRecords({RecordsFixture::Rec(12, 1, 11), RecordsFixture::Rec(12, 0, 22), RecordsFixture::Rec(7, 2, 33),
                    RecordsFixture::Rec(7, 1, 44)});
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    QCOMPARE(m.List().Size(), 3);
    QCOMPARE(m.List().RecordNumber(0), 1);
    QCOMPARE(m.List().RecordNumber(1), 3);
    QCOMPARE(m.List().RecordNumber(2), 4);
    QVERIFY(m.Open(1).ok());
    QCOMPARE(m.OpenRecordNumber(), 3);
    f.clock.now = QDateTime(QDate(2009, 6, 2), QTime(8, 5, 9));
    const RecordChange change = m.Delete();
    QVERIFY2(change.done(), qPrintable(change.message));
    QVERIFY(change.message.isEmpty());
    const auto all = ReadAllScoreRecords(*f.app);
    QCOMPARE(all.value().size(), size_t(3));
    QCOMPARE(all.value()[2].seconds, 44);

    QFile audit(AuditFilePath(*f.app));
    QVERIFY(audit.open(QIODevice::ReadOnly));
    const QByteArray bytes = audit.readAll();
    QVERIFY(bytes.endsWith("\r\n"));
    const QStringList lines = DecodeCp932(bytes).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 3);   // header, one line, and the empty text after the last line end
    QCOMPARE(lines[0], AuditHeaderLine());
    QCOMPARE(lines[1], QStringLiteral("2009/06/02 08:05:09,\"%1\",消去,3,2009/04/06,10:30:00,7,2,33,\"01234\",\"0\",,,,,,,")
                           .arg(ThisHostName()));
}

void TestRecordsManager::rewriteAuditsBeforeAndAfter()
{
    RecordsFixture f;
    f.WriteRecords({RecordsFixture::Rec(12, 1, 11), RecordsFixture::Rec(12, 1, 22)});
    RecordsManager m(*f.app);
    for (int round = 0; round < 2; ++round) {
        QVERIFY(m.Fill().ok());
        QVERIFY(m.Open(1).ok());
        const RecordChange change = m.Rewrite(7, QStringLiteral("63"));
        QVERIFY2(change.done(), qPrintable(change.message));
    }
    QFile audit(AuditFilePath(*f.app));
    QVERIFY(audit.open(QIODevice::ReadOnly));
    const QStringList lines = DecodeCp932(audit.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);   // one header only
    const QString host = ThisHostName();
    QCOMPARE(lines[1], QStringLiteral("2009/06/01 09:30:15,\"%1\",変更,2,2009/04/06,10:30:00,12,1,22,\"01234\",\"0\","
                                      "2009/04/06,10:30:00,7,1,63,\"01234\",\"0\"").arg(host));
    QCOMPARE(lines[2], QStringLiteral("2009/06/01 09:30:15,\"%1\",変更,2,2009/04/06,10:30:00,7,1,63,\"01234\",\"0\","
                                      "2009/04/06,10:30:00,7,1,63,\"01234\",\"0\"").arg(host));
}

void TestRecordsManager::aFailedAuditIsAWarningOfADoneChange_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("rewrite") << false;
    QTest::newRow("delete") << true;
}

void TestRecordsManager::aFailedAuditIsAWarningOfADoneChange()
{
    QFETCH(bool, remove);
    RecordsFixture f;
    f.WriteRecords({RecordsFixture::Rec(12, 1, 11), RecordsFixture::Rec(7, 2, 22)});
    QVERIFY(QDir().mkpath(AuditFilePath(*f.app)));   // a folder where the file should be
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    QVERIFY(m.Open(1).ok());
    const RecordChange change = remove ? m.Delete() : m.Rewrite(12, QStringLiteral("10"));
    QCOMPARE(change.outcome, RecordChange::Done);
    // First that the change was made, then what could not be written and why.
    const QString made = remove ? QStringLiteral("レコード 2 を消去しました。") : QStringLiteral("レコード 2 を変更しました。");
    QVERIFY2(change.message.startsWith(made), qPrintable(change.message));
    QVERIFY(change.message.indexOf(kAuditFileName) > made.size());
    QVERIFY2(change.message.contains(QStringLiteral("フォルダ")), qPrintable(change.message));
    QVERIFY(!change.message.contains(QStringLiteral("Unknown error")));
    const auto all = ReadAllScoreRecords(*f.app).value();
    if (remove) {
        QCOMPARE(all.size(), size_t(1));
    } else {
        QCOMPARE(all[1].seconds, 10);
        QCOMPARE(int(all[1].pupilNumber), 12);
    }
}

void TestRecordsManager::aFileErrorChangesNothing_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("rewrite") << false;
    QTest::newRow("delete") << true;
}

// A real write failure: the file system takes no byte past the first record (a file-size limit),
// so the rewrite of record 3 and the safety copy of a delete both fail.
void TestRecordsManager::aFileErrorChangesNothing()
{
    QFETCH(bool, remove);
    RecordsFixture f;
    f.WriteRecords({RecordsFixture::Rec(12, 1, 11), RecordsFixture::Rec(7, 2, 22), RecordsFixture::Rec(12, 1, 33)});
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    QVERIFY(m.Open(2).ok());
    const QByteArray before = f.FileBytes();
    RecordChange change;
    {
        FileSizeLimit limit(50);
        change = remove ? m.Delete() : m.Rewrite(7, QStringLiteral("99"));
    }
    QCOMPARE(change.outcome, RecordChange::Failed);
    QVERIFY2(change.message.contains(QStringLiteral("成績")), qPrintable(change.message));
    QVERIFY2(change.message.contains(remove ? QStringLiteral("レコードは消去していません") : QStringLiteral("レコードは変更していません")),
             qPrintable(change.message));
    QVERIFY(!change.message.contains(QStringLiteral("Unknown error")));
    QVERIFY(!change.message.contains(QStringLiteral("しました")));
    QCOMPARE(f.FileBytes(), before);
    QVERIFY(!QFileInfo::exists(AuditFilePath(*f.app)));
    QVERIFY(!QFileInfo::exists(ScoreTempFilePath(*f.app)));
    // Once the file system takes it, the same change goes through.
    QVERIFY(m.Fill().ok());
    QVERIFY(m.Open(2).ok());
    QVERIFY((remove ? m.Delete() : m.Rewrite(7, QStringLiteral("99"))).done());
    QVERIFY(QFileInfo::exists(AuditFilePath(*f.app)));
}

void TestRecordsManager::aLockHeldElsewhereIsWaitedForWithinALimit_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("fill") << QStringLiteral("fill");
    QTest::newRow("open") << QStringLiteral("open");
    QTest::newRow("rewrite") << QStringLiteral("rewrite");
    QTest::newRow("delete") << QStringLiteral("delete");
}

void TestRecordsManager::aLockHeldElsewhereIsWaitedForWithinALimit()
{
    QFETCH(QString, operation);
    RecordsFixture f;
    f.WriteRecords({RecordsFixture::Rec(12, 1, 11), RecordsFixture::Rec(7, 2, 22)});
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    if (operation == u"rewrite" || operation == u"delete")
        QVERIFY(m.Open(1).ok());
    const QByteArray before = f.FileBytes();
    int waits = 0;
    m.SetLockWaitLimit(400);
    m.SetLockWaiting([&](int) { ++waits; });
    LockedFile other;   // another PC in the middle of its own write
    QCOMPARE(other.Open(f.ScorePath(), false), 0);
    QString message;
    if (operation == u"fill") {
        const Status s = m.Fill();
        QVERIFY(!s.ok());
        message = s.error();
    } else if (operation == u"open") {
        const Status s = m.Open(1);
        QVERIFY(!s.ok());
        message = s.error();
    } else {
        const RecordChange c = operation == u"delete" ? m.Delete() : m.Rewrite(12, QStringLiteral("5"));
        QCOMPARE(c.outcome, RecordChange::Failed);
        message = c.message;
        QVERIFY2(message.contains(QStringLiteral("何も書き込んでいません")), qPrintable(message));
        // The record stays open: the same change can be tried again.
        QVERIFY(m.HasOpenRecord());
    }
    QVERIFY(m.LastWaitTimedOut());
    QVERIFY2(message.contains(QStringLiteral("ほかのパソコン")), qPrintable(message));
    QVERIFY(waits >= 1);
    other.Close();
    QCOMPARE(f.FileBytes(), before);
    QVERIFY(!QFileInfo::exists(AuditFilePath(*f.app)));
    // Once the other PC is done, the teacher can go on.
    QVERIFY(m.Fill().ok());
    QVERIFY(m.Open(1).ok());
    QVERIFY(m.Rewrite(12, QStringLiteral("5")).done());
}

void TestRecordsManager::theChooserListsEveryRosterLine()
{
    RecordsFixture f;
    // Pupils who left (status 1) or are on a break (2) are hidden on the name screen, yet their
    // records must still be correctable.
    f.WriteRoster({RosterLine(12, 2000, QStringLiteral("山田太郎")), RosterLine(7, 2001, QStringLiteral("髙橋﨑子"), 1),
                   RosterLine(3, 2002, QStringLiteral("先生")), RosterLine(44, 2001, QStringLiteral("休み中"), 2)});
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    QStringList texts;
    for (const PupilChoice& p : m.Pupils())
        texts << p.text;
    QCOMPARE(texts, (QStringList{QStringLiteral("12 /  山田太郎"), QStringLiteral("7 /  髙橋﨑子"), QStringLiteral("3 /  先生"),
                                 QStringLiteral("44 /  休み中")}));
}

void TestRecordsManager::badEditValuesWriteNothing()
{
    RecordsFixture f;
    f.WriteRecords({RecordsFixture::Rec(12, 1, 11)});
    RecordsManager m(*f.app);
    QVERIFY(m.Fill().ok());
    const QByteArray before = f.FileBytes();
    QVERIFY(m.Open(0).ok());
    QCOMPARE(m.Rewrite(12, QStringLiteral("abc")).outcome, RecordChange::Failed);
    QCOMPARE(m.Rewrite(0, QStringLiteral("12")).outcome, RecordChange::Failed);
    QCOMPARE(m.Rewrite(12, QStringLiteral("")).outcome, RecordChange::Failed);
    QCOMPARE(f.FileBytes(), before);
    // A refused value leaves the record open for a corrected one.
    QVERIFY(m.HasOpenRecord());
    QVERIFY(!m.Open(5).ok());
}

void TestRecordsManager::editedSeconds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("seconds");   // -1: refused
    QTest::newRow("plain") << QStringLiteral("63") << 63;
    QTest::newRow("blanks") << QStringLiteral(" 63 ") << 63;
    QTest::newRow("fraction rounds") << QStringLiteral("63.6") << 64;
    QTest::newRow("zero") << QStringLiteral("0") << 0;
    QTest::newRow("highest") << QStringLiteral("99999") << 99999;
    QTest::newRow("full-width digits") << QStringLiteral("１２") << 12;
    QTest::newRow("too large") << QStringLiteral("100000") << -1;
    QTest::newRow("negative") << QStringLiteral("-1") << -1;
    QTest::newRow("text after digits") << QStringLiteral("12秒") << -1;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("letters") << QStringLiteral("abc") << -1;
}

void TestRecordsManager::editedSeconds()
{
    QFETCH(QString, typed);
    QFETCH(int, seconds);
    const auto parsed = ParseEditedSeconds(typed);
    QCOMPARE(parsed.ok(), seconds >= 0);
    if (parsed.ok())
        QCOMPARE(parsed.value(), seconds);
    else
        QVERIFY(!parsed.error().isEmpty());
}

QTEST_GUILESS_MAIN(TestRecordsManager)
#include "tst_records_manager.moc"
