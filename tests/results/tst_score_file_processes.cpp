// The score file with real processes on real files: several PCs appending at once, and a delete
// killed at any moment. The test program runs itself again as the child processes.
#include "common/date_serial.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"
#include "support/child_processes.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Every child and the checks use this date, so the date the children write can be compared with
// DateSerial(kToday).
const QDate kToday(2009, 4, 6);

// Returns the fallback when the variable is unset or is not a whole number, so a role's missing
// settings get a default.
int EnvInt(const char* name, int fallback = 0)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

// The child side: KETAWAZA_SCORE_CHILD names the role, the other variables its work.
int RunChild()
{
    // The clock is fixed at 10:30, so every appended record has the same date and time and the
    // parent can check them exactly.
    FakeClock clock;
    clock.now = QDateTime(kToday, QTime(10, 30));
    AppState app;
    app.clock = &clock;
    app.schoolCode = u"01234"_s;
    app.paths.dataFolder = qEnvironmentVariable("KETAWAZA_SCORE_DIR") + u"/"_s;

    // Start together: wait until the test says go.
    const QString go = qEnvironmentVariable("KETAWAZA_SCORE_GO");
    // An empty go path means start at once. Otherwise the child polls every millisecond until the
    // parent creates the file, so all children begin at about the same moment.
    while (!go.isEmpty() && !QFile::exists(go))
        ::usleep(1000);

    const QString role = qEnvironmentVariable("KETAWAZA_SCORE_CHILD");
    // Appends COUNT records as the given pupil, with seconds set to 1, 2, 3 and so on. The parent
    // uses these numbers to check each child's order and to find any lost or doubled record.
    if (role == u"append"_s) {
        app.pupilId = EnvInt("KETAWAZA_SCORE_PUPIL");
        app.currentLevel = 7;
        const int count = EnvInt("KETAWAZA_SCORE_COUNT", 1);
        for (int i = 1; i <= count; ++i) {
            app.seconds = i;
            const Status s = AppendScoreRecord(app);
            if (!s.ok()) {
                std::fprintf(stderr, "%s\n", qPrintable(s.error()));
                return 2;
            }
        }
        return 0;
    }
    // Deletes record N, REPEAT times. It prints "done" and the time in microseconds, and the
    // parent reads that number as the length of one delete.
    if (role == u"delete"_s) {
        const int n = EnvInt("KETAWAZA_SCORE_N", 1);
        const int repeat = EnvInt("KETAWAZA_SCORE_REPEAT", 1);
        const int killAfterUs = EnvInt("KETAWAZA_SCORE_KILL_AFTER_US", -1);
        std::fprintf(stdout, "ready\n");
        std::fflush(stdout);
        // SIGKILL cannot be caught, so the process stops wherever it is and none of its cleanup
        // runs. Zero still arms the kill; only a negative value turns it off.
        if (killAfterUs >= 0)
            std::thread([killAfterUs] {
                std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs));
                ::kill(::getpid(), SIGKILL);
            }).detach();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < repeat; ++i) {
            const Status s = DeleteScoreRecord(app, n);
            if (!s.ok()) {
                std::fprintf(stderr, "%s\n", qPrintable(s.error()));
                return 2;
            }
        }
        std::fprintf(stdout, "done %lld\n", static_cast<long long>(timer.nsecsElapsed() / 1000));
        std::fflush(stdout);
        return 0;
    }
    std::fprintf(stderr, "unknown role\n");
    return 3;
}

// The fields come from r, so neighbouring records differ. The school code is not the children's
// code, so fixture records and appended records can be told apart.
QByteArray FixtureRecord(int r)
{
    ScoreRecord rec;
    rec.playDate = 40000 + r % 300;
    rec.playClock = (r % 86400) / 86400.0;
    rec.pupilNumber = static_cast<qint16>(1000 + r % 8000);
    rec.level = static_cast<qint16>(1 + r % 100);
    rec.seconds = r;
    rec.schoolCode = "98765";
    return EncodeScoreRecord(rec);
}

// Records 1 to count, back to back; count 0 gives an empty array.
QByteArray Fixture(int count)
{
    QByteArray bytes;
    bytes.reserve(count * kScoreRecordSize);
    for (int r = 1; r <= count; ++r)
        bytes += FixtureRecord(r);
    return bytes;
}

} // namespace

// Each test starts from a fresh temporary folder. The child processes get that folder's path, so
// they and the parent work on the same score file.
class TestScoreFileProcesses : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    FakeClock clock;
    AppState app;
    ChildProcesses children;

    // The score file itself.
    QString MainPath() const { return dir->path() + u"/成績累積データ.dat"_s; }
    // The copy a delete keeps until it is complete; if it is still there after a step, the delete
    // did not finish.
    QString TempPath() const { return dir->path() + u"/成績累積データtemp.dat"_s; }
    // Further working file beside the copy; no test may leave it behind.
    QString ScratchPath() const { return TempPath() + u".new"_s; }

    // QVERIFY and QCOMPARE return from this helper only, so a failed write shows up as a test
    // failure but the caller goes on.
    void WriteMain(const QByteArray& bytes) const
    {
        QFile f(MainPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // A missing or unreadable file gives an empty array, which then fails the size checks.
    QByteArray MainBytes() const
    {
        QFile f(MainPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The role and the shared folder are added to the caller's variables, so every child finds the
    // same score file.
    QProcess* StartChild(const QString& role, QList<QPair<QString, QString>> vars)
    {
        vars.append({{u"KETAWAZA_SCORE_CHILD"_s, role}, {u"KETAWAZA_SCORE_DIR"_s, dir->path()}});
        return children.Start(vars);
    }

    // Waits up to two minutes. On failure the message is the child's stderr, which holds the store
    // error that RunChild printed.
    static void ExpectCleanExit(QProcess* p)
    {
        QVERIFY2(p->waitForFinished(120000), "child did not finish");
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(p->readAllStandardError())));
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        app = AppState{};
        app.clock = &clock;
        app.paths.dataFolder = dir->path() + u"/"_s;
    }
    // Kills any children a failed test left running, so none of them touches the next test's
    // files.
    void cleanup()
    {
        children.StopAll();
    }

    void concurrentAppends_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<int>("deletes");
        // Only appends: the file starts empty and must end with 4 × 500 records.
        QTest::newRow("four appenders") << 0 << 0;
        // Delete ten times from a 100-record file while four children append. All ten deletes take
        // record 1, so they remove the ten oldest records.
        QTest::newRow("four appenders and a deleting teacher") << 100 << 10;
    }
    void concurrentAppends()
    {
        QFETCH(int, fixture);
        QFETCH(int, deletes);
        constexpr int kChildren = 4;
        constexpr int kEach = 500;
        const QByteArray before = Fixture(fixture);
        if (fixture > 0)
            WriteMain(before);
        const QString go = dir->path() + u"/go"_s;

        std::vector<QProcess*> started;
        for (int c = 1; c <= kChildren; ++c)
            started.push_back(StartChild(u"append"_s, {{u"KETAWAZA_SCORE_PUPIL"_s, QString::number(c)},
                                                       {u"KETAWAZA_SCORE_COUNT"_s, QString::number(kEach)},
                                                       {u"KETAWAZA_SCORE_GO"_s, go}}));
        if (deletes > 0)
            started.push_back(StartChild(u"delete"_s, {{u"KETAWAZA_SCORE_N"_s, u"1"_s},
                                                       {u"KETAWAZA_SCORE_REPEAT"_s, QString::number(deletes)},
                                                       {u"KETAWAZA_SCORE_GO"_s, go}}));
        // The go file is created only after every child has started, so none of them starts ahead
        // of the others.
        for (QProcess* p : started)
            QVERIFY(p->waitForStarted());
        QFile(go).open(QIODevice::WriteOnly);
        for (QProcess* p : started)
            ExpectCleanExit(p);

        const QByteArray bytes = MainBytes();
        // With 100 fixture records and 10 deletes, kept is 90. The file must then hold (90 + 2000)
        // records: nothing appended was lost, and nothing deleted came back.
        const int kept = fixture - deletes;
        QCOMPARE(bytes.size(), (kept + kChildren * kEach) * kScoreRecordSize);
        // The teacher deleted the oldest records, which were all there before the appends began.
        QCOMPARE(bytes.left(kept * kScoreRecordSize), before.mid(deletes * kScoreRecordSize));

        // Every appended record is whole, and each child's records are all there, in its order.
        std::vector<int> next(kChildren + 1, 1);
        // The fixed bytes every child record must end with: the children's school code, then
        // padding.
        const QByteArray tail = QByteArray("01234") + "     " + "0    ";
        // next[p] holds the seconds value expected next from pupil p. Child records may
        // interleave, but each child's own records must come as 1, 2, 3 and so on.
        for (int i = kept; i < kept + kChildren * kEach; ++i) {
            const char* raw = bytes.constData() + i * kScoreRecordSize;
            const ScoreRecord r = DecodeScoreRecord(raw);
            QVERIFY2(r.pupilNumber >= 1 && r.pupilNumber <= kChildren, qPrintable(QString::number(i)));
            QCOMPARE(r.level, qint16(7));
            QCOMPARE(r.seconds, next[r.pupilNumber]++);
            QCOMPARE(r.playDate, DateSerial(kToday));
            // 10:30 is 37800 of the 86400 seconds in a day, which is 0.4375.
            QCOMPARE(r.playClock, 0.4375);
            QCOMPARE(QByteArray(raw + 24, 15), tail);
        }
        for (int c = 1; c <= kChildren; ++c)
            QCOMPARE(next[c], kEach + 1);
        // No copy may be left after the deletes, even with appends going on at the same time.
        QVERIFY(!QFile::exists(TempPath()));
    }

    void deleteKilledAtEachStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("copyExists");
        // The copy is still being written, so it is not there yet.
        QTest::newRow("while copying") << u"copying"_s << false;
        QTest::newRow("copy complete") << u"copied"_s << true;
        QTest::newRow("while shifting") << u"shifting"_s << true;
        QTest::newRow("file cut") << u"truncated"_s << true;
        QTest::newRow("shortened file on disk") << u"synced"_s << true;
    }
    // The deleter pauses at the named step and prints "paused at <step>". The parent reads its
    // output until it sees that line, then looks at the files.
    void deleteKilledAtEachStep()
    {
        // A teacher's delete dies at a step while another PC waits to append. Nothing stored may be
        // lost, and the waiting append must land in the file, not in a file that was replaced.
        QFETCH(QString, step);
        QFETCH(bool, copyExists);
        const QByteArray before = Fixture(3000);
        WriteMain(before);

        QProcess* deleter = StartChild(u"delete"_s, {{u"KETAWAZA_SCORE_N"_s, u"10"_s},
                                                    {u"KETAWAZA_TEST_PAUSE_AT"_s, step}});
        QByteArray said;
        // Output may arrive in pieces, so it is gathered in said rather than checked one read at a
        // time.
        QTRY_VERIFY_WITH_TIMEOUT((said += deleter->readAllStandardOutput()).contains("paused at " + step.toUtf8()),
                                 30000);
        QCOMPARE(QFile::exists(TempPath()), copyExists);

        QProcess* appender = StartChild(u"append"_s, {{u"KETAWAZA_SCORE_PUPIL"_s, u"42"_s}});
        QVERIFY(appender->waitForStarted());
        // It waits for the lock the deleter holds.
        QVERIFY(!appender->waitForFinished(500));
        // Even halfway through a step, the file holds whole records only.
        QCOMPARE(MainBytes().size() % kScoreRecordSize, 0);

        // The appender can finish only after the deleter dies. It must then undo the half-done
        // delete before it adds its own record after all 3000.
        deleter->kill();
        QVERIFY(deleter->waitForFinished());
        ExpectCleanExit(appender);

        // The interrupted delete is undone: every record is there, and the append after them.
        const QByteArray after = MainBytes();
        QCOMPARE(after.size(), before.size() + kScoreRecordSize);
        QCOMPARE(after.left(before.size()), before);
        QCOMPARE(DecodeScoreRecord(after.constData() + before.size()).pupilNumber, qint16(42));
        QVERIFY(!QFile::exists(TempPath()));
        QVERIFY(!QFile::exists(ScratchPath()));
        // A fresh load must also count every record once: 3000 old ones plus the new one.
        QVERIFY(LoadScoreRecords(app).ok());
        QCOMPARE(app.scores.recordCount, 3001);
    }

    void restoreKilledAtEachStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("mainRecords");
        // Both cases with "restoring" pause at the same step. mainRecords sets the file the
        // restore finds there: 2999 records, with the tenth already cut out, or all 3000.
        QTest::newRow("while putting back, file cut") << u"restoring"_s << 2999;
        QTest::newRow("while putting back, file not cut") << u"restoring"_s << 3000;
        QTest::newRow("put back, copy not yet removed") << u"restored"_s << 2999;
    }
    void restoreKilledAtEachStep()
    {
        // A delete left its copy; the append that puts it back dies part-way. The next append
        // must still find every record once, and its own after them.
        QFETCH(QString, step);
        QFETCH(int, mainRecords);
        const QByteArray before = Fixture(3000);
        // This is the file a delete of record 10 leaves behind: index 9 holds record 10.
        QByteArray shortened = before;
        shortened.remove(9 * kScoreRecordSize, kScoreRecordSize);
        WriteMain(mainRecords == 3000 ? before : shortened);
        {
            QFile copy(TempPath());
            QVERIFY(copy.open(QIODevice::WriteOnly));
            QCOMPARE(copy.write(before), before.size());
        }
        // An append that finds the copy puts it back before appending; this one is stopped partway
        // through putting it back.
        QProcess* restorer = StartChild(u"append"_s, {{u"KETAWAZA_SCORE_PUPIL"_s, u"41"_s},
                                                      {u"KETAWAZA_TEST_PAUSE_AT"_s, step}});
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += restorer->readAllStandardOutput()).contains("paused at " + step.toUtf8()),
                                 30000);
        restorer->kill();
        QVERIFY(restorer->waitForFinished());

        // This second append has to finish the interrupted restore; then exactly one record, its
        // own, follows the 3000.
        QProcess* appender = StartChild(u"append"_s, {{u"KETAWAZA_SCORE_PUPIL"_s, u"42"_s}});
        ExpectCleanExit(appender);
        const QByteArray after = MainBytes();
        QCOMPARE(after.size(), before.size() + kScoreRecordSize);
        QCOMPARE(after.left(before.size()), before);
        QCOMPARE(DecodeScoreRecord(after.constData() + before.size()).pupilNumber, qint16(42));
        QVERIFY(!QFile::exists(TempPath()));
    }

    void appendKilledAtEachStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("recordIn");
        // Killed after it took the lock: its record must not appear, and the lock must pass to the
        // waiting append.
        QTest::newRow("locked, nothing written") << u"append locked"_s << false;
        // Killed after writing: its record must stay, whole and only once, before the waiting
        // append's record.
        QTest::newRow("written, not yet synced") << u"append written"_s << true;
    }
    void appendKilledAtEachStep()
    {
        // The killed appender's record is either whole in the file or not there at all; a waiting
        // append from another PC lands after it, and nothing is doubled.
        QFETCH(QString, step);
        QFETCH(bool, recordIn);
        const QByteArray before = Fixture(500);
        WriteMain(before);
        QProcess* first = StartChild(u"append"_s, {{u"KETAWAZA_SCORE_PUPIL"_s, u"41"_s},
                                                   {u"KETAWAZA_TEST_PAUSE_AT"_s, step}});
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += first->readAllStandardOutput()).contains("paused at " + step.toUtf8()),
                                 30000);
        QProcess* second = StartChild(u"append"_s, {{u"KETAWAZA_SCORE_PUPIL"_s, u"42"_s}});
        QVERIFY(second->waitForStarted());
        // If the second append is still running after 300 ms, it is blocked behind the first.
        QVERIFY(!second->waitForFinished(300));
        first->kill();
        QVERIFY(first->waitForFinished());
        ExpectCleanExit(second);

        const QByteArray after = MainBytes();
        QCOMPARE(after.left(before.size()), before);
        QList<qint16> appended;
        // Reads the pupil number of each record after the fixture, in file order; this finds both
        // lost and doubled appends.
        for (qsizetype at = before.size(); at < after.size(); at += kScoreRecordSize)
            appended.append(DecodeScoreRecord(after.constData() + at).pupilNumber);
        QCOMPARE(appended, recordIn ? (QList<qint16>{41, 42}) : (QList<qint16>{42}));
        QCOMPARE(after.size() % kScoreRecordSize, 0);
    }

    // One probe delete is timed without a kill. Then 40 deletes of random records are killed at
    // random moments within that time, and each must leave either the old file or the finished
    // delete.
    void deleteKilledAtRandomMoments()
    {
        const int records = 20000;
        const QByteArray before = Fixture(records);
        auto runDelete = [&](int n, int killAfterUs) -> QProcess* {
            QList<QPair<QString, QString>> vars{{u"KETAWAZA_SCORE_N"_s, QString::number(n)}};
            if (killAfterUs >= 0)
                vars.append({u"KETAWAZA_SCORE_KILL_AFTER_US"_s, QString::number(killAfterUs)});
            return StartChild(u"delete"_s, vars);
        };

        // How long one delete takes here, so that the kills spread over all of it. Most of it goes
        // into copying, shifting and syncing, and the probe deletes record 1 (the longest shift),
        // so most kills should land inside the delete.
        WriteMain(before);
        QProcess* probe = runDelete(1, -1);
        ExpectCleanExit(probe);
        const QByteArray out = probe->readAllStandardOutput();
        const qsizetype at = out.indexOf("done ");
        QVERIFY(at >= 0);
        // The child reports microseconds. At least 1000 is used, so kill times still spread out
        // when the probe is very fast.
        const int span = std::max(1000, int(out.mid(at + 5).trimmed().toLongLong()));

        // A fixed seed, so every run kills at the same moments and a failure can be repeated.
        QRandomGenerator random(4406);
        int untouched = 0, restored = 0, deleted = 0;
        for (int round = 0; round < 40; ++round) {
            WriteMain(before);
            // n runs from 1 to 5000, the first quarter of the file, where the shift after the
            // deleted record is long.
            const int n = 1 + int(random.bounded(records / 4));
            QProcess* child = runDelete(n, int(random.bounded(span)));
            QVERIFY(child->waitForFinished(60000));
            // This is checked before the load, because the load is expected to clear away any copy
            // the killed delete left.
            const bool copyLeft = QFile::exists(TempPath());

            QVERIFY(LoadScoreRecords(app).ok());
            QByteArray withoutN = before;
            withoutN.remove((n - 1) * kScoreRecordSize, kScoreRecordSize);
            const QByteArray after = MainBytes();
            // An unchanged file with a copy left means the load put the old file back; with no
            // copy, the kill came before the delete changed anything.
            if (after == before) {
                ++(copyLeft ? restored : untouched);
            } else {
                QCOMPARE(after.size(), withoutN.size());
                QCOMPARE(after, withoutN);
                ++deleted;
            }
            QCOMPARE(app.scores.recordCount, int(after.size() / kScoreRecordSize));
            QVERIFY(!QFile::exists(TempPath()));
            QVERIFY(!QFile::exists(ScratchPath()));
            // The child is already gone; this only clears it from the list before the next round.
            children.StopAll();
        }
        // Prints how the kills fell, to show whether the random times covered all the steps of the
        // delete.
        qInfo("delete of %d records takes about %d us; kills: %d before any change, %d restored from the copy, "
              "%d after the delete was complete",
              records, span, untouched, restored, deleted);
    }
};

int main(int argc, char** argv)
{
    // The test starts itself again with this variable set; such a process runs one child role and
    // no tests.
    if (qEnvironmentVariableIsSet("KETAWAZA_SCORE_CHILD"))
        return RunChild();
    QCoreApplication application(argc, argv);
    TestScoreFileProcesses test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_score_file_processes.moc"
