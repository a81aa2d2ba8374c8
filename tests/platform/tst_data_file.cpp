// The file door every data file goes through, on real files: what it refuses (without ever
// waiting), what a read at the end gives, and that a failed write comes back as its error.
#include "platform/data_file.h"
#include "platform/system_error_text.h"
#include "../teacher/file_size_limit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestDataFile : public QObject {
    Q_OBJECT
private slots:
    // A fresh folder for every case, so that no pipe of one case is met by the next.
    void init()
    {
        holder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(holder_->isValid());
    }

    // Anything but a regular file is refused at once; a named pipe with nobody at its other end
    // would otherwise hold the program in the open (for reading) or fail oddly (for writing).
    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("expected");
        const int read = int(OpenFlag::Read);
        const int write = int(OpenFlag::Write | OpenFlag::Create);
        const int readWrite = int(OpenFlag::ReadWrite | OpenFlag::Create);
        QTest::newRow("pipe, read") << "fifo" << read << kNotRegularFile;
        QTest::newRow("pipe, write") << "fifo" << write << kNotRegularFile;
        QTest::newRow("pipe, read and write") << "fifo" << readWrite << kNotRegularFile;
        QTest::newRow("folder, read") << "folder" << read << kNotRegularFile;
        QTest::newRow("folder, write") << "folder" << write << kNotRegularFile;
        QTest::newRow("missing, read") << "missing" << read << ENOENT;
        QTest::newRow("missing folder, create") << "missing folder" << write << ENOENT;
        QTest::newRow("file, create exclusive")
            << "file" << int(OpenFlag::Write | OpenFlag::Create | OpenFlag::Exclusive) << EEXIST;
    }
    void refusesWhatIsNotAFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, flags);
        QFETCH(int, expected);
        QString path = dir().filePath(QStringLiteral("target"));
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == u"folder")
            QVERIFY(QDir(dir().path()).mkdir(QStringLiteral("target")));
        else if (kind == u"file")
            WriteFile(path, "x");
        else if (kind == u"missing folder")
            path = dir().filePath(QStringLiteral("nowhere/target"));

        auto opening = std::async(std::launch::async, [&] {
            return OpenDataFile(path, OpenFlags::fromInt(flags));
        });
        if (opening.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            // Give the stuck open its writer so that the test can end, then say what happened.
            const int unblock = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
            opening.wait();
            if (unblock >= 0)
                ::close(unblock);
            QFAIL("the open waited for the other end of a pipe");
        }
        const int fd = opening.get();
        if (fd >= 0)
            CloseFile(fd);
        QCOMPARE(fd, -expected);
        if (kind == u"fifo" || kind == u"folder")
            QCOMPARE(RegularFileLength(path), qint64(-kNotRegularFile));
        QVERIFY(!OsErrorText(expected).isEmpty());
    }

    // A read stops short only at the end of the file, and says how much it got.
    void readsShortOnlyAtTheEnd_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("inside") << qint64(2) << qint64(3) << QByteArray("234");
        QTest::newRow("up to the end") << qint64(6) << qint64(4) << QByteArray("6789");
        QTest::newRow("past the end") << qint64(7) << qint64(10) << QByteArray("789");
        QTest::newRow("at the end") << qint64(10) << qint64(5) << QByteArray();
        QTest::newRow("beyond the end") << qint64(50) << qint64(5) << QByteArray();
    }
    void readsShortOnlyAtTheEnd()
    {
        QFETCH(qint64, offset);
        QFETCH(qint64, size);
        QFETCH(QByteArray, expected);
        const QString path = dir().filePath(QStringLiteral("digits"));
        WriteFile(path, "0123456789");
        const int fd = OpenDataFile(path, OpenFlag::Read);
        QVERIFY(fd >= 0);
        QByteArray buffer(size, '\0');
        const qint64 got = ReadAt(fd, buffer.data(), size, offset);
        CloseFile(fd);
        QCOMPARE(got, qint64(expected.size()));
        QCOMPARE(buffer.left(got), expected);
    }

    // A write that cannot be done comes back as its error, not as success or a silent short write.
    void surfacesWriteErrors_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("expected");
        QTest::newRow("past the file-size limit") << "limit" << EFBIG;
        QTest::newRow("appending past the limit") << "limit, appending" << EFBIG;
        QTest::newRow("opened for reading") << "read-only" << EBADF;
        QTest::newRow("full device") << "full" << ENOSPC;
    }
    void surfacesWriteErrors()
    {
        QFETCH(QString, how);
        QFETCH(int, expected);
        const QString path = dir().filePath(QStringLiteral("data"));
        WriteFile(path, "0123456789");
        const QByteArray bytes(100, 'w');
        int err = 0;
        if (how == u"full") {
            // A device is never opened through the door; the raw descriptor shows what a full disk
            // makes of a write.
            const int fd = ::open("/dev/full", O_WRONLY);
            if (fd < 0)
                QSKIP("no /dev/full here");
            err = WriteAt(fd, bytes.constData(), bytes.size(), 0);
            ::close(fd);
        } else if (how == u"read-only") {
            const int fd = OpenDataFile(path, OpenFlag::Read);
            QVERIFY(fd >= 0);
            err = WriteAt(fd, bytes.constData(), bytes.size(), 0);
            CloseFile(fd);
        } else {
            const bool appending = how.contains(u"appending");
            const int fd = OpenDataFile(path, appending ? OpenFlag::Write | OpenFlag::Append : OpenFlags(OpenFlag::Write));
            QVERIFY(fd >= 0);
            {
                IgnoreFileSizeLimitSignal();
                FileSizeLimit limit(10);
                err = appending ? WriteAppending(fd, bytes.constData(), bytes.size())
                                : WriteAt(fd, bytes.constData(), bytes.size(), 10);
            }
            CloseFile(fd);
        }
        QCOMPARE(err, expected);
        if (how != u"full")
            QCOMPARE(ReadFile(path), QByteArray("0123456789"));
    }

    // The steps a crash-safe change is made of: write at an offset, put on disk, cut back, rename
    // over, remove; and the length and identity a reader compares between two looks.
    void changesInPlace()
    {
        const QString path = dir().filePath(QStringLiteral("data"));
        const int fd = OpenDataFile(path, OpenFlag::ReadWrite | OpenFlag::Create);
        QVERIFY(fd >= 0);
        QCOMPARE(FileLength(fd), qint64(0));
        QCOMPARE(WriteAt(fd, "abcdef", 6, 0), 0);
        QCOMPARE(WriteAt(fd, "XY", 2, 2), 0);
        QCOMPARE(SyncFile(fd), 0);
        QCOMPARE(ReadFile(path), QByteArray("abXYef"));
        QCOMPARE(TruncateFile(fd, 3), 0);
        QCOMPARE(FileLength(fd), qint64(3));
        QCOMPARE(RegularFileLength(path), qint64(3));
        qint64 length = -1;
        quint64 identity = 0;
        QCOMPARE(FileLengthAndIdentity(fd, length, identity), 0);
        QCOMPARE(length, qint64(3));
        CloseFile(fd);

        const int again = OpenDataFile(path, OpenFlag::Read);
        quint64 sameIdentity = 0;
        QCOMPARE(FileLengthAndIdentity(again, length, sameIdentity), 0);
        CloseFile(again);
        QCOMPARE(sameIdentity, identity);

        const QString other = dir().filePath(QStringLiteral("other"));
        WriteFile(other, "new");
        QCOMPARE(RenameFile(other, path), 0);
        QVERIFY(!PathExists(other));
        QCOMPARE(ReadFile(path), QByteArray("new"));
        const int replaced = OpenDataFile(path, OpenFlag::Read);
        quint64 newIdentity = 0;
        QCOMPARE(FileLengthAndIdentity(replaced, length, newIdentity), 0);
        CloseFile(replaced);
        QVERIFY(newIdentity != identity);
        QCOMPARE(SyncFolder(dir().path()), 0);

        QCOMPARE(RenameFile(other, path), ENOENT);
        QCOMPARE(RemoveFile(path), 0);
        QVERIFY(!PathExists(path));
        QCOMPARE(RemoveFile(path), 0);  // nothing to remove is no failure
        QCOMPARE(RegularFileLength(path), qint64(-ENOENT));
    }

    void appendsAtTheEnd()
    {
        const QString path = dir().filePath(QStringLiteral("log"));
        WriteFile(path, "one\n");
        const int fd = OpenDataFile(path, OpenFlag::Write | OpenFlag::Create | OpenFlag::Append);
        QVERIFY(fd >= 0);
        QCOMPARE(WriteAppending(fd, "two\n", 4), 0);
        CloseFile(fd);
        QCOMPARE(ReadFile(path), QByteArray("one\ntwo\n"));
    }

    void tellsWhyAFolderCannotBeWritten()
    {
        QCOMPARE(FolderAccessError(dir().path()), 0);
        QCOMPARE(FolderWriteError(dir().path()), 0);
        const QString file = dir().filePath(QStringLiteral("plain"));
        WriteFile(file, "x");
        QCOMPARE(FolderAccessError(file), ENOTDIR);
        QCOMPARE(FolderWriteError(dir().filePath(QStringLiteral("gone"))), ENOENT);
        QCOMPARE(FileWriteError(dir().filePath(QStringLiteral("gone"))), 0);
        QCOMPARE(FileWriteError(file), 0);
        if (::geteuid() == 0)
            return;  // permissions do not stop root
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
        QCOMPARE(FileWriteError(file), EACCES);
        const QString locked = dir().filePath(QStringLiteral("locked"));
        QVERIFY(QDir(dir().path()).mkdir(QStringLiteral("locked")));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QCOMPARE(FolderAccessError(locked), 0);
        QCOMPARE(FolderWriteError(locked), EACCES);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    std::unique_ptr<QTemporaryDir> holder_;
    QTemporaryDir& dir() { return *holder_; }
};

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_data_file.moc"
