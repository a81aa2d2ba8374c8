#include "platform/clock.h"
#include "startup/data_tree_fixture.h"
#include "support/fakes.h"
#include "teacher/export_command.h"
#include "teacher/records_export.h"
#include "teacher/records_fixture.h"

#include <QTest>

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestRecordsExport : public QObject {
    Q_OBJECT
private slots:
    void exportWritesUtf8WithBomHeaderAndQuotes()
    {
        RecordsFixture f;
        f.WriteRoster({RosterLine(12, 2000, QStringLiteral("山田,太郎")), RosterLine(7, 2001, QStringLiteral("髙橋﨑子"))});
        ScoreRecord odd = RecordsFixture::Rec(99, 2, 99999, 40000.0, 0.0);
        odd.pointsText = QByteArray("1,\"2 ");
        f.WriteRecords({RecordsFixture::Rec(7, 1, 63, 39909.0, 0.4375), RecordsFixture::Rec(12, 2, 5000, 39909.0, 0.3784722222),
                        odd});
        const QString path = f.dir.path() + QStringLiteral("/一覧.csv");
        const auto done = ExportRecordsCsv(*f.app, path);
        QVERIFY2(done.ok(), qPrintable(done.error()));
        QCOMPARE(done.value().records, 3);
        QVERIFY(done.value().warning.isEmpty());
        const QByteArray expected = QByteArrayLiteral("\xEF\xBB\xBF") +
            QStringLiteral("日時,生徒番号,名前,レベル,秒,ポイント\r\n"
                           "2009/04/06 10:30:00,7,髙橋﨑子,1,63,0\r\n"
                           "2009/04/06 09:05:00,12,\"山田,太郎\",2,5000,0\r\n"
                           "2009/07/06 00:00:00,99,,2,99999,\"1,\"\"2\"\r\n").toUtf8();
        QCOMPARE(Read(path), expected);
    }

    void aFailedExportLeavesNoFile()
    {
        RecordsFixture f;
        f.WriteRecords({RecordsFixture::Rec(7, 1, 63)});
        const QString path = f.dir.path() + QStringLiteral("/無い/一覧.csv");
        const auto done = ExportRecordsCsv(*f.app, path);
        QVERIFY(!done.ok());
        QVERIFY(done.error().contains(path));
        QVERIFY(!QFile::exists(path));
    }

    void commandLineExport()
    {
        DataTreeFixture tree;
        QVERIFY(tree.Build());
        QVERIFY(WriteCp932(tree.dataRoot() + QStringLiteral("新名簿.txt"), RosterLine(7, 2001, QStringLiteral("髙橋﨑子")) + u'\n'));
        QVERIFY(WriteScoreRecords(tree.dataRoot() + QStringLiteral("ケタワザ/成績累積データ.dat"),
                                  {RecordsFixture::Rec(7, 1, 63)}).ok());
        FakeClock clock;
        QString said;
        QString complaints;
        QTextStream out(&said);
        QTextStream err(&complaints);
        const QString file = tree.root() + QStringLiteral("/out.csv");
        QCOMPARE(RunExportCsvCommand(tree.programFolder(), file, clock, out, err), 0);
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints));
        QVERIFY(said.contains(QStringLiteral("1 件")));
        QVERIFY(Read(file).contains(QStringLiteral("7,髙橋﨑子,1,63,0").toUtf8()));

        // Failures end with a status other than 0 and a message.
        QCOMPARE(RunExportCsvCommand(tree.programFolder(), tree.root() + QStringLiteral("/無い/out.csv"), clock, out, err), 1);
        QVERIFY(complaints.contains(QStringLiteral("書き出せませんでした")));
        complaints.clear();
        QCOMPARE(RunExportCsvCommand(tree.root(), file, clock, out, err), 1);
        QVERIFY(!complaints.isEmpty());
        QCOMPARE(RunExportCsvCommand(tree.programFolder(), QString(), clock, out, err), 2);
    }
};

QTEST_GUILESS_MAIN(TestRecordsExport)
#include "tst_records_export.moc"
