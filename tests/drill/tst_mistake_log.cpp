// The mistake log "ミス記録.csv": its lines, damaged files, a lock held elsewhere, and several
// processes appending at once. The test program runs itself again as the child processes.
#include "common/cp932.h"
#include "drill/mistake_log.h"
#include "platform/file_lock.h"
#include "support/child_processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

MistakeRecord Record(int pupil, const QString& name, const QString& typed, MistakeKind kind)
{
    MistakeRecord r;
    r.date = QDate(2026, 12, 12);
    r.time = QTime(10, 4, 31);
    r.pupilNumber = pupil;
    r.pupilName = name;
    r.level = 2;
    r.multiplicand = u"10.2"_s;
    r.multiplier = u"0.58"_s;
    r.typed = typed;
    r.kind = kind;
    return r;
}

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The log's bytes in memory, growing as the test appends to them.
class MemorySource final : public MistakeLogSource {
public:
    QByteArray bytes;
    bool Look(quint64& identity, qint64& length, QString&) override
    {
        identity = 1;
        length = bytes.size();
        return true;
    }
    qint64 ReadAt(qint64 offset, char* buffer, qint64 size, QString&) override
    {
        const qint64 n = std::max<qint64>(0, std::min<qint64>(size, bytes.size() - offset));
        std::memcpy(buffer, bytes.constData() + offset, static_cast<size_t>(n));
        return n;
    }
};

// The child side: appends KETAWAZA_MISTAKE_COUNT records for pupil KETAWAZA_MISTAKE_PUPIL, the
// typed answer counting up, once the go file appears.
int RunChild()
{
    const QString path = qEnvironmentVariable("KETAWAZA_MISTAKE_FILE");
    const QString go = qEnvironmentVariable("KETAWAZA_MISTAKE_GO");
    const int pupil = qEnvironmentVariableIntValue("KETAWAZA_MISTAKE_PUPIL");
    const int count = qEnvironmentVariableIntValue("KETAWAZA_MISTAKE_COUNT");
    while (!QFile::exists(go))
        ::usleep(1000);
    for (int i = 1; i <= count; ++i) {
        // A generous wait: four writers at once must all get their turn.
        const Status s = AppendMistakeRecord(path, Record(pupil, u"髙橋 﨑"_s, QString::number(i), MistakeKind::Digits),
                                             20000);
        if (!s.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(s.error()));
            return 2;
        }
    }
    return 0;
}

// The child side of a full disk: the file may grow by KETAWAZA_MISTAKE_ROOM bytes more, then
// one record is appended. The program ignores SIGXFSZ, so the write fails instead of killing it.
// Exits 0 when the append failed and said so, 1 when it claimed success.
int RunFullDiskChild()
{
    const QString path = qEnvironmentVariable("KETAWAZA_MISTAKE_FILE");
    const qint64 room = qEnvironmentVariableIntValue("KETAWAZA_MISTAKE_ROOM");
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(QFileInfo(path).size() + room), rlim_t(QFileInfo(path).size() + room)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    const Status s = AppendMistakeRecord(path, Record(3, u"髙橋 一郎"_s, u"15.98"_s, MistakeKind::Point));
    if (s.ok())
        return 1;
    std::fprintf(stderr, "%s\n", qPrintable(s.error()));
    return s.error().contains(u"書き込めませんでした"_s) ? 0 : 3;
}

} // namespace

class TestMistakeLog : public QObject {
    Q_OBJECT
private slots:
    void roundTripInCp932()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ミス記録.csv"_s);
        const MistakeRecord first = Record(12, u"髙橋 一郎"_s, u"1,598"_s, MistakeKind::Partial);
        const MistakeRecord second = Record(7, u"山﨑 ｱｲ"_s, u".5"_s, MistakeKind::Point);
        QVERIFY(AppendMistakeRecord(path, first).ok());
        QVERIFY(AppendMistakeRecord(path, second).ok());

        const QByteArray bytes = FileBytes(path);
        // Written in the Windows code page, as the other data files are: 橋 is 8B B4, 一郎 88 EA 98 59.
        const QByteArray firstLine = EncodeCp932(
            u"#2026-12-12#,\"10:04:31\",12,\"髙橋 一郎\",2,\"10.2\",\"0.58\",\"1,598\",\"Partial\"\r\n"_s).value();
        QVERIFY(firstLine.contains("\x8B\xB4 \x88\xEA\x98\x59"));
        QCOMPARE(bytes.left(firstLine.size()), firstLine);
        QCOMPARE(bytes.count("\r\n"), 2);
        QVERIFY(bytes.endsWith("\"Point\"\r\n"));

        const auto read = ReadMistakeLog(path);
        QVERIFY2(read.ok(), qPrintable(read.error()));
        QCOMPARE(read->skippedLines, 0);
        QCOMPARE(read->records.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const MistakeRecord& want = i == 0 ? first : second;
            const MistakeRecord& got = read->records[i];
            QCOMPARE(got.date, want.date);
            QCOMPARE(got.time, want.time);
            QCOMPARE(got.pupilNumber, want.pupilNumber);
            QCOMPARE(got.pupilName, want.pupilName);
            QCOMPARE(got.level, want.level);
            QCOMPARE(got.multiplicand, want.multiplicand);
            QCOMPARE(got.multiplier, want.multiplier);
            QCOMPARE(got.typed, want.typed);
            QCOMPARE(got.kind, want.kind);
        }
    }

    void missingFileHoldsNothing()
    {
        QTemporaryDir dir;
        const auto read = ReadMistakeLog(dir.filePath(u"ミス記録.csv"_s));
        QVERIFY(read.ok());
        QCOMPARE(read->records.size(), 0);
    }

    // The pupil's page and the teacher's screen read through one cache for the whole program: it
    // reads what was appended since the last look, takes a line being written once it is whole,
    // and reads afresh a file that was replaced, cut shorter or rewritten.
    void cacheFollowsTheLog_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("restarts");   // reads again from the start, what was read dropped
        QTest::addColumn<int>("unread");       // damaged lines and a torn last line
        QTest::newRow("lines appended") << u"append"_s << 0 << 0;
        QTest::newRow("a line being written, then whole") << u"torn"_s << 0 << 0;
        QTest::newRow("cut shorter in a line") << u"truncate"_s << 1 << 1;
        QTest::newRow("rewritten at the same length, last line changed") << u"rewrite-tail"_s << 1 << 0;
        QTest::newRow("rewritten at the same length, first line changed") << u"rewrite-head"_s << 1 << 0;
        QTest::newRow("replaced by another file") << u"replace"_s << 1 << 0;
        QTest::newRow("removed") << u"remove"_s << 1 << 0;
        QTest::newRow("a line too long to be ours, then a whole one") << u"long"_s << 0 << 1;
    }
    void cacheFollowsTheLog()
    {
        QFETCH(QString, change);
        QFETCH(int, restarts);
        QFETCH(int, unread);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ミス記録.csv"_s);
        MistakeLogCache cache;
        QCOMPARE(cache.Counts(path).Mistakes(), qint64(0));
        QVERIFY(cache.ReadError().isEmpty());
        for (int pupil = 1; pupil <= 3; ++pupil)
            QVERIFY(AppendMistakeRecord(path, Record(pupil, u"髙橋 一郎"_s, u"1.5"_s, MistakeKind::Point)).ok());
        QCOMPARE(cache.Counts(path).Mistakes(), qint64(3));

        const QByteArray line4 = MistakeLogLine(Record(4, u"山﨑 ｱｲ"_s, u"2"_s, MistakeKind::Digits)).value();
        QFile file(path);
        if (change == u"append"_s) {
            QVERIFY(AppendMistakeRecord(path, Record(4, u"山﨑 ｱｲ"_s, u"2"_s, MistakeKind::Digits)).ok());
        } else if (change == u"torn"_s) {
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.write(line4.left(20)) == 20 && file.flush());
            QCOMPARE(cache.Counts(path).Mistakes(), qint64(3));
            QCOMPARE(cache.UnreadLines(), 1);
            QVERIFY(file.write(line4.mid(20)) == line4.size() - 20 && file.flush());
            file.close();
        } else if (change == u"truncate"_s) {
            // Into the last line: what is left of it becomes a damaged line when the next one is added.
            QVERIFY(file.resize(file.size() - 20));
            QVERIFY(AppendMistakeRecord(path, Record(4, u"山﨑 ｱｲ"_s, u"2"_s, MistakeKind::Digits)).ok());
        } else if (change.startsWith(u"rewrite"_s)) {
            // Another PC writes the file again with other content and puts the length back.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            const qsizetype at = change == u"rewrite-tail"_s ? bytes.lastIndexOf("\"Point\"") : bytes.indexOf("1.5");
            QVERIFY(at > 0);
            bytes.replace(at, 7, change == u"rewrite-tail"_s ? "\"Other\"" : "9.9\",\"0");
            QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
            file.close();
        } else if (change == u"replace"_s) {
            const QString other = dir.filePath(u"other.csv"_s);
            QVERIFY(AppendMistakeRecord(other, Record(4, u"山﨑 ｱｲ"_s, u"2"_s, MistakeKind::Digits)).ok());
            QVERIFY(QFile::remove(path) && QFile::rename(other, path));
        } else if (change == u"remove"_s) {
            QVERIFY(QFile::remove(path));
        } else if (change == u"long"_s) {
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.write(QByteArray(kMistakeLongestLine + 10, 'x')) > 0 && file.flush());
            QCOMPARE(cache.Counts(path).Mistakes(), qint64(3));
            QVERIFY(file.write("\r\n" + line4) > 0 && file.flush());
            file.close();
        }

        const MistakeCounts& counts = cache.Counts(path);
        QVERIFY2(cache.ReadError().isEmpty(), qPrintable(cache.ReadError()));
        QCOMPARE(cache.Follower().Restarts(), restarts);
        QCOMPARE(cache.UnreadLines(), unread);
        // Whatever happened, the counts are those of a whole read of the file as it is now.
        MistakeCounts whole;
        QFile now(path);
        if (now.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = now.readAll();
            whole.AddLines(QByteArrayView(bytes).first(bytes.lastIndexOf('\n') + 1));
        }
        QCOMPARE(counts.Flattened(), whole.Flattened());
        QCOMPARE(counts.DamagedLines(), whole.DamagedLines());
        if (change == u"append"_s || change == u"torn"_s || change == u"long"_s) {
            QCOMPARE(counts.Mistakes(), qint64(4));
            QCOMPARE(counts.PupilName(4), u"山﨑 ｱｲ"_s);
        }
    }

    // Only what was appended is read: a change inside the old lines, away from the bytes compared
    // at the start and before the offset, is not seen until the file is read afresh.
    void cacheReadsOnlyTheAppendedBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ミス記録.csv"_s);
        for (int i = 0; i < 5; ++i)
            QVERIFY(AppendMistakeRecord(path, Record(1 + i, u"A"_s, u"1"_s, MistakeKind::Point)).ok());
        MistakeLogCache cache;
        QCOMPARE(cache.Counts(path).PupilLevels(3, {}, {}, 2)[2][0], 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qsizetype at = file.readAll().indexOf(",3,\"A\"");
        QVERIFY(file.seek(at + 1) && file.write("7") == 1);
        file.close();
        QVERIFY(AppendMistakeRecord(path, Record(9, u"B"_s, u"1"_s, MistakeKind::Digits)).ok());
        const MistakeCounts& counts = cache.Counts(path);
        QCOMPARE(cache.Follower().Restarts(), 0);
        QCOMPARE(counts.Mistakes(), qint64(6));
        QCOMPARE(counts.PupilLevels(3, {}, {}, 2)[2][0], 1);
        QCOMPARE(counts.PupilLevels(9, {}, {}, 2)[2][1], 1);
    }

    // The log followed as it grows a byte at a time counts at every step what a whole read of the
    // same bytes counts: lines split anywhere (inside a CP932 name, between CR and LF), blank,
    // damaged and overlong lines.
    void followedByteByByteAsAWholeRead()
    {
        QByteArray log;
        log += MistakeLogLine(Record(12, u"髙橋 一郎"_s, u"1,598"_s, MistakeKind::Partial)).value();
        log += "\r\n   \r\n\"just a note\"\r\n";
        log += MistakeLogLine(Record(7, u"山﨑 ｱｲ"_s, u".5"_s, MistakeKind::Point)).value();
        log += QByteArray(kMistakeLongestLine + 3, 'x') + "\r\n";
        log += MistakeLogLine(Record(12, u"髙橋 いちろう"_s, u"2"_s, MistakeKind::Digits)).value();
        log += "#2026-12-12#,\"10:04:31\",10000,\"A\",1,\"1\",\"1\",\"1\",\"Point\"\n";  // no such pupil
        MemorySource source;
        MistakeLogFollower follower;
        QString error;
        for (char c : log) {
            source.bytes += c;
            QVERIFY(follower.Update(source, error));
            const qsizetype whole = source.bytes.lastIndexOf('\n') + 1;
            MistakeCounts expected;
            expected.AddLines(QByteArrayView(source.bytes).first(whole));
            QCOMPARE(follower.Counts().Flattened(), expected.Flattened());
            QCOMPARE(follower.Counts().DamagedLines(), expected.DamagedLines());
            QCOMPARE(follower.TornTail(), !IsBlankMistakeLine(QByteArrayView(source.bytes).sliced(whole)));
        }
        QCOMPARE(follower.Counts().Mistakes(), qint64(3));
        QCOMPARE(follower.Counts().DamagedLines(), 3);
        QCOMPARE(follower.Counts().PupilName(12), u"髙橋 いちろう"_s);
        QCOMPARE(follower.Restarts(), 0);
        // Pupil 12 at level 2 today: one partial product and one typing slip.
        const QDate day(2026, 12, 12);
        QCOMPARE(follower.Counts().PupilLevels(12, day, day, 2)[2], (MistakeTally{0, 1, 1, 0, 0}));
    }

    void damagedLinesAreSkippedAndNeverSwallowANewOne()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ミス記録.csv"_s);
        // A line edited by hand, then a line cut short by a crash in the middle of a write.
        WriteBytes(path, "\"just a note\"\r\n#2026-12-11#,\"09:00:00\",3,\"Aki\",1,\"4.7\",\"3.4\",\"15");
        QVERIFY(AppendMistakeRecord(path, Record(5, u"Ken"_s, u"2"_s, MistakeKind::Other)).ok());
        const auto read = ReadMistakeLog(path);
        QVERIFY(read.ok());
        QCOMPARE(read->skippedLines, 2);
        QCOMPARE(read->records.size(), 1);
        QCOMPARE(read->records[0].pupilName, u"Ken"_s);
        QCOMPARE(read->records[0].kind, MistakeKind::Other);
    }

    void aLineWithoutItsLineEndIsNotTaken()
    {
        const QByteArray whole = MistakeLogLine(Record(5, u"Ken"_s, u"2"_s, MistakeKind::Digits)).value();
        QCOMPARE(ParseMistakeLog(whole).records.size(), 1);
        const MistakeLogContents cut = ParseMistakeLog(whole.left(whole.size() - 2));
        QCOMPARE(cut.records.size(), 0);
        QCOMPARE(cut.skippedLines, 1);
    }

    void failuresComeBackAsJapaneseText()
    {
        QTemporaryDir dir;
        const Status noFolder = AppendMistakeRecord(dir.filePath(u"ない/ミス記録.csv"_s), Record(1, u"A"_s, u"1"_s, MistakeKind::Other));
        QVERIFY(!noFolder.ok());
        QVERIFY(noFolder.error().contains(u"書き込めませんでした"_s));
        const Status notCp932 = AppendMistakeRecord(dir.filePath(u"ミス記録.csv"_s), Record(1, u"A😀"_s, u"1"_s, MistakeKind::Other));
        QVERIFY(!notCp932.ok());
        QCOMPARE(FileBytes(dir.filePath(u"ミス記録.csv"_s)), QByteArray());
    }

    // A disk that fills up in the middle of a line (a file-size limit makes it real): the part
    // written is cut back, the log reads as before, and the next line starts on a line of its own.
    void aFullDiskCutsTheLineBack_data()
    {
        QTest::addColumn<int>("room");  // bytes the file may still grow by; -1 for all but the last
        QTest::newRow("no room at all") << 0;
        QTest::newRow("room for part of the line") << 17;
        QTest::newRow("room for all but its line end") << -1;
    }
    void aFullDiskCutsTheLineBack()
    {
        QFETCH(int, room);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ミス記録.csv"_s);
        QVERIFY(AppendMistakeRecord(path, Record(1, u"A"_s, u"1"_s, MistakeKind::Other)).ok());
        QVERIFY(AppendMistakeRecord(path, Record(2, u"B"_s, u"2"_s, MistakeKind::Digits)).ok());
        const QByteArray before = FileBytes(path);
        const QByteArray line = MistakeLogLine(Record(3, u"髙橋 一郎"_s, u"15.98"_s, MistakeKind::Point)).value();
        if (room < 0)
            room = static_cast<int>(line.size()) - 1;
        MistakeLogCache cache;
        QCOMPARE(cache.Counts(path).Mistakes(), qint64(2));

        ChildProcesses children;
        QProcess* child = children.Start({{u"KETAWAZA_MISTAKE_FULL_DISK"_s, u"1"_s},
                                          {u"KETAWAZA_MISTAKE_FILE"_s, path},
                                          {u"KETAWAZA_MISTAKE_ROOM"_s, QString::number(room)}},
                                         QProcess::ForwardedErrorChannel);
        QVERIFY(child->waitForFinished(30000));
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->exitCode(), 0);
        QCOMPARE(FileBytes(path), before);
        QCOMPARE(cache.Counts(path).Mistakes(), qint64(2));
        QCOMPARE(cache.UnreadLines(), 0);

        QVERIFY(AppendMistakeRecord(path, Record(4, u"C"_s, u"4"_s, MistakeKind::Point)).ok());
        const auto read = ReadMistakeLog(path);
        QVERIFY(read.ok());
        QCOMPARE(read->skippedLines, 0);
        QCOMPARE(read->records.size(), 3);
        QCOMPARE(read->records.last().pupilNumber, 4);
        QCOMPARE(cache.Counts(path).Mistakes(), qint64(3));
        QCOMPARE(cache.Follower().Restarts(), 0);
    }

    void aLockHeldElsewhereGivesUpInsteadOfWaiting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ミス記録.csv"_s);
        QVERIFY(AppendMistakeRecord(path, Record(1, u"A"_s, u"1"_s, MistakeKind::Other)).ok());
        const QByteArray before = FileBytes(path);
        LockedFile other;
        QCOMPARE(other.Open(path, false), 0);
        const Status s = AppendMistakeRecord(path, Record(2, u"B"_s, u"2"_s, MistakeKind::Other), 50);
        QVERIFY(!s.ok());
        QVERIFY(s.error().contains(u"使用中"_s));
        QCOMPARE(FileBytes(path), before);
        other.Close();
        QVERIFY(AppendMistakeRecord(path, Record(2, u"B"_s, u"2"_s, MistakeKind::Other), 50).ok());
    }

    void fourProcessesLoseNoLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"ミス記録.csv"_s);
        const QString go = dir.filePath(u"go"_s);
        constexpr int kChildren = 4;
        constexpr int kEach = 150;
        ChildProcesses children;
        std::vector<QProcess*> started;
        for (int c = 1; c <= kChildren; ++c) {
            QProcess* p = children.Start({{u"KETAWAZA_MISTAKE_CHILD"_s, u"1"_s},
                                          {u"KETAWAZA_MISTAKE_FILE"_s, path},
                                          {u"KETAWAZA_MISTAKE_GO"_s, go},
                                          {u"KETAWAZA_MISTAKE_PUPIL"_s, QString::number(c)},
                                          {u"KETAWAZA_MISTAKE_COUNT"_s, QString::number(kEach)}},
                                         QProcess::ForwardedErrorChannel);
            QVERIFY(p->waitForStarted());
            started.push_back(p);
        }
        WriteBytes(go, "go");
        for (QProcess* p : started) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        const auto read = ReadMistakeLog(path);
        QVERIFY(read.ok());
        QCOMPARE(read->skippedLines, 0);
        QCOMPARE(read->records.size(), kChildren * kEach);
        // Each writer's lines are all there, whole and in its order.
        QList<int> next(kChildren + 1, 1);
        for (const MistakeRecord& r : read->records) {
            QVERIFY(r.pupilNumber >= 1 && r.pupilNumber <= kChildren);
            QCOMPARE(r.typed, QString::number(next[r.pupilNumber]++));
            QCOMPARE(r.pupilName, u"髙橋 﨑"_s);
        }
        for (int c = 1; c <= kChildren; ++c)
            QCOMPARE(next[c], kEach + 1);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("KETAWAZA_MISTAKE_CHILD"))
        return RunChild();
    if (qEnvironmentVariableIsSet("KETAWAZA_MISTAKE_FULL_DISK"))
        return RunFullDiskChild();
    QCoreApplication application(argc, argv);
    TestMistakeLog test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mistake_log.moc"
