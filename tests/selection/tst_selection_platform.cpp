/*
 * Qt Test cases for the selection screen's platform pieces: the level list built by
 * PrepareLevelList and its local explanation movie URL, the single-instance lock of
 * SingleInstanceGuard, and StartProgramMenu, which runs the launcher in the 起動 folder. The lock
 * cases cover a second guard in the same process, a lock file backdated by hours, a lock file left
 * by an ended process, and a lock held by another process through the flock tool. Each lock case
 * uses its own temporary folder.
 */
#include "selection/program_menu.h"
#include "platform/single_instance.h"
#include "selection/level_list.h"
#include "selection_fixture.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

class TestSelectionPlatform : public QObject {
    Q_OBJECT
private slots:
    void levelList();
    void explanationUrl_data();
    void explanationUrl();
    void secondCopyIsRefused();
    void longRunningCopyKeepsItsLock();
    void crashedCopyDoesNotBlock();
    void copyInAnotherProcessHoldsUntilItEnds();
    void programsInOtherFoldersDoNotClash();
    void missingLauncherNamesThePath();
    void launcherStartsWithArgument();
};

void TestSelectionPlatform::levelList()
{
    SelectionFixture fx;
    fx.app->paths.appFolder = QStringLiteral("/opt/juku/keta/");
    PrepareLevelList(*fx.app);
    QCOMPARE(fx.app->levelCount, 2);
    QCOMPARE(fx.app->finalLevel, 2);
    QCOMPARE(fx.app->levelNames[1], QStringLiteral("レベル１"));
    QCOMPARE(fx.app->levelNames[2], QStringLiteral("レベル２"));
    QCOMPARE(fx.app->levelKind[1], 1);
    QCOMPARE(fx.app->levelKind[2], 1);
    QCOMPARE(fx.app->explanationAvailable[1], 1);
    QCOMPARE(fx.app->explanationAvailable[2], 0);
    // Level 1's URL is the app folder plus ケタワザ.swf, written as a file URL. Level 2 has no movie
    // and an empty URL.
    QCOMPARE(fx.app->explanationUrl[1], QStringLiteral("file:///opt/juku/keta/ケタワザ.swf"));
    QCOMPARE(fx.app->explanationUrl[2], QString());
}

void TestSelectionPlatform::explanationUrl_data()
{
    QTest::addColumn<QString>("appFolder");
    QTest::addColumn<QString>("url");
    QTest::newRow("absolute with slash") << QStringLiteral("/tmp/x/") << QStringLiteral("file:///tmp/x/ケタワザ.swf");
    QTest::newRow("without trailing slash") << QStringLiteral("/tmp/x") << QStringLiteral("file:///tmp/x/ケタワザ.swf");
    QTest::newRow("windows folder") << QStringLiteral("C:\\progs\\drill1\\") << QStringLiteral("file:///C:/progs/drill1/ケタワザ.swf");
}

void TestSelectionPlatform::explanationUrl()
{
    QFETCH(QString, appFolder);
    QFETCH(QString, url);
    QCOMPARE(ExplanationMovieUrl(appFolder), url);
    // Also checks that the URL parses back to a local file, so the non-ASCII file name survives
    // the round trip.
    const QUrl parsed(url);
    QVERIFY(parsed.isLocalFile());
    QVERIFY(parsed.toLocalFile().endsWith(QStringLiteral("/ケタワザ.swf")));
}

void TestSelectionPlatform::secondCopyIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/one.lock");
    SingleInstanceGuard first(path);
    QVERIFY(first.TryAcquire());
    SingleInstanceGuard second(path);
    QVERIFY(!second.TryAcquire());
    QVERIFY(!second.IsHeld());
    // Release hands the lock over at once, so the refused guard can retry on the same path.
    first.Release();
    QVERIFY(second.TryAcquire());
}

void TestSelectionPlatform::longRunningCopyKeepsItsLock()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/old.lock");
    SingleInstanceGuard first(path);
    QVERIFY(first.TryAcquire());
    // A lock taken hours ago by a copy that still runs must still refuse the next one.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Backdates the lock file by six hours; age alone must not make a held lock count as stale.
    QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-6 * 3600), QFileDevice::FileModificationTime));
    f.close();
    SingleInstanceGuard second(path);
    QVERIFY(!second.TryAcquire());
}

void TestSelectionPlatform::crashedCopyDoesNotBlock()
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/crashed.lock");
    // A process that has ended leaves its id in the lock, as a crashed copy would.
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"));
    QVERIFY(gone.waitForStarted());
    // Takes the id while the process still runs, because QProcess reports no id once the process
    // has finished.
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Writes a lock file holding the ended process's id, a name and this host, one per line.
    f.write(QByteArray::number(deadPid) + "\nketawaza\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();

    SingleInstanceGuard next(path);
    // A lock naming an ended process on this host is taken over rather than refused.
    QVERIFY(next.TryAcquire());
    QVERIFY(next.IsHeld());
}

void TestSelectionPlatform::copyInAnotherProcessHoldsUntilItEnds()
{
    // Another process holds the same kind of lock on the file (the system's flock tool stands in
    // for a running copy). While it lives the start is refused; killed, it lets go at once.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/running.lock");
    const QString marker = dir.path() + QStringLiteral("/holding");
    QProcess holder;
    // -o: the command it runs does not keep the lock's file open, so the tool alone holds the lock.
    holder.start(QStringLiteral("flock"), {QStringLiteral("-o"), path, QStringLiteral("sh"), QStringLiteral("-c"),
                                          QStringLiteral("touch \"%1\"; exec sleep 5").arg(marker)});
    // The start fails when the flock command cannot be found, and the case is then skipped instead
    // of failed.
    if (!holder.waitForStarted())
        QSKIP("the flock tool is not installed");
    // The marker appears only after flock has taken the lock and run the shell, so waiting for it
    // rules out racing the holder.
    QTRY_VERIFY(QFile::exists(marker));
    SingleInstanceGuard next(path);
    // Acquire reports that the lock is held elsewhere rather than a bare refusal, and leaves the
    // guard unheld.
    QCOMPARE(next.Acquire(), SingleInstanceGuard::Outcome::HeldElsewhere);
    QVERIFY(!next.IsHeld());
    holder.kill();
    QVERIFY(holder.waitForFinished());
    // A flock lock goes away when its holder's process ends, so the same guard acquires right
    // after the kill.
    QCOMPARE(next.Acquire(), SingleInstanceGuard::Outcome::Acquired);
    QVERIFY(next.IsHeld());
}

void TestSelectionPlatform::programsInOtherFoldersDoNotClash()
{
    // The lock path depends on the program folder, with or without a trailing separator, so drills
    // in different folders get separate locks.
    const QString a = SingleInstanceGuard::LockPathFor(QStringLiteral("/tmp/progs/drill1/"));
    QCOMPARE(SingleInstanceGuard::LockPathFor(QStringLiteral("/tmp/progs/drill1")), a);
    QVERIFY(a != SingleInstanceGuard::LockPathFor(QStringLiteral("/tmp/progs/drill2/")));
}

void TestSelectionPlatform::missingLauncherNamesThePath()
{
    SelectionFixture fx;
    const Status s = StartProgramMenu(fx.app->paths);
    QVERIFY(!s.ok());
    // The launcher path is the fixture folder's 起動 subfolder plus a fixed .exe name, and the error
    // names that path in full.
    QVERIFY2(s.error().contains(fx.dir.path() + QStringLiteral("/起動/プログラムメニューc.exe")), qPrintable(s.error()));
}

void TestSelectionPlatform::launcherStartsWithArgument()
{
    SelectionFixture fx;
    const QString folder = fx.dir.path() + QStringLiteral("/起動");
    QVERIFY(QDir().mkpath(folder));
    const QString marker = fx.dir.path() + QStringLiteral("/started.txt");
    const QString script = folder + QStringLiteral("/プログラムメニューc.exe");
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A shell script saved under the .exe name records its first argument in the marker file.
    f.write("#!/bin/sh\necho \"$1\" > \"" + marker.toUtf8() + "\"\n");
    f.close();
    QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    QVERIFY(StartProgramMenu(fx.app->paths).ok());
    const auto written = [&marker] {
        QFile m(marker);
        return m.open(QIODevice::ReadOnly) ? m.readAll() : QByteArray();
    };
    // Polls because the script may write the marker after StartProgramMenu returns. The launcher
    // must pass 001 as its first argument.
    QTRY_COMPARE(written(), QByteArray("001\n"));
}

QTEST_GUILESS_MAIN(TestSelectionPlatform)
#include "tst_selection_platform.moc"
