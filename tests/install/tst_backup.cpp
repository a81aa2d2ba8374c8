// The backup: a whole copy of the data, compared byte for byte, and a snapshot of the score file
// taken while other processes append to it (the test program runs itself again as those processes).
#include "install_tree_fixture.h"
#include "support/child_processes.h"

#include "install/backup_command.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRecord = 44;

// A record of the children: 44 equal bytes, never 0, so a record cut in two is seen at once.
QByteArray Pattern(int child, int n) { return QByteArray(kRecord, char(1 + (child * 50 + n % 50) % 250)); }

// The child: appends records under the lock, each written in two halves with a pause between, until
// the stop file appears.
int RunChild()
{
    const QString file = qEnvironmentVariable("KETAWAZA_BACKUP_FILE");
    const QString stop = qEnvironmentVariable("KETAWAZA_BACKUP_STOP");
    const int child = qEnvironmentVariableIntValue("KETAWAZA_BACKUP_CHILD");
    for (int n = 0; !QFile::exists(stop); ++n) {
        LockedFile locked;
        if (locked.Open(file, true) != 0)
            return 3;
        const qint64 end = FileLength(locked.fd());
        const QByteArray record = Pattern(child, n);
        if (WriteAt(locked.fd(), record.constData(), kRecord / 2, end) != 0)
            return 4;
        ::usleep(1500);
        if (WriteAt(locked.fd(), record.constData() + kRecord / 2, kRecord / 2, end + kRecord / 2) != 0)
            return 5;
        locked.Close();
        ::usleep(500);
    }
    return 0;
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Relative path and bytes of every file under a folder.
QMap<QString, QByteArray> Files(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), FileBytes(path));
    }
    return files;
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    // Every data file, in the tree's own layout, byte for byte.
    void copiesTheData()
    {
        InstallTreeFixture tree;
        QVERIFY(tree.BuildAll());
        QVERIFY(WriteScoreRecords(tree.scoreFile(), {InstallTreeFixture::Run(11, 1, 80), InstallTreeFixture::Run(12, 2, 99)}).ok());
        QVERIFY(WriteCp932(tree.dataFolder() + u"ミス記録.csv"_s, u"#2026-12-12#,\"16:04:31\",12,\"高橋 さくら\",1\n"_s));
        QVERIFY(WriteCp932(tree.dataFolder() + u"ギブ12.csv"_s, u"#2026-12-12#\n"_s));
        QVERIFY(WriteCp932(tree.dataRoot() + u"新名簿_20261201_080000.txt"_s, InstallTreeFixture::RosterText()));
        QTemporaryDir target;
        QVERIFY(target.isValid());
        const QDateTime now(QDate(2026, 12, 13), QTime(18, 5, 9));
        const auto done = BackupInstallation(tree.programFolder(), target.path(), now);
        QVERIFY2(done.ok(), qPrintable(done.error()));
        QCOMPARE(done->folder, target.path() + u"/ケタワザ_20261213_180509"_s);
        QCOMPARE(done->scoreRecords, 2);

        QMap<QString, QByteArray> expected;
        const QMap<QString, QByteArray> data = Files(tree.dataRoot());
        for (auto it = data.cbegin(); it != data.cend(); ++it)
            expected.insert(u"data/"_s + it.key(), it.value());
        expected.insert(u"パスデータ.txt"_s, FileBytes(tree.pathFile()));
        QCOMPARE(Files(done->folder), expected);
        QCOMPARE(done->files, expected.size());

        // A second backup in the same second goes beside it.
        const auto second = BackupInstallation(tree.programFolder(), target.path(), now);
        QVERIFY2(second.ok(), qPrintable(second.error()));
        QCOMPARE(second->folder, target.path() + u"/ケタワザ_20261213_180509_2"_s);
    }

    // Other processes append, each record written in two halves under the lock: every copy holds
    // whole records only, and is what the file held at one moment (the start of the file as it is
    // at the end).
    void snapshotWhileOthersAppend()
    {
        InstallTreeFixture tree;
        QVERIFY(tree.BuildAll());
        QVERIFY(WriteScoreRecords(tree.scoreFile(), {}).ok());
        const QString stop = tree.root() + u"/stop"_s;
        ChildProcesses children;
        for (int child = 0; child < 2; ++child)
            children.Start({{u"KETAWAZA_BACKUP_FILE"_s, tree.scoreFile()},
                            {u"KETAWAZA_BACKUP_STOP"_s, stop},
                            {u"KETAWAZA_BACKUP_CHILD"_s, QString::number(child)}});
        QTemporaryDir target;
        QVERIFY(target.isValid());
        QTRY_VERIFY(QFileInfo(tree.scoreFile()).size() >= 10 * kRecord);

        QList<QByteArray> copies;
        for (int i = 0; i < 12; ++i) {
            const auto done = BackupInstallation(tree.programFolder(), target.path(), QDateTime::currentDateTime());
            QVERIFY2(done.ok(), qPrintable(done.error()));
            copies << FileBytes(done->folder + u"/data/ケタワザ/成績累積データ.dat"_s);
            QThread::msleep(15);
        }
        // Appends go on after the last copy, so the copies were taken while the file was changing.
        const qint64 last = copies.last().size();
        QTRY_VERIFY(QFileInfo(tree.scoreFile()).size() >= last + 10 * kRecord);
        QVERIFY(WriteBytes(stop, "1"));
        QTest::qWait(100);
        children.StopAll();

        const QByteArray final = FileBytes(tree.scoreFile());
        qint64 previous = 0;
        for (const QByteArray& copy : copies) {
            QCOMPARE(copy.size() % kRecord, 0);
            for (qsizetype r = 0; r < copy.size(); r += kRecord) {
                const QByteArray record = copy.mid(r, kRecord);
                QVERIFY2(record[0] != '\0' && record == QByteArray(kRecord, record[0]), qPrintable(u"record %1"_s.arg(r / kRecord + 1)));
            }
            QVERIFY(final.startsWith(copy));
            QVERIFY(copy.size() >= previous);
            previous = copy.size();
        }
    }

    // Another PC that keeps the lock makes the backup give up after the wait, leaving nothing.
    void lockHeldTooLong()
    {
        InstallTreeFixture tree;
        QVERIFY(tree.BuildAll());
        QVERIFY(WriteScoreRecords(tree.scoreFile(), {InstallTreeFixture::Run(11, 1, 80)}).ok());
        LockedFile other;
        QCOMPARE(other.Open(tree.scoreFile(), false), 0);
        QTemporaryDir target;
        QVERIFY(target.isValid());
        const auto done = BackupInstallation(tree.programFolder(), target.path(), QDateTime::currentDateTime(), 300);
        QVERIFY(!done.ok());
        QVERIFY2(done.error().contains(u"ほかのパソコンが使っています"_s), qPrintable(done.error()));
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void noInstallation()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto done = BackupInstallation(dir.path() + u"/ケタワザ"_s, dir.path() + u"/bk"_s, QDateTime::currentDateTime());
        QVERIFY(!done.ok());
        QVERIFY2(done.error().contains(u"パスデータ.txt"_s), qPrintable(done.error()));
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("KETAWAZA_BACKUP_CHILD"))
        return RunChild();
    QCoreApplication application(argc, argv);
    TestBackup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backup.moc"
