// The score file when the disk gives way: a file-size limit (RLIMIT_FSIZE, real writes cut short),
// a small full file system where one can be mounted, and a step made to fail where nothing else
// can reach it. Nothing stored may be lost, and nothing half written may stay. Where a failure
// could end or hang the process, the work runs in a child: the test program runs itself again.
#include "common/date_serial.h"
#include "platform/data_file.h"
#include "results/store/score_file.h"
#include "results/store/score_record_change.h"
#include "results/store/score_spool.h"
#include "startup/app_state.h"
#include "support/child_processes.h"
#include "support/fakes.h"
#include "teacher/change_audit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QDate kToday(2009, 4, 6);

void Configure(AppState& app, FakeClock& clock, const QString& dataFolder, const QString& appFolder)
{
    clock.now = QDateTime(kToday, QTime(10, 30));
    app.clock = &clock;
    app.schoolCode = u"01234"_s;
    app.paths.dataFolder = dataFolder + u"/"_s;
    app.paths.appFolder = appFolder + u"/"_s;
}

QByteArray RunRecord(int i)
{
    ScoreRecord r;
    r.playDate = DateSerial(kToday);
    r.playClock = ClockSerial(30000 + i);
    r.pupilNumber = static_cast<qint16>(100 + i % 900);
    r.level = static_cast<qint16>(1 + i % 100);
    r.seconds = 40 + i;
    r.schoolCode = "01234";
    return EncodeScoreRecord(r);
}

QByteArray Records(int first, int count)
{
    QByteArray bytes;
    for (int i = first; i < first + count; ++i)
        bytes += RunRecord(i);
    return bytes;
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

// A file-size limit for as long as it lives.
class SizeLimit {
public:
    explicit SizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        small.rlim_cur = static_cast<rlim_t>(bytes);
        ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~SizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    bool ok_ = false;
};

// The child side: KETAWAZA_FAILURE_CHILD names the role.
int RunChild()
{
    FakeClock clock;
    AppState app;
    Configure(app, clock, qEnvironmentVariable("KETAWAZA_FAILURE_DATA"), qEnvironmentVariable("KETAWAZA_FAILURE_APP"));
    const QString role = qEnvironmentVariable("KETAWAZA_FAILURE_CHILD");
    if (role == u"limited append"_s) {
        // From the signal's own action (an ignored signal would be inherited from the test), then
        // as the program starts, or left so for comparison.
        std::signal(SIGXFSZ, SIG_DFL);
        if (qEnvironmentVariableIntValue("KETAWAZA_FAILURE_AS_PROGRAM") == 1)
            IgnoreFileSizeLimitSignal();
        SizeLimit limit(qEnvironmentVariableIntValue("KETAWAZA_FAILURE_LIMIT"));
        app.pupilId = 42;
        app.currentLevel = 1;
        app.seconds = 77;
        bool spooled = false;
        const Status s = AppendOrSpoolScoreRecord(app, spooled);
        std::printf("%s\n", !s.ok() ? "failed" : spooled ? "spooled" : "appended");
        return 0;
    }
    if (role == u"change"_s) {
        const int n = qEnvironmentVariableIntValue("KETAWAZA_FAILURE_N");
        const auto seen = ReadScoreRecordBytes(app, n);
        if (!seen.ok())
            return 3;
        AuditEntry entry{clock.Now(), ThisHostName(), AuditAction::Delete, n, DecodeScoreRecord(seen.value().constData()), {}};
        RecordChange change;
        if (qEnvironmentVariable("KETAWAZA_FAILURE_ACTION") == u"rewrite"_s) {
            entry.action = AuditAction::Rewrite;
            entry.after = entry.before;
            entry.after.seconds = 12345;
            change = RewriteScoreRecordIfUnchanged(app, n, seen.value(), entry.after, [&] { return AppendAuditLine(app, entry); });
        } else {
            change = DeleteScoreRecordIfUnchanged(app, n, seen.value(), [&] { return AppendAuditLine(app, entry); });
        }
        std::printf("%s\n%s\n", change.done() ? "done" : "not done", qPrintable(change.message));
        return 0;
    }
    if (role == u"append"_s) {
        app.pupilId = 43;
        app.currentLevel = 2;
        app.seconds = 78;
        return AppendScoreRecord(app).ok() ? 0 : 2;
    }
    return 4;
}

} // namespace

class TestScoreFileFailures : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dataDir;
    std::unique_ptr<QTemporaryDir> appDir;
    FakeClock clock;
    RecordingShell shell;
    AppState app;
    ChildProcesses children;
    QString mounted;

    QString MainPath() const { return dataDir->path() + u"/成績累積データ.dat"_s; }
    QString TempPath() const { return dataDir->path() + u"/成績累積データtemp.dat"_s; }
    QString SpoolPath() const { return appDir->path() + u"/未送信成績.dat"_s; }
    QStringList DataFiles() const { return QDir(dataDir->path()).entryList(QDir::Files | QDir::System); }

    QProcess* StartChild(const QString& role, QList<QPair<QString, QString>> vars = {})
    {
        vars.append({{u"KETAWAZA_FAILURE_CHILD"_s, role}, {u"KETAWAZA_FAILURE_DATA"_s, dataDir->path()},
                     {u"KETAWAZA_FAILURE_APP"_s, appDir->path()}});
        return children.Start(vars);
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // As the program does at its start: a write past a size limit fails instead of ending us.
        IgnoreFileSizeLimitSignal();
    }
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
    void cleanup()
    {
        children.StopAll();
        qunsetenv("KETAWAZA_TEST_FAIL_AT");
        if (!mounted.isEmpty())
            ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
        mounted.clear();
        for (const QString& path : SpoolFilePaths(app))
            if (!path.startsWith(appDir->path()))
                QDir(QFileInfo(path).absolutePath()).removeRecursively();
    }

    void appendUnderAFileSizeLimit_data()
    {
        QTest::addColumn<bool>("asProgram");
        QTest::newRow("as the program starts") << true;
        QTest::newRow("the signal's own action") << false;
    }
    void appendUnderAFileSizeLimit()
    {
        // The score file is already past the limit; the spool is not.
        QFETCH(bool, asProgram);
        const QByteArray before = Records(1, 10);
        WriteFile(MainPath(), before);
        QProcess* child = StartChild(u"limited append"_s, {{u"KETAWAZA_FAILURE_AS_PROGRAM"_s, asProgram ? u"1"_s : u"0"_s},
                                                           {u"KETAWAZA_FAILURE_LIMIT"_s, QString::number(before.size())}});
        QVERIFY(child->waitForFinished(30000));
        QCOMPARE(ReadFile(MainPath()).toHex(), before.toHex());
        if (asProgram) {
            QCOMPARE(child->exitStatus(), QProcess::NormalExit);
            QCOMPARE(child->readAllStandardOutput().trimmed(), QByteArray("spooled"));
            const QByteArray kept = ReadFile(SpoolPath());
            QCOMPARE(kept.size(), 44);
            QCOMPARE(DecodeScoreRecord(kept.constData()).pupilNumber, qint16(42));
            QCOMPARE(MergeSpooledRecords(app).value(), 1);
            QCOMPARE(ReadFile(MainPath()), before + kept);
        } else {
            // What the program must not meet: the run is gone with the process.
            QCOMPARE(child->exitStatus(), QProcess::CrashExit);
            QCOMPARE(ReadFile(SpoolPath()).size(), 0);
        }
    }

    void deleteWhoseCopyCannotBeWritten()
    {
        const QByteArray before = Records(1, 100);
        WriteFile(MainPath(), before);
        Status s;
        {
            SizeLimit limit(2000);
            QVERIFY(limit.ok());
            s = DeleteScoreRecord(app, 5);
        }
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(u"レコードは消去していません"_s), qPrintable(s.error()));
        QVERIFY2(s.error().contains(u"ファイルが大きすぎます"_s), qPrintable(s.error()));
        QCOMPARE(ReadFile(MainPath()).toHex(), before.toHex());
        QCOMPARE(DataFiles(), QStringList{u"成績累積データ.dat"_s});
    }

    void deleteWhoseShiftFailsPartWay()
    {
        // More records than one step of the shift moves, so the failure comes with some moved.
        const QByteArray before = Records(1, 3000);
        WriteFile(MainPath(), before);
        qputenv("KETAWAZA_TEST_FAIL_AT", "shifting");
        const Status s = DeleteScoreRecord(app, 2);
        qunsetenv("KETAWAZA_TEST_FAIL_AT");
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(u"レコードは消去していません"_s), qPrintable(s.error()));
        QCOMPARE(ReadFile(MainPath()).toHex(), before.toHex());
        QCOMPARE(DataFiles(), QStringList{u"成績累積データ.dat"_s});
        QVERIFY(DeleteScoreRecord(app, 2).ok());
        QCOMPARE(ReadFile(MainPath()), before.left(44) + before.mid(88));
    }

    void restoreThatFailsPartWay()
    {
        // A delete was cut after the file was shortened; the next operation puts the copy back, but
        // the disk takes only part of it.
        const QByteArray copy = Records(1, 200);
        const QByteArray shortened = copy.left(10 * 44) + copy.mid(11 * 44);
        WriteFile(MainPath(), shortened);
        WriteFile(TempPath(), copy);
        Status s;
        {
            SizeLimit limit(4000);
            s = LoadScoreRecords(app);
        }
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(u"控え"_s) && s.error().contains(u"残してあります"_s), qPrintable(s.error()));
        QCOMPARE(ReadFile(TempPath()), copy);
        // The file now holds the start of the copy and the rest of the shortened file: the later
        // operation still knows it as its own and finishes the restore.
        QCOMPARE(ReadFile(MainPath()).left(4000), copy.left(4000));
        QVERIFY(LoadScoreRecords(app).ok());
        QCOMPARE(app.scores.recordCount, 200);
        QCOMPARE(ReadFile(MainPath()).toHex(), copy.toHex());
        QCOMPARE(DataFiles(), QStringList{u"成績累積データ.dat"_s});
        QCOMPARE(shell.messages.size(), 0);
    }

    void mergeWhoseWriteFails()
    {
        const QByteArray before = Records(1, 10);
        const QByteArray waiting = Records(100, 20);
        WriteFile(MainPath(), before);
        WriteFile(SpoolPath(), waiting);
        Result<int> merged = 0;
        {
            SizeLimit limit(before.size() + 100);
            merged = MergeSpooledRecords(app);
        }
        QVERIFY(!merged.ok());
        QCOMPARE(ReadFile(MainPath()).toHex(), before.toHex());
        QCOMPARE(ReadFile(SpoolPath()), waiting);
        QCOMPARE(MergeSpooledRecords(app).value(), 20);
        QCOMPARE(ReadFile(MainPath()), before + waiting);
    }

    void spoolWriteCutShort()
    {
        // The data folder is away and the program folder's spool can take only part of a record:
        // it is cut back to the records it held, and the run goes to the user's own folder.
        app.paths.dataFolder = dataDir->path() + u"/留守/"_s;
        const QByteArray held = RunRecord(1);
        WriteFile(SpoolPath(), held);
        app.pupilId = 5;
        app.currentLevel = 1;
        app.seconds = 61;
        bool spooled = false;
        Status s;
        {
            SizeLimit limit(44 + 20);
            s = AppendOrSpoolScoreRecord(app, spooled);
        }
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QVERIFY(spooled);
        QCOMPARE(ReadFile(SpoolPath()), held);
        QCOMPARE(ReadFile(SpoolFilePaths(app).at(1)), EncodeScoreRecord(app.scores.workBuffer));
        QCOMPARE(SpooledRecordCount(app), 2);
    }

    void appendOnAFullDiskSpools()
    {
        // A real full file system: a small tmpfs, where the rights allow one to be mounted.
        const QString mountPoint = dataDir->path() + u"/full"_s;
        QVERIFY(QDir().mkpath(mountPoint));
        if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("no small file system can be mounted here");
        mounted = mountPoint;
        app.paths.dataFolder = mountPoint + u"/"_s;
        // 93 records end 4 bytes short of a page: the next record needs a page of its own.
        const QByteArray before = Records(1, 93);
        const QString main = mountPoint + u"/成績累積データ.dat"_s;
        WriteFile(main, before);
        {
            QFile filler(mountPoint + u"/filler"_s);
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray page(4096, 'f');
            while (filler.write(page) == page.size() && filler.flush()) {
            }
        }
        app.pupilId = 6;
        app.currentLevel = 1;
        app.seconds = 62;
        bool spooled = false;
        const Status s = AppendOrSpoolScoreRecord(app, spooled);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QVERIFY(spooled);
        QCOMPARE(ReadFile(main).toHex(), before.toHex());
        const QByteArray kept = ReadFile(SpoolPath());
        QCOMPARE(kept, EncodeScoreRecord(app.scores.workBuffer));

        // Room again: the next start moves it in.
        QVERIFY(QFile::remove(mountPoint + u"/filler"_s));
        QCOMPARE(MergeSpooledRecords(app).value(), 1);
        QCOMPARE(ReadFile(main), before + kept);
    }

    void changeRecordLineCutShort()
    {
        const QByteArray scores = Records(1, 3);
        WriteFile(MainPath(), scores);
        AuditEntry entry{clock.Now(), u"PC1"_s, AuditAction::Delete, 2, DecodeScoreRecord(scores.constData() + 44), {}};
        QVERIFY(AppendAuditLine(app, entry).ok());
        const QString path = AuditFilePath(app);
        const QByteArray before = ReadFile(path);
        QVERIFY(before.endsWith("\r\n"));
        Status s;
        {
            SizeLimit limit(before.size() + 20);
            s = AppendAuditLine(app, entry);
        }
        QVERIFY(!s.ok());
        QVERIFY2(s.error().contains(u"成績変更記録.csv"_s), qPrintable(s.error()));
        QCOMPARE(ReadFile(path), before);
        QVERIFY(AppendAuditLine(app, entry).ok());
        const QByteArray after = ReadFile(path);
        QCOMPARE(after.left(before.size()), before);
        QCOMPARE(after.count("\r\n"), 3);
        QCOMPARE(after.mid(before.size()), before.mid(before.indexOf("\r\n") + 2));
    }

    void changeRecordThatIsAPipe_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("reader");
        for (const QString& action : {u"delete"_s, u"rewrite"_s}) {
            QTest::addRow("%s, nobody reading", qPrintable(action)) << action << false;
            QTest::addRow("%s, a reader waiting", qPrintable(action)) << action << true;
        }
    }
    void changeRecordThatIsAPipe()
    {
        QFETCH(QString, action);
        QFETCH(bool, reader);
        const QByteArray before = Records(1, 5);
        WriteFile(MainPath(), before);
        const QByteArray pipe = QFile::encodeName(AuditFilePath(app));
        QCOMPARE(::mkfifo(pipe.constData(), 0666), 0);
        const int readerFd = reader ? ::open(pipe.constData(), O_RDONLY | O_NONBLOCK) : -1;
        QVERIFY(!reader || readerFd >= 0);

        // The change is made and the warning says the change record was not written.
        QProcess* teacher = StartChild(u"change"_s, {{u"KETAWAZA_FAILURE_N"_s, u"2"_s}, {u"KETAWAZA_FAILURE_ACTION"_s, action}});
        const bool finished = teacher->waitForFinished(10000);
        if (readerFd >= 0)
            ::close(readerFd);
        QVERIFY2(finished, "the change did not come back: it waits on the pipe");
        const QString said = QString::fromLocal8Bit(teacher->readAllStandardOutput());
        QVERIFY2(said.startsWith(u"done\n"_s), qPrintable(said));
        QVERIFY2(said.contains(u"成績変更記録.csv"_s) && said.contains(u"ファイルではありません"_s), qPrintable(said));
        QByteArray expected = before;
        if (action == u"delete"_s)
            expected.remove(44, 44);
        else
            expected.replace(44 + 20, 4, QByteArray::fromHex("39300000"));   // 12345 s
        QCOMPARE(ReadFile(MainPath()).toHex(), expected.toHex());

        // Another PC's run goes in at once.
        QElapsedTimer timer;
        timer.start();
        QProcess* pupil = StartChild(u"append"_s);
        QVERIFY2(pupil->waitForFinished(5000), "another PC's append waits");
        QCOMPARE(pupil->exitCode(), 0);
        QCOMPARE(ReadFile(MainPath()).size(), expected.size() + 44);
        qInfo("the other PC's append took %lld ms", static_cast<long long>(timer.elapsed()));
        QVERIFY(QFileInfo(AuditFilePath(app)).isFile() == false);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("KETAWAZA_FAILURE_CHILD"))
        return RunChild();
    QCoreApplication application(argc, argv);
    TestScoreFileFailures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_score_file_failures.moc"
