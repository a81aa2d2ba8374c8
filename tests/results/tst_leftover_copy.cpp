// A leftover "成績累積データtemp.dat" is put back over the score file only when the score file holds
// what one of our deletes leaves at some moment of its work; any other copy is set aside and the
// score file is kept byte for byte. The states of a delete are built here step by step, the way
// the delete moves records, independently of the code that judges them.
#include "results/store/score_file.h"
#include "results/store/temp_copy_judge.h"
#include "startup/app_state.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Records that differ in every field, so that a record made of two of them shows.
QByteArray Rec(int r)
{
    ScoreRecord rec;
    rec.playDate = 40000 + r * 3;
    rec.playClock = (r * 97 % 86400) / 86400.0;
    rec.pupilNumber = static_cast<qint16>(100 + r);
    rec.level = static_cast<qint16>(1 + r % 100);
    rec.seconds = 1000 + r * 7;
    rec.schoolCode = QByteArray::number(10000 + r);
    return EncodeScoreRecord(rec);
}

QByteArray Records(int count, int first = 1)
{
    QByteArray bytes;
    for (int r = first; r < first + count; ++r)
        bytes += Rec(r);
    return bytes;
}

// The score file while a delete of record `d` (0-based) of `copy` runs: `moved` records after it
// already moved down by one, the next move stopped after `torn` bytes, the file cut when `cut`.
QByteArray DeleteState(const QByteArray& copy, int d, int moved, int torn, bool cut)
{
    const int m = int(copy.size() / 44);
    QByteArray file = copy;
    for (int i = d; i < d + moved; ++i)
        file.replace(i * 44, 44, copy.mid((i + 1) * 44, 44));
    if (torn > 0 && d + moved < m - 1)
        file.replace((d + moved) * 44, torn, copy.mid((d + moved + 1) * 44, torn));
    if (cut)
        file.chop(44);
    return file;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestLeftoverCopy : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    FakeClock clock;
    RecordingShell shell;
    AppState app;

    QString MainPath() const { return dir->path() + u"/成績累積データ.dat"_s; }
    QString TempPath() const { return dir->path() + u"/成績累積データtemp.dat"_s; }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        app = AppState{};
        shell = RecordingShell();
        app.shell = &shell;
        app.clock = &clock;
        app.paths.dataFolder = dir->path() + u"/"_s;
        app.schoolCode = u"01234"_s;
        clock.now = QDateTime(QDate(2009, 4, 6), QTime(10, 30, 0));
    }

    void everyMomentOfADeleteIsOurs()
    {
        // Each record deleted, each count of records moved, a move stopped at each byte, the file
        // cut: every state the delete can leave is recognised as its own.
        const QByteArray copy = Records(6);
        const int m = 6;
        int states = 0;
        for (int d = 0; d < m; ++d) {
            for (int moved = 0; moved <= m - 1 - d; ++moved) {
                for (int torn = 0; torn < 44; ++torn) {
                    for (const bool cut : {false, true}) {
                        if (cut && (moved != m - 1 - d || torn > 0))
                            continue;
                        const QByteArray file = DeleteState(copy, d, moved, torn, cut);
                        QVERIFY2(JudgeLeftoverCopy(file, copy) == CopyVerdict::OwnDelete,
                                 qPrintable(u"record %1, %2 moved, %3 bytes torn, cut %4"_s.arg(d).arg(moved).arg(torn).arg(cut)));
                        ++states;
                    }
                }
            }
        }
        QVERIFY(states > 6 * 44);
        // A partial record at the end of the score file is no record, and nothing at all is ours.
        QCOMPARE(JudgeLeftoverCopy(DeleteState(copy, 2, 1, 0, false) + "xyz", copy), CopyVerdict::OwnDelete);
        QCOMPARE(JudgeLeftoverCopy(QByteArray(), copy), CopyVerdict::OwnDelete);
        QCOMPARE(JudgeLeftoverCopy(QByteArray(30, 'x'), copy), CopyVerdict::OwnDelete);
        QCOMPARE(JudgeLeftoverCopy(copy, QByteArray()), CopyVerdict::Empty);
    }

    void othersAreForeign_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("copy");
        const QByteArray five = Records(5);
        QByteArray changedMiddle = five;
        changedMiddle.replace(2 * 44 + 20, 4, "\x01\x02\x03\x04");   // record 3's seconds
        QByteArray changedLast = five;
        changedLast[4 * 44 + 16] = '\x7f';
        QTest::newRow("same length, one record differs") << five << changedMiddle;
        QTest::newRow("same length, the last record differs") << five << changedLast;
        QTest::newRow("same length, other records") << five << Records(5, 50);
        QTest::newRow("one more record, other records") << five << Records(6, 50);
        QTest::newRow("one more record, one before differs") << five << (changedMiddle + Rec(6));
        // The file's record 3 is the copy's record 2: moved the wrong way.
        QTest::newRow("one more record, moved up not down")
            << (Rec(1) + Rec(2) + Rec(2) + Rec(3) + Rec(4)) << Records(6);
        QTest::newRow("a record made of two that are not neighbours")
            << (Rec(1) + Rec(4).left(10) + Rec(2).mid(10) + Rec(3) + Rec(4)) << Records(5);
        QTest::newRow("copy one record shorter") << five << Records(4);
        QTest::newRow("copy two records longer") << Records(3) << five;
        QTest::newRow("copy with a partial record") << Records(4) << five.left(5 * 44 - 3);
        QTest::newRow("older copy beside a grown file") << Records(10) << five;
    }
    void othersAreForeign()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, copy);
        QCOMPARE(JudgeLeftoverCopy(file, copy), CopyVerdict::Foreign);

        // In the data folder: set aside under a dated name, the score file kept byte for byte, the
        // teacher told once.
        WriteFile(MainPath(), file);
        WriteFile(TempPath(), copy);
        QVERIFY(LoadScoreRecords(app).ok());
        QVERIFY(LoadScoreRecords(app).ok());
        QCOMPARE(ReadFile(MainPath()).toHex(), file.toHex());
        const QString aside = u"成績累積データtemp_20090406_103000.dat"_s;
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), (QStringList{u"成績累積データ.dat"_s, aside}));
        QCOMPARE(ReadFile(dir->path() + u"/"_s + aside), copy);
        QCOMPARE(shell.messages.size(), 1);
        QVERIFY2(shell.messages[0].text.contains(aside), qPrintable(shell.messages[0].text));
    }

    void ownCopyIsPutBack_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("operation");
        for (const QString& op : {u"load"_s, u"append"_s, u"delete"_s, u"count"_s}) {
            for (const QString& state : {u"copied"_s, u"moving"_s, u"torn"_s, u"cut"_s, u"lost"_s, u"emptied"_s})
                QTest::addRow("%s, %s", qPrintable(state), qPrintable(op)) << state << op;
        }
    }
    void ownCopyIsPutBack()
    {
        QFETCH(QString, state);
        QFETCH(QString, operation);
        const QByteArray copy = Records(8);
        if (state == u"copied"_s)
            WriteFile(MainPath(), copy);
        else if (state == u"moving"_s)
            WriteFile(MainPath(), DeleteState(copy, 2, 3, 0, false));
        else if (state == u"torn"_s)
            WriteFile(MainPath(), DeleteState(copy, 2, 3, 29, false));
        else if (state == u"cut"_s)
            WriteFile(MainPath(), DeleteState(copy, 2, 5, 0, true));
        else if (state == u"emptied"_s)
            WriteFile(MainPath(), {});
        WriteFile(TempPath(), copy);

        QByteArray expected = copy;
        if (operation == u"load"_s) {
            QVERIFY(LoadScoreRecords(app).ok());
            QCOMPARE(app.scores.recordCount, 8);
        } else if (operation == u"append"_s) {
            app.pupilId = 9;
            app.currentLevel = 1;
            app.seconds = 50;
            QVERIFY(AppendScoreRecord(app).ok());
            expected += EncodeScoreRecord(app.scores.workBuffer);
        } else if (operation == u"delete"_s) {
            QVERIFY(DeleteScoreRecord(app, 1).ok());
            expected.remove(0, 44);
        } else {
            QCOMPARE(ScoreRecordCount(app).value(), 8);
        }
        QCOMPARE(ReadFile(MainPath()).toHex(), expected.toHex());
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{u"成績累積データ.dat"_s});
        QCOMPARE(shell.messages.size(), 0);
    }

    void copyThatCannotBeReadIsNeverReplaced()
    {
        // Something in the copy's place that cannot be read as a file: it is left where it is,
        // the teacher is told, and a delete, which would put its own copy there, changes nothing.
        const QByteArray file = Records(4);
        WriteFile(MainPath(), file);
        QCOMPARE(::mkfifo(QFile::encodeName(TempPath()).constData(), 0666), 0);
        const Status s = DeleteScoreRecord(app, 2);
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(u"レコードは消去していません"_s), qPrintable(s.error()));
        QCOMPARE(ReadFile(MainPath()).toHex(), file.toHex());
        QVERIFY(QFileInfo(TempPath()).exists() && !QFileInfo(TempPath()).isFile());
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::System).size(), 2);
        QCOMPARE(shell.messages.size(), 1);
        QVERIFY2(shell.messages[0].text.contains(u"読めません"_s), qPrintable(shell.messages[0].text));
        // Runs still go in.
        app.pupilId = 3;
        app.currentLevel = 1;
        QVERIFY(AppendScoreRecord(app).ok());
        QCOMPARE(ReadFile(MainPath()).size(), file.size() + 44);
    }

    void largeFilesAreJudgedAcrossSteps()
    {
        // More records than one step of the comparison holds: the record that has to be compared
        // with the copy's next one sits on the edge of a step.
        const QByteArray copy = Records(3000);
        for (const int d : {0, 1023, 1024, 2047, 2998}) {
            const QByteArray midway = DeleteState(copy, d, std::min(1500, 2999 - d), 17, false);
            QVERIFY2(JudgeLeftoverCopy(midway, copy) == CopyVerdict::OwnDelete, qPrintable(QString::number(d)));
            QByteArray damaged = midway;
            damaged[2500 * 44 + 3] = char(damaged[2500 * 44 + 3] ^ 0x40);
            QVERIFY2(JudgeLeftoverCopy(damaged, copy) == CopyVerdict::Foreign, qPrintable(QString::number(d)));
        }
        QCOMPARE(JudgeLeftoverCopy(DeleteState(copy, 1024, 1975, 0, true), copy), CopyVerdict::OwnDelete);
    }
};

QTEST_GUILESS_MAIN(TestLeftoverCopy)
#include "tst_leftover_copy.moc"
