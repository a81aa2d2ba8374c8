#pragma once
// The score file tests' shared ground: records packed by hand, independently of the encoder under
// test, and a fresh data folder with a fake clock and shell for each test.
#include "results/store/score_file.h"
#include "startup/app_state.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>
#include <memory>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

static_assert(std::endian::native == std::endian::little, "the fixtures below pack by memcpy");

// Pupil 12, level 1, 63 s on 2009-04-06 at 10:30, school code "01234", as the file holds it.
inline const QByteArray kHandRecord = QByteArray::fromHex(
    "00000000a07ce340"    // playDate 39909.0
    "000000000000dc3f"    // playClock 0.4375
    "0c00" "0100"         // pupil 12, level 1
    "3f000000"            // 63 seconds
    "3031323334"          // "01234"
    "2020202020"          // spare: five blanks
    "3020202020"          // points: "0" and four blanks
    "0000000000");        // reserved

template <class T>
void PutRaw(QByteArray& bytes, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
}

// One record packed field by field, independently of the encoder under test.
inline QByteArray Rec(int pupil, int level, int seconds, double date = 45000.0, double clock = 0.5)
{
    QByteArray b;
    PutRaw<double>(b, date);
    PutRaw<double>(b, clock);
    PutRaw<qint16>(b, static_cast<qint16>(pupil));
    PutRaw<qint16>(b, static_cast<qint16>(level));
    PutRaw<qint32>(b, seconds);
    b += "01234     0    ";
    b += QByteArray(5, '\0');
    return b;
}

// Sets or clears the append-only mark of a folder: files in it can be written, but not removed or
// renamed, even by root. False where the file system or the rights do not allow it.
inline bool SetAppendOnly(const QString& folder, bool on)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_APPEND_FL) : (flags & ~FS_APPEND_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

inline int Best(const AppState& app, int pupil, int level) { return BestSeconds(app.scores, pupil, level); }

// Pupils and levels whose best time is not "none", over the whole table.
inline qint64 PairsWithBestTime(const AppState& app)
{
    qint64 n = 0;
    for (int level = 0; level < kMaxLevels; ++level)
        for (int pupil = 0; pupil < kMaxPupils; ++pupil)
            n += Best(app, pupil, level) != 99999;
    return n;
}

inline QByteArray Concat(std::initializer_list<QByteArray> parts)
{
    QByteArray all;
    for (const auto& p : parts)
        all += p;
    return all;
}

struct ScoreFileFixture {
    std::unique_ptr<QTemporaryDir> dir;
    FakeClock clock;
    RecordingShell shell;
    AppState app;

    QString MainPath() const { return dir->path() + u"/成績累積データ.dat"_s; }
    QString TempPath() const { return dir->path() + u"/成績累積データtemp.dat"_s; }
    void WriteMain(const QByteArray& bytes) const { WriteFile(MainPath(), bytes); }
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
    QByteArray MainBytes() const { return ReadFile(MainPath()); }

    // Everything a test starts from but the folder itself, made fresh by each init().
    void SetUp()
    {
        app = AppState{};
        app.clock = &clock;
        shell = RecordingShell();
        app.shell = &shell;
        app.paths.dataFolder = dir->path() + u"/"_s;
        app.schoolCode = u"01234"_s;
        clock.now = QDateTime(QDate(2009, 4, 6), QTime(10, 30, 0));
    }
};
