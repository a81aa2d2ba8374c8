// Runs kept on this PC when the score file cannot take them, and their move into the score file:
// in-process for the rules, and with real processes killed at each step of the move. The test
// program runs itself again as the child processes.
#include "common/date_serial.h"
#include "results/judgement.h"
#include "results/store/score_file.h"
#include "results/store/score_spool.h"
#include "startup/app_state.h"
#include "support/child_processes.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QDate kToday(2009, 4, 6);

// Shared by the parent and the children, so both sides use the same clock, school code and
// folders. The clock is set to 10:30 on kToday.
void Configure(AppState& app, FakeClock& clock, const QString& dataFolder, const QString& appFolder)
{
    clock.now = QDateTime(kToday, QTime(10, 30));
    app.clock = &clock;
    app.schoolCode = u"01234"_s;
    app.paths.dataFolder = dataFolder + u"/"_s;
    app.paths.appFolder = appFolder + u"/"_s;
}

// The child side: KETAWAZA_SPOOL_CHILD names the role.
int RunChild()
{
    FakeClock clock;
    AppState app;
    Configure(app, clock, qEnvironmentVariable("KETAWAZA_SPOOL_DATA"), qEnvironmentVariable("KETAWAZA_SPOOL_APP"));
    const QString role = qEnvironmentVariable("KETAWAZA_SPOOL_CHILD");
    const int killAfterUs = qEnvironmentVariableIntValue("KETAWAZA_SPOOL_KILL_AFTER_US");
    std::fprintf(stdout, "ready\n");
    std::fflush(stdout);
    if (killAfterUs > 0)
        std::thread([killAfterUs] {
            std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs));
            ::kill(::getpid(), SIGKILL);
        }).detach();
    QElapsedTimer timer;
    timer.start();
    Status s;
    if (role == u"merge"_s) {
        const auto merged = MergeSpooledRecords(app);
        if (!merged.ok())
            s = Status::Failure(merged.error());
    } else {
        app.pupilId = 42;
        app.currentLevel = 1;
        app.seconds = 77;
        // 23:00 puts this append's record after the records the tests wait to see moved.
        clock.now = QDateTime(kToday, QTime(23, 0));
        s = AppendScoreRecord(app);
    }
    if (!s.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(s.error()));
        return 2;
    }
    std::fprintf(stdout, "done %lld\n", static_cast<long long>(timer.nsecsElapsed() / 1000));
    std::fflush(stdout);
    return 0;
}

// The record's clock is 10:00:00 plus i seconds, so i sets both its order in time and its seconds
// value, 40 + i. Pupil 0 means a pupil between 100 and 149, taken from i.
QByteArray RunRecord(int i, int pupil = 0)
{
    ScoreRecord r;
    r.playDate = DateSerial(kToday);
    r.playClock = ClockSerial(36000 + i);
    r.pupilNumber = static_cast<qint16>(pupil ? pupil : 100 + i % 50);
    r.level = 1;
    r.seconds = 40 + i;
    r.schoolCode = "01234";
    return EncodeScoreRecord(r);
}

// Records first to first + count - 1, in time order.
QByteArray Records(int first, int count, int pupil = 0)
{
    QByteArray bytes;
    for (int i = first; i < first + count; ++i)
        bytes += RunRecord(i, pupil);
    return bytes;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The QVERIFY and QCOMPARE here return from this helper only, but they still fail the test.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// Two temporary folders: one is the shared data folder that holds the score file, the other the
// program folder that holds the spool. Tests can then make one of them unusable without the other.
class TestScoreSpool : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dataDir;
    std::unique_ptr<QTemporaryDir> appDir;
    FakeClock clock;
    RecordingShell shell;
    AppState app;
    ChildProcesses children;

    QString MainPath() const { return dataDir->path() + u"/成績累積データ.dat"_s; }
    QString SpoolPath() const { return appDir->path() + u"/未送信成績.dat"_s; }

    // Children get both folders, so they use the same files as the parent.
    QProcess* StartChild(const QString& role, QList<QPair<QString, QString>> vars = {})
    {
        vars.append({{u"KETAWAZA_SPOOL_CHILD"_s, role}, {u"KETAWAZA_SPOOL_DATA"_s, dataDir->path()},
                     {u"KETAWAZA_SPOOL_APP"_s, appDir->path()}});
        return children.Start(vars);
    }

    // Every record exactly once: the score file holds what it held, then the waiting records in
    // their order, then whatever was appended after them.
    void ExpectEachOnce(const QByteArray& before, const QByteArray& waiting, const QByteArray& after)
    {
        // Compared as hex, so a failure shows which bytes differ.
        const QByteArray now = ReadFile(MainPath());
        QCOMPARE(now.size(), before.size() + waiting.size() + after.size());
        QCOMPARE(now.left(before.size()), before);
        QCOMPARE(now.mid(before.size(), waiting.size()).toHex(), waiting.toHex());
        QCOMPARE(now.mid(before.size() + waiting.size()), after);
        QCOMPARE(SpooledRecordCount(app), 0);
    }

private slots:
    // In test mode, QStandardPaths gives test locations, so the fallback spool folder is never the
    // user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        dataDir = std::make_unique<QTemporaryDir>();
        appDir = std::make_unique<QTemporaryDir>();
        QVERIFY(dataDir->isValid() && appDir->isValid());
        app = AppState{};
        shell = RecordingShell();
        app.shell = &shell;
        Configure(app, clock, dataDir->path(), appDir->path());
    }
    // Fallback spool folders outside the program folder are not removed with appDir, so they are
    // removed here. Otherwise the next test would start with waiting records.
    void cleanup()
    {
        children.StopAll();
        for (const QString& path : SpoolFilePaths(app))
            if (!path.startsWith(appDir->path()))
                QDir(QFileInfo(path).absolutePath()).removeRecursively();
    }

    void runIsKeptWhenTheDataFolderIsAway()
    {
        // The data folder is away: the run is kept here, the pupil is told, and nothing ends.
        app.paths.dataFolder = dataDir->path() + u"/留守/"_s;
        app.pupilId = 12;
        app.currentLevel = 1;
        app.seconds = 63;
        QVERIFY(LoadScoreRecords(app).ok());
        const Status s = RecordRunResult(app, 1);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QVERIFY(!app.programEnded);
        QVERIFY(app.newPersonalBest);
        QCOMPARE(app.scores.levelBestSeconds[1], 63);
        QCOMPARE(shell.messages.size(), 1);
        // One message only, and it names saving on this PC; the run still counts as a personal
        // best.
        QVERIFY2(shell.messages[0].text.contains(u"このパソコンに保存しました"_s), qPrintable(shell.messages[0].text));
        QCOMPARE(SpooledRecordCount(app), 1);
        const QByteArray kept = ReadFile(SpoolPath());
        QCOMPARE(kept, EncodeScoreRecord(app.scores.workBuffer));
        QCOMPARE(DecodeScoreRecord(kept.constData()).seconds, 63);
        // The statistics count it already.
        QVERIFY(LoadScoreRecords(app).ok());
        QCOMPARE(app.scores.recordCount, 1);
        QCOMPARE(app.scores.recSeconds.at(0), 63);

        // Back again: the next start moves it into the score file.
        QVERIFY(QDir().mkpath(app.paths.dataFolder));
        QCOMPARE(MergeSpooledRecords(app).value(), 1);
        QCOMPARE(ReadFile(app.paths.dataFolder + u"成績累積データ.dat"_s), kept);
        QCOMPARE(SpooledRecordCount(app), 0);
        QVERIFY(LoadScoreRecords(app).ok());
        QCOMPARE(app.scores.recordCount, 1);
    }

    void waitingRunsGoFirstAtTheNextAppend()
    {
        const QByteArray before = Records(0, 3, 5);
        WriteFile(MainPath(), before);
        // Two spools, written when one and then the other could be written: merged by time.
        const QString local = SpoolFilePaths(app).at(1);
        QVERIFY(QDir().mkpath(QFileInfo(local).absolutePath()));
        WriteFile(SpoolPath(), RunRecord(10) + RunRecord(30));
        // A cut-off record is not counted and not moved: three records wait, not four.
        WriteFile(local, RunRecord(20) + RunRecord(40).left(30));  // and a record cut short
        QCOMPARE(SpooledRecordCount(app), 3);
        app.pupilId = 9;
        app.currentLevel = 2;
        app.seconds = 55;
        clock.now = QDateTime(kToday, QTime(12, 0));
        QVERIFY(AppendScoreRecord(app).ok());
        // The waiting records go in by time (10, 20, 30) across both spools, and the new run comes
        // after them.
        ExpectEachOnce(before, RunRecord(10) + RunRecord(20) + RunRecord(30), EncodeScoreRecord(app.scores.workBuffer));
    }

    void recordsAlreadyInTheFileAreNotAddedAgain()
    {
        // A move that stopped after writing some of them: those are there once, the rest follow.
        const QByteArray before = Records(0, 5, 5) + RunRecord(10) + Records(100, 2, 6);
        WriteFile(MainPath(), before);
        WriteFile(SpoolPath(), RunRecord(10) + RunRecord(11));
        // Counted once each before the move too.
        QVERIFY(LoadScoreRecords(app).ok());
        // 8 records in the file, plus run 11 from the spool; run 10 counts once. The last seconds
        // are 40 + 11 = 51.
        QCOMPARE(app.scores.recordCount, 9);
        QCOMPARE(app.scores.recSeconds.back(), 51);
        QCOMPARE(MergeSpooledRecords(app).value(), 1);
        ExpectEachOnce(before, RunRecord(11), {});
    }

    void localFolderWhenTheProgramFolderCannotBeWritten()
    {
        // A file where the program folder should be: nothing can be written under it.
        const QString blocked = appDir->path() + u"/file"_s;
        WriteFile(blocked, "x");
        app.paths.appFolder = blocked + u"/"_s;
        QVERIFY(SpoolScoreRecord(app, RunRecord(1)).ok());
        const QStringList paths = SpoolFilePaths(app);
        // The record lands in the fallback spool instead.
        QCOMPARE(ReadFile(paths.at(1)), RunRecord(1));
        QCOMPARE(SpooledRecordCount(app), 1);
        QCOMPARE(MergeSpooledRecords(app).value(), 1);
        QCOMPARE(ReadFile(MainPath()), RunRecord(1));
        QCOMPARE(SpooledRecordCount(app), 0);
    }

    void nothingWorksIsReportedWithBoth()
    {
        app.paths.dataFolder = dataDir->path() + u"/留守/"_s;
        const QString blocked = appDir->path() + u"/file"_s;
        WriteFile(blocked, "x");
        app.paths.appFolder = blocked + u"/"_s;
        // Test mode is turned off, and XDG_DATA_HOME is pointed under the blocked file, so the
        // fallback folder fails too.
        QStandardPaths::setTestModeEnabled(false);
        const QByteArray home = qgetenv("HOME");
        const QByteArray xdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(blocked + u"/share"_s));
        bool spooled = true;
        const Status s = AppendOrSpoolScoreRecord(app, spooled);
        // The environment and test mode are put back before any check, because a failed QVERIFY
        // returns at once and would leave them changed.
        qputenv("XDG_DATA_HOME", xdg);
        if (xdg.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(!s.ok());
        QVERIFY(!spooled);
        QVERIFY2(s.error().contains(u"成績累積データ.dat"_s), qPrintable(s.error()));
        QVERIFY2(s.error().contains(u"未送信成績.dat"_s), qPrintable(s.error()));
    }

    void onlyRunsAreMerged_data()
    {
        QTest::addColumn<QByteArray>("spool");
        QTest::addColumn<QByteArray>("runs");
        QTest::addColumn<QByteArray>("rest");
        QRandomGenerator random(4400);
        // Random bytes with a fixed seed; the test expects none of them to be taken as a run.
        QByteArray garbage(4400, Qt::Uninitialized);
        for (char& c : garbage)
            c = char(random.bounded(256));
        QByteArray wrongLevel = RunRecord(7);
        // One byte is changed, and the test expects this record to be set aside, not merged.
        wrongLevel[18] = 0;
        QByteArray nextWeek = RunRecord(8);
        const double later = DateSerial(kToday.addDays(7));
        // Overwrites the first 8 bytes with the serial of a date a week ahead; the test expects
        // this record to be set aside.
        std::memcpy(nextWeek.data(), &later, 8);
        const QByteArray torn = RunRecord(9).left(30);
        QTest::newRow("random bytes") << garbage << QByteArray() << garbage;
        QTest::newRow("two runs and a torn tail") << Records(1, 2) + torn << Records(1, 2) << torn;
        QTest::newRow("runs only") << Records(1, 3) << Records(1, 3) << QByteArray();
        QTest::newRow("only a torn record") << torn << QByteArray() << torn;
        QTest::newRow("runs between others")
            << RunRecord(1) + wrongLevel + RunRecord(2) + nextWeek + RunRecord(3) + torn
            << RunRecord(1) + RunRecord(2) + RunRecord(3) << wrongLevel + nextWeek + torn;
    }
    // Runs are moved in order, and everything else is kept aside. Then a second merge and an
    // append show that nothing moves twice and the teacher is not told again.
    void onlyRunsAreMerged()
    {
        QFETCH(QByteArray, spool);
        QFETCH(QByteArray, runs);
        QFETCH(QByteArray, rest);
        const QByteArray before = Records(100, 5, 3);
        WriteFile(MainPath(), before);
        WriteFile(SpoolPath(), spool);

        // Until they move, the statistics and the hub's mark count the runs and nothing else.
        QCOMPARE(SpooledRecordCount(app), int(runs.size() / 44));
        QVERIFY(LoadScoreRecords(app).ok());
        QCOMPARE(app.scores.recordCount, int((before.size() + runs.size()) / 44));

        const auto merged = MergeSpooledRecords(app);
        QVERIFY2(merged.ok(), qPrintable(merged.error()));
        QCOMPARE(merged.value(), int(runs.size() / 44));
        QCOMPARE(ReadFile(MainPath()).toHex(), (before + runs).toHex());
        QCOMPARE(ReadFile(SpoolPath()), QByteArray());
        // The rest is kept byte for byte under a dated name, and the teacher is told once.
        const QString aside = appDir->path() + u"/未送信成績_20090406_103000.dat"_s;
        QCOMPARE(QFile::exists(aside), !rest.isEmpty());
        QCOMPARE(ReadFile(aside).toHex(), rest.toHex());
        QCOMPARE(shell.messages.size(), rest.isEmpty() ? 0 : 1);
        if (!rest.isEmpty()) {
            QVERIFY2(shell.messages[0].text.contains(u"未送信成績_20090406_103000.dat"_s), qPrintable(shell.messages[0].text));
            QVERIFY2(shell.messages[0].text.contains(u"先生へ"_s), qPrintable(shell.messages[0].text));
        }

        // Nothing more moves, and nothing is said again.
        QCOMPARE(MergeSpooledRecords(app).value(), 0);
        app.pupilId = 44;
        app.currentLevel = 1;
        app.seconds = 80;
        QVERIFY(AppendScoreRecord(app).ok());
        QCOMPARE(ReadFile(MainPath()).toHex(), (before + runs + EncodeScoreRecord(app.scores.workBuffer)).toHex());
        QCOMPARE(shell.messages.size(), rest.isEmpty() ? 0 : 1);
    }

    void mergeKilledAtEachStep_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("step");
        // Eight rows: each pause step, for a merge child and for an append child that merges
        // first.
        for (const QString& role : {u"merge"_s, u"append"_s})
            for (const QString& step : {u"merge locked"_s, u"merge written"_s, u"merge synced"_s, u"spool emptied"_s})
                QTest::addRow("%s: %s", qPrintable(role), qPrintable(step)) << role << step;
    }
    void mergeKilledAtEachStep()
    {
        QFETCH(QString, role);
        QFETCH(QString, step);
        // 3000 waiting records make the move long enough for each pause to fall inside it.
        const QByteArray before = Records(0, 2000, 5);
        const QByteArray waiting = Records(10000, 3000);
        WriteFile(MainPath(), before);
        WriteFile(SpoolPath(), waiting);
        QProcess* child = StartChild(role, {{u"KETAWAZA_TEST_PAUSE_AT"_s, step}});
        QByteArray said;
        // The child prints "paused at <step>" when it reaches the step; output is gathered because
        // it may arrive in pieces.
        QTRY_VERIFY_WITH_TIMEOUT((said += child->readAllStandardOutput()).contains("paused at " + step.toUtf8()), 30000);
        child->kill();
        QVERIFY(child->waitForFinished());

        // The next append on this PC finishes the move.
        app.pupilId = 43;
        app.currentLevel = 1;
        app.seconds = 78;
        clock.now = QDateTime(kToday, QTime(23, 30));
        QVERIFY(AppendScoreRecord(app).ok());
        ExpectEachOnce(before, waiting, EncodeScoreRecord(app.scores.workBuffer));
    }

    void mergeKilledAtRandomMoments()
    {
        const QByteArray before = Records(0, 20000, 5);
        const QByteArray waiting = Records(30000, 500);
        // Each round starts from the same file and full spool. A kill time of 0 runs the merge to
        // the end.
        auto run = [&](int killAfterUs) {
            WriteFile(MainPath(), before);
            WriteFile(SpoolPath(), waiting);
            QList<QPair<QString, QString>> vars;
            if (killAfterUs > 0)
                vars.append({u"KETAWAZA_SPOOL_KILL_AFTER_US"_s, QString::number(killAfterUs)});
            return StartChild(u"merge"_s, vars);
        };
        // The probe is the full merge without a kill; its reported time, at least 1000 µs, spreads
        // the kills that follow.
        QProcess* probe = run(0);
        QVERIFY(probe->waitForFinished(60000));
        const QByteArray out = probe->readAllStandardOutput();
        const qsizetype at = out.indexOf("done ");
        QVERIFY(at >= 0);
        const int span = std::max(1000, int(out.mid(at + 5).trimmed().toLongLong()));

        QRandomGenerator random(1012);
        int untouched = 0, partly = 0, done = 0;
        for (int round = 0; round < 30; ++round) {
            // Always at least 1, because 0 would turn off the kill.
            QProcess* child = run(1 + int(random.bounded(span)));
            QVERIFY(child->waitForFinished(60000));
            const qint64 size = ReadFile(MainPath()).size();
            const int left = SpooledRecordCount(app);
            // A file of the old size means the kill came before anything was written. Records left
            // waiting mean the move stopped partway; otherwise it was complete.
            if (size == before.size())
                ++untouched;
            else if (left > 0)
                ++partly;
            else
                ++done;
            // Every case must be finished by one more merge, with each waiting record there
            // exactly once.
            QVERIFY(MergeSpooledRecords(app).ok());
            ExpectEachOnce(before, waiting, {});
            children.StopAll();
        }
        qInfo("moving %d waiting records into %d takes about %d us; kills: %d before the file changed, "
              "%d with records written and the spool still full, %d after the move",
              int(waiting.size() / 44), int(before.size() / 44), span, untouched, partly, done);
    }
};

int main(int argc, char** argv)
{
    // The test starts itself again with this variable set; such a process runs one child role and
    // no tests.
    if (qEnvironmentVariableIsSet("KETAWAZA_SPOOL_CHILD"))
        return RunChild();
    QCoreApplication application(argc, argv);
    TestScoreSpool test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_score_spool.moc"
