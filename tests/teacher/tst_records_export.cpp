#include "platform/clock.h"
#include "platform/file_lock.h"
#include "results/store/score_spool.h"
#include "startup/data_tree_fixture.h"
#include "support/fakes.h"
#include "teacher/change_audit.h"
#include "teacher/export_command.h"
#include "teacher/export_target.h"
#include "teacher/records_export.h"
#include "teacher/file_size_limit.h"
#include "teacher/records_fixture.h"

#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Csv(const QString& rows)
{
    return QByteArrayLiteral("\xEF\xBB\xBF") + (QStringLiteral("日時,生徒番号,名前,レベル,秒,ポイント,結果\r\n") + rows).toUtf8();
}

// The file as text, for messages that show where it differs.
QStringList ReadText(const QString& path) { return QString::fromUtf8(Read(path)).split(QStringLiteral("\r\n")); }
QStringList ExpectedCsv(const QString& rows) { return QString::fromUtf8(Csv(rows)).split(QStringLiteral("\r\n")); }

} // namespace

class TestRecordsExport : public QObject {
    Q_OBJECT
private slots:
    void sevenColumnsWithThePointsTheStatisticsCount()
    {
        RecordsFixture f;
        f.WriteRoster({RosterLine(12, 2000, QStringLiteral("山田,太郎")), RosterLine(7, 2001, QStringLiteral("髙橋﨑子"))});
        f.app->criteria[1].targetTime = 60;
        f.app->criteria[1].pointMultiplier = 1.0f;
        f.app->criteria[2].targetTime = 40;
        f.app->criteria[2].pointMultiplier = 1.5f;
        ScoreRecord odd = RecordsFixture::Rec(99, 2, 99999, 40000.0, 0.0);
        odd.pointsText = QByteArray("1,\"2 ");   // the stored text is not what the column shows
        f.WriteRecords({RecordsFixture::Rec(7, 1, 30, 39909.0, 0.4375),
                        RecordsFixture::Rec(12, 2, 5000, 39909.0, 0.3784722222),
                        RecordsFixture::Rec(7, 0, 12),   // level 0: not listed, not a row
                        RecordsFixture::Rec(12, 2, 35, 39910.0, 0.5),
                        RecordsFixture::Rec(7, 1, 599, 39910.0, 0.75),
                        RecordsFixture::Rec(12, 2, 99997, 39910.0, 0.75),
                        odd});
        const QString path = f.dir.path() + QStringLiteral("/一覧.csv");
        const auto done = ExportRecordsCsv(*f.app, path);
        QVERIFY2(done.ok(), qPrintable(done.error()));
        QCOMPARE(done.value().records, 6);
        QVERIFY(done.value().warning.isEmpty());
        QCOMPARE(Read(path).left(3), QByteArray("\xEF\xBB\xBF"));
        QCOMPARE(ReadText(path), ExpectedCsv(QStringLiteral("2009/04/06 10:30:00,7,髙橋﨑子,1,30,20,完了\r\n"
                                                "2009/04/06 09:05:00,12,\"山田,太郎\",2,5000,0,中断\r\n"
                                                "2009/04/07 12:00:00,12,\"山田,太郎\",2,35,15,完了\r\n"
                                                "2009/04/07 18:00:00,7,髙橋﨑子,1,599,1,完了\r\n"
                                                "2009/04/07 18:00:00,12,\"山田,太郎\",2,99997,0,中断\r\n"
                                                "2009/07/06 00:00:00,99,,2,99999,0,時間切れ\r\n")));
    }

    void resultRanges_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("result");
        QTest::newRow("0") << 0 << QStringLiteral("完了");
        QTest::newRow("4999") << 4999 << QStringLiteral("完了");
        QTest::newRow("5000") << 5000 << QStringLiteral("中断");
        QTest::newRow("99997") << 99997 << QStringLiteral("中断");
        QTest::newRow("99998") << 99998 << QStringLiteral("時間切れ");
        QTest::newRow("99999") << 99999 << QStringLiteral("時間切れ");
    }
    void resultRanges()
    {
        QFETCH(int, seconds);
        QFETCH(QString, result);
        QCOMPARE(ResultText(seconds), result);
    }

    // Every file and folder of the installation is refused and left byte for byte; other places take
    // the file.
    void exportTargets_data()
    {
        QTest::addColumn<QString>("target");   // relative to the fixture's folder; "@" marks a link to it
        QTest::addColumn<int>("outcome");   // 0 refused as the installation's, 1 the write fails, 2 written
        const auto own = [](const char* name, const QString& path) { QTest::newRow(name) << path << 0; };
        own("score file", QStringLiteral("data/prog/成績累積データ.dat"));
        own("its temporary copy", QStringLiteral("data/prog/成績累積データtemp.dat"));
        own("criteria", QStringLiteral("data/prog/タイム回数データ.txt"));
        own("roster", QStringLiteral("data/新名簿.txt"));
        own("common configuration", QStringLiteral("data/共通データ.txt"));
        own("sound roles", QStringLiteral("data/音フォルダ/新音ファイル.txt"));
        own("change record", QStringLiteral("data/prog/成績変更記録.csv"));
        own("mistake log", QStringLiteral("data/prog/ミス記録.csv"));
        own("give-up file", QStringLiteral("data/prog/ギブ12.csv"));
        own("spool", QStringLiteral("prog/未送信成績.dat"));
        own("path file", QStringLiteral("パスデータ.txt"));
        own("via ..", QStringLiteral("elsewhere/../data/prog/成績累積データ.dat"));
        own("link to the score file", QStringLiteral("@data/prog/成績累積データ.dat"));
        own("link to the change record", QStringLiteral("@data/prog/成績変更記録.csv"));
        own("new file in the data folder", QStringLiteral("data/prog/一覧.csv"));
        own("new file in the data root", QStringLiteral("data/一覧.csv"));
        own("new file in the program folder", QStringLiteral("prog/一覧.csv"));
        own("new file in a linked data folder", QStringLiteral("@data/prog/|一覧.csv"));
        own("a folder", QStringLiteral("elsewhere"));
        QTest::newRow("missing folder") << QStringLiteral("無い/一覧.csv") << 1;
        QTest::newRow("fresh file") << QStringLiteral("elsewhere/一覧.csv") << 2;
        QTest::newRow("existing csv elsewhere") << QStringLiteral("elsewhere/old.csv") << 2;
    }
    void exportTargets()
    {
        QFETCH(QString, target);
        QFETCH(int, outcome);
        RecordsFixture f;
        f.WriteRecords({RecordsFixture::Rec(7, 1, 63), RecordsFixture::Rec(12, 2, 99999)});
        const QString root = f.dir.path() + u'/';
        QDir().mkpath(root + QStringLiteral("elsewhere"));
        // Every own file holds bytes of its own, to be found unchanged afterwards.
        QStringList files{QStringLiteral("data/prog/成績累積データtemp.dat"), QStringLiteral("data/prog/タイム回数データ.txt"),
                          QStringLiteral("data/共通データ.txt"), QStringLiteral("data/音フォルダ/新音ファイル.txt"),
                          QStringLiteral("data/prog/成績変更記録.csv"), QStringLiteral("data/prog/ミス記録.csv"),
                          QStringLiteral("data/prog/ギブ12.csv"), QStringLiteral("prog/未送信成績.dat"),
                          QStringLiteral("パスデータ.txt"), QStringLiteral("elsewhere/old.csv")};
        QMap<QString, QByteArray> before;
        for (const QString& file : files)
            QVERIFY(WriteBytes(root + file, "own bytes of " + file.toUtf8()));
        for (const QString& file : files + QStringList{QStringLiteral("data/prog/成績累積データ.dat"), QStringLiteral("data/新名簿.txt")})
            before[file] = Read(root + file);

        QString path = root + target;
        if (target.startsWith(u'@')) {
            // A link outside the installation that leads into it.
            QString linked = target.mid(1);
            QString rest;
            if (const qsizetype bar = linked.indexOf(u'|'); bar >= 0) {
                rest = linked.mid(bar + 1);
                linked = linked.left(bar);
            }
            const QString link = root + QStringLiteral("elsewhere/link");
            QVERIFY(QFile::link(root + linked, link));
            path = rest.isEmpty() ? link : link + u'/' + rest;
        }
        const auto done = ExportRecordsCsv(*f.app, path);
        if (outcome == 2) {
            QVERIFY2(done.ok(), qPrintable(done.error()));
            QCOMPARE(ReadText(path), ExpectedCsv(QStringLiteral("2009/04/06 10:30:00,7,髙橋﨑子,1,63,0,完了\r\n"
                                                    "2009/04/06 10:30:00,12,山田太郎,2,99999,0,時間切れ\r\n")));
            QCOMPARE(done.value().records, 2);
            return;
        }
        QVERIFY(!done.ok());
        QVERIFY2(done.error().contains(path), qPrintable(done.error()));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("無い")));
        if (outcome == 1)
            return;
        QVERIFY2(done.error().contains(QStringLiteral("書き出しません")), qPrintable(done.error()));
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(Read(root + it.key()), it.value());
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("data/prog/一覧.csv")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("data/一覧.csv")));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("prog/一覧.csv")));
    }

    void aHardLinkToTheScoreFileIsRefused()
    {
        RecordsFixture f;
        f.WriteRecords({RecordsFixture::Rec(7, 1, 63)});
        const QByteArray before = f.FileBytes();
        const QString link = f.dir.path() + QStringLiteral("/別名.csv");
        QCOMPARE(::link(QFile::encodeName(f.ScorePath()).constData(), QFile::encodeName(link).constData()), 0);
        const auto done = ExportRecordsCsv(*f.app, link);
        QVERIFY(!done.ok());
        QCOMPARE(f.FileBytes(), before);
    }

    void theDialogStartsInTheDocumentsFolder()
    {
        RecordsFixture f;
        const QString suggested = DefaultExportPath(QDate(2009, 12, 1));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(!documents.isEmpty());
        QCOMPARE(suggested, QDir(documents).filePath(QStringLiteral("成績一覧_20091201.csv")));
        QVERIFY(!suggested.startsWith(f.app->paths.dataRoot));
    }

    void anUnreadableScoreFileWritesNothing()
    {
        RecordsFixture f;
        // A folder where the score file should be: it cannot be read as one.
        QVERIFY(QDir().mkpath(f.ScorePath()));
        const QString path = f.dir.path() + QStringLiteral("/一覧.csv");
        QVERIFY(WriteBytes(path, "older export"));
        const auto done = ExportRecordsCsv(*f.app, path);
        QVERIFY(!done.ok());
        QVERIFY2(done.error().contains(QStringLiteral("成績ファイル")), qPrintable(done.error()));
        QVERIFY(!done.error().contains(QStringLiteral("Unknown error")));
        QCOMPARE(Read(path), QByteArray("older export"));
    }

    void aFailedOverwriteKeepsTheOldFile()
    {
        RecordsFixture f;
        std::vector<ScoreRecord> many(400, RecordsFixture::Rec(7, 1, 63));
        f.WriteRecords(many);
        const QString path = f.dir.path() + QStringLiteral("/一覧.csv");
        const QByteArray old = "the export of last week\r\n";
        QVERIFY(WriteBytes(path, old));
        Result<ExportDone> done = ExportDone{};
        {
            // The new file is some 16 kB; the file system takes only 4 kB of it.
            FileSizeLimit limit(4096);
            done = ExportRecordsCsv(*f.app, path);
        }
        QVERIFY(!done.ok());
        QVERIFY2(done.error().contains(path), qPrintable(done.error()));
        QCOMPARE(Read(path), old);
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("一覧*")}, QDir::Files | QDir::Hidden), QStringList{QStringLiteral("一覧.csv")});
        // The same export goes through once the limit is gone.
        QVERIFY(ExportRecordsCsv(*f.app, path).ok());
        QVERIFY(Read(path).startsWith(Csv(QString())));
    }

    void aHeldLockIsWaitedForWithinALimit()
    {
        RecordsFixture f;
        f.WriteRecords({RecordsFixture::Rec(7, 1, 63)});
        const QString path = f.dir.path() + QStringLiteral("/一覧.csv");
        LockedFile other;   // another PC in the middle of a write
        QCOMPARE(other.Open(f.ScorePath(), false), 0);
        int waits = 0;
        const auto done = ExportRecordsCsv(*f.app, path, [&](int) { ++waits; }, 600);
        QVERIFY(!done.ok());
        QVERIFY2(done.error().contains(QStringLiteral("ほかのパソコン")), qPrintable(done.error()));
        QVERIFY(waits >= 1);
        QVERIFY(!QFileInfo::exists(path));
        other.Close();
        QVERIFY(ExportRecordsCsv(*f.app, path, {}, 600).ok());
    }

    void commandLineExport()
    {
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        QVERIFY(WriteCp932(tree.dataRoot() + QStringLiteral("新名簿.txt"), RosterLine(7, 2001, QStringLiteral("髙橋﨑子")) + u'\n'));
        const QString scoreFile = tree.dataRoot() + QStringLiteral("ケタワザ/成績累積データ.dat");
        QVERIFY(WriteScoreRecords(scoreFile, {RecordsFixture::Rec(7, 1, 63)}).ok());
        FakeClock clock;
        QString said;
        QString complaints;
        QTextStream out(&said);
        QTextStream err(&complaints);
        const QString file = tree.root() + QStringLiteral("/out.csv");
        QCOMPARE(RunExportCsvCommand(tree.programFolder(), file, clock, out, err), 0);
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
        QVERIFY(said.contains(QStringLiteral("1 件")));
        // Target 60 s: 63 s is worth 5 points.
        QVERIFY(Read(file).contains(QStringLiteral("7,髙橋﨑子,1,63,5,完了").toUtf8()));

        // Failures end with a status other than 0 and a message.
        QCOMPARE(RunExportCsvCommand(tree.programFolder(), tree.root() + QStringLiteral("/無い/out.csv"), clock, out, err), 1);
        QVERIFY(complaints.contains(QStringLiteral("書き出せませんでした")));
        complaints.clear();
        // The score file itself, directly and through a relative path, is refused and left whole.
        const QByteArray records = Read(scoreFile);
        QCOMPARE(RunExportCsvCommand(tree.programFolder(), scoreFile, clock, out, err), 1);
        QVERIFY(complaints.contains(QStringLiteral("書き出しません")));
        QCOMPARE(Read(scoreFile), records);
        QCOMPARE(RunExportCsvCommand(tree.programFolder(), tree.dataRoot() + QStringLiteral("ケタワザ/成績変更記録.csv"), clock, out, err), 1);
        QVERIFY(!QFileInfo::exists(tree.dataRoot() + QStringLiteral("ケタワザ/成績変更記録.csv")));
        complaints.clear();
        QCOMPARE(RunExportCsvCommand(tree.root(), file, clock, out, err), 1);
        QVERIFY(!complaints.isEmpty());
        QCOMPARE(RunExportCsvCommand(tree.programFolder(), QString(), clock, out, err), 2);
    }
};

QTEST_GUILESS_MAIN(TestRecordsExport)
#include "tst_records_export.moc"
