/*
 * Writes and reads the mistake log. MistakeRecordFor builds a record from the app state and a
 * problem, and MistakeLogLine turns it into one CP932 line ending in CR LF. AppendMistakeRecord
 * then adds that line at the file's end under a whole-file lock. ParseMistakeLog and
 * ReadMistakeLog return every record at once, while MistakeLogCache feeds its follower a fresh
 * FileSource on each Counts call so that only appended bytes are read. LogMistake is the drill's
 * entry point, and MistakeLogOf creates the shared cache on first use.
 */
#include "drill/mistake_log.h"

#include "common/cp932.h"
#include "common/text_file.h"
#include "drill/problem.h"
#include "platform/clock.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"
#include "platform/system_error_text.h"
#include "startup/app_state.h"

#include <QFile>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace {

// Text items are written in double quotes; a quote inside one would end it early.
QString Quoted(QString text)
{
    text.replace(u'"', u'\'');
    // Line ends are dropped as well: a CR or LF inside an item would split the record in two, and
    // the reader would count both halves as damaged lines.
    text.remove(u'\r');
    text.remove(u'\n');
    return u"\""_s + text + u"\""_s;
}

QString Failure(const QString& path, const QString& why)
{
    return u"ミス記録\n%1\nに書き込めませんでした（%2）。"_s.arg(path, why);
}

QString ReadFailure(const QString& path, const QString& why)
{
    return u"ミス記録\n%1\nを読めませんでした（%2）。"_s.arg(path, why);
}

// The log file as the follower reads it: opened for each look (never held between visits, so
// another PC may replace it), regular files only, never blocking.
class FileSource final : public MistakeLogSource {
public:
    explicit FileSource(const QString& path) : path_(path) {}
    ~FileSource() override
    {
        if (fd_ >= 0)
            CloseFile(fd_);
    }

    bool Look(quint64& identity, qint64& length, QString& error) override
    {
        if (IsDrivePath(path_)) {
            error = u"ドライブ名の付いたパスはこのパソコンにはありません"_s;
            return false;
        }
        // A negative result is an errno. A missing file is not an error but an empty log (identity
        // 0, length 0), so the follower reads nothing rather than failing.
        fd_ = OpenDataFile(NativePath(path_), OpenFlag::Read);
        if (fd_ == -ENOENT) {
            fd_ = -1;
            identity = 0;
            length = 0;
            return true;
        }
        if (fd_ < 0) {
            error = OsErrorText(-fd_);
            fd_ = -1;
            return false;
        }
        if (const int err = FileLengthAndIdentity(fd_, length, identity); err != 0) {
            error = OsErrorText(err);
            return false;
        }
        return true;
    }

    qint64 ReadAt(qint64 offset, char* buffer, qint64 size, QString& error) override
    {
        // With no file open because it was missing, every read reports 0, the end of a file of
        // length 0.
        if (fd_ < 0)
            return 0;
        const qint64 done = ::ReadAt(fd_, buffer, size, offset);
        if (done < 0) {
            error = OsErrorText(static_cast<int>(-done));
            return -1;
        }
        return done;
    }

private:
    QString path_;
    int fd_ = -1;
};

// The text items are decoded from CP932, and the kind key goes through MistakeKindOfKey, where an
// unknown key becomes Other.
MistakeRecord RecordOf(const MistakeLineItems& items)
{
    MistakeRecord r;
    r.date = items.date;
    r.time = items.time;
    r.pupilNumber = items.pupilNumber;
    r.level = items.level;
    r.pupilName = DecodeCp932(items.pupilName.toByteArray());
    r.multiplicand = DecodeCp932(items.multiplicand.toByteArray());
    r.multiplier = DecodeCp932(items.multiplier.toByteArray());
    r.typed = DecodeCp932(items.typed.toByteArray());
    r.kind = MistakeKindOfKey(items.kindKey);
    return r;
}

} // namespace

QString MistakeLogPath(const AppState& app)
{
    return app.paths.dataFolder + u"ミス記録.csv"_s;
}

QString DecimalText(int digits, int places)
{
    // FormatDigitString keeps the zeros needed before the point, so the point always has a digit
    // on its left: 47 with 2 places gives "047", and inserting at 3 - 2 = 1 gives "0.47".
    QString s = FormatDigitString(digits, places);
    if (places > 0)
        s.insert(s.size() - places, u'.');
    return s;
}

MistakeRecord MistakeRecordFor(const AppState& app, const Problem& problem, const QString& typed, MistakeKind kind)
{
    MistakeRecord r;
    const QDateTime now = app.clock->Now();
    r.date = now.date();
    // Milliseconds are cut off so the record in memory equals what the file's "HH:mm:ss" gives
    // back.
    r.time = QTime(now.time().hour(), now.time().minute(), now.time().second());
    r.pupilNumber = app.pupilId;
    r.pupilName = app.pupilName.trimmed();
    r.level = app.currentLevel;
    r.multiplicand = DecimalText(problem.multiplicandDigits, problem.multiplicandPlaces);
    r.multiplier = DecimalText(problem.multiplierDigits, problem.multiplierPlaces);
    r.typed = typed;
    r.kind = kind;
    return r;
}

Result<QByteArray> MistakeLogLine(const MistakeRecord& r)
{
    const QString line = u"#"_s + r.date.toString(u"yyyy-MM-dd"_s) + u"#,"_s
        + Quoted(r.time.toString(u"HH:mm:ss"_s)) + u","_s + QString::number(r.pupilNumber) + u","_s
        + Quoted(r.pupilName) + u","_s + QString::number(r.level) + u","_s + Quoted(r.multiplicand) + u","_s
        + Quoted(r.multiplier) + u","_s + Quoted(r.typed) + u","_s + Quoted(MistakeKindKey(r.kind)) + u"\r\n"_s;
    // Encoding returns a Result that can fail; AppendMistakeRecord then reports the reason and
    // writes nothing.
    return EncodeCp932(line);
}

Status AppendMistakeRecord(const QString& path, const MistakeRecord& record, int lockWaitMs)
{
    if (IsDrivePath(path))
        return Status::Failure(Failure(path, u"ドライブ名の付いたパスはこのパソコンにはありません"_s));
    const Result<QByteArray> encoded = MistakeLogLine(record);
    if (!encoded)
        return Status::Failure(Failure(path, encoded.error()));
    // The line is encoded before the file is opened, so a record that cannot be encoded never
    // touches the file.
    const int fd = OpenDataFile(NativePath(path), OpenFlag::ReadWrite | OpenFlag::Create);
    if (fd < 0)
        return Status::Failure(Failure(path, OsErrorText(-fd)));
    // Closing the descriptor releases the lock as well.
    struct Closer {
        int fd;
        ~Closer() { CloseFile(fd); }
    } closer{fd};
    // The lock is held before the length is read, so the length used as the write offset cannot
    // change under another writer. ETIMEDOUT means lockWaitMs passed.
    if (const int err = LockWholeFileWithin(fd, lockWaitMs); err != 0)
        return Status::Failure(Failure(path, err == ETIMEDOUT ? u"ほかのパソコンが使用中です"_s : OsErrorText(err)));

    const qint64 length = FileLength(fd);
    if (length < 0)
        return Status::Failure(Failure(path, OsErrorText(static_cast<int>(-length))));
    QByteArray bytes;
    // A line cut short elsewhere must not swallow this one.
    if (length > 0) {
        char last = 0;
        // A last byte other than a line feed means the file ends in a cut-off line. Writing CR LF
        // first closes it, so the reader sees one damaged line and this record stays whole.
        if (ReadAt(fd, &last, 1, length - 1) == 1 && last != '\n')
            bytes += "\r\n";
    }
    bytes += encoded.value();
    if (const int err = WriteAt(fd, bytes.constData(), bytes.size(), length); err != 0) {
        // Cutting back to the length read under the lock removes whatever part of `bytes` got
        // written, the added CR LF included.
        TruncateFile(fd, length);
        return Status::Failure(Failure(path, OsErrorText(err)));
    }
    return {};
}

MistakeLogContents ParseMistakeLog(const QByteArray& bytes)
{
    MistakeLogContents out;
    out.records.reserve(bytes.count('\n'));
    const QByteArrayView all(bytes);
    qsizetype start = 0;
    // A file ending in a line feed gives no empty last line: for "a\n" the line is "a", start
    // becomes 2, the size, and the loop stops.
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        const bool terminated = end >= 0;
        if (!terminated)
            end = all.size();
        QByteArrayView line = all.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        start = end + 1;
        // The length check comes first so a huge line is never scanned for blanks; it then fails
        // SplitMistakeLine's length limit and is counted as skipped.
        if (line.size() <= kMistakeLongestLine && IsBlankMistakeLine(line))
            continue;
        MistakeLineItems items;
        // A last line without its line end was cut short while it was written.
        if (terminated && SplitMistakeLine(line, items))
            out.records.append(RecordOf(items));
        else
            ++out.skippedLines;
    }
    return out;
}

Result<MistakeLogContents> ReadMistakeLog(const QString& path)
{
    // Drive-letter paths skip the existence test and reach ReadWholeFile, so they report its error
    // instead of reading as an empty log.
    if (!QFile::exists(NativePath(path)) && !IsDrivePath(path))
        return MistakeLogContents{};
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return Result<MistakeLogContents>::Failure(bytes.error());
    return ParseMistakeLog(bytes.value());
}

const MistakeCounts& MistakeLogCache::Counts(const QString& path)
{
    // The follower's offset and counts belong to one file, so a new path starts from nothing.
    if (path != path_) {
        follower_.Reset();
        path_ = path;
    }
    FileSource source(path);
    QString error;
    // On failure the counts from the last good read are still returned; a successful read clears
    // the error.
    error_ = follower_.Update(source, error) ? QString() : ReadFailure(path, error);
    return follower_.Counts();
}

void LogMistake(AppState& app, const Problem& problem, const QString& typed, MistakeKind kind)
{
    const Status written = AppendMistakeRecord(MistakeLogPath(app), MistakeRecordFor(app, problem, typed, kind));
    if (!written) {
        ++app.mistakeLogFailures;
        app.lastMistakeLogError = written.error();
    }
}

MistakeLogCache& MistakeLogOf(AppState& app)
{
    // Created lazily; AppState holds it through a shared_ptr.
    if (!app.mistakeLog)
        app.mistakeLog = std::make_shared<MistakeLogCache>();
    return *app.mistakeLog;
}
