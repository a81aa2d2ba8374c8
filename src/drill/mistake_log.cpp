#include "drill/mistake_log.h"

#include "common/cp932.h"
#include "common/text_file.h"
#include "drill/problem.h"
#include "platform/clock.h"
#include "platform/data_file.h"
#include "platform/file_lock.h"
#include "results/score_file_io.h"
#include "startup/app_state.h"

#include <QFile>
#include <QFileInfo>

#include <array>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kItemsPerLine = 9;

// Text items are written in double quotes; a quote inside one would end it early.
QString Quoted(QString text)
{
    text.replace(u'"', u'\'');
    text.remove(u'\r');
    text.remove(u'\n');
    return u"\""_s + text + u"\""_s;
}

QString Failure(const QString& path, const QString& why)
{
    return u"ミス記録\n%1\nに書き込めませんでした（%2）。"_s.arg(path, why);
}

// The log is read whole each time the teacher's screen opens, so its lines are taken apart here
// directly rather than through the general item reader: the same items (quoted text, #date#,
// numbers), without building a list per line.
class LineFields {
public:
    explicit LineFields(QStringView line) : line_(line) {}

    // The next item, without its quotes and surrounding blanks; false after the last one.
    bool Next(QStringView& item)
    {
        if (done_)
            return false;
        while (pos_ < line_.size() && (line_[pos_] == u' ' || line_[pos_] == u'\t'))
            ++pos_;
        if (pos_ < line_.size() && line_[pos_] == u'"') {
            const qsizetype start = ++pos_;
            while (pos_ < line_.size() && line_[pos_] != u'"')
                ++pos_;
            item = line_.mid(start, pos_ - start);
            while (pos_ < line_.size() && line_[pos_] != u',')
                ++pos_;
        } else {
            const qsizetype start = pos_;
            while (pos_ < line_.size() && line_[pos_] != u',')
                ++pos_;
            item = line_.mid(start, pos_ - start).trimmed();
        }
        if (pos_ < line_.size())
            ++pos_;  // the comma
        else
            done_ = true;
        return true;
    }

private:
    QStringView line_;
    qsizetype pos_ = 0;
    bool done_ = false;
};

// Digits only, at most nine of them; -1 otherwise.
int Number(QStringView s)
{
    if (s.isEmpty() || s.size() > 9)
        return -1;
    int v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// "#yyyy-mm-dd#" (a single-digit month or day too, as the other data files allow).
QDate DateItem(QStringView s)
{
    if (s.size() < 7 || s.front() != u'#' || s.back() != u'#')
        return {};
    const QStringView body = s.mid(1, s.size() - 2);
    const qsizetype d1 = body.indexOf(u'-');
    const qsizetype d2 = d1 < 0 ? -1 : body.indexOf(u'-', d1 + 1);
    if (d2 < 0)
        return {};
    const int y = Number(body.left(d1));
    const int m = Number(body.mid(d1 + 1, d2 - d1 - 1));
    const int d = Number(body.mid(d2 + 1));
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

// "HH:mm:ss".
QTime TimeItem(QStringView s)
{
    if (s.size() != 8 || s[2] != u':' || s[5] != u':')
        return {};
    const int h = Number(s.mid(0, 2));
    const int m = Number(s.mid(3, 2));
    const int sec = Number(s.mid(6, 2));
    return h < 0 || m < 0 || sec < 0 ? QTime() : QTime(h, m, sec);
}

bool ParseLine(QStringView line, MistakeRecord& r)
{
    std::array<QStringView, kItemsPerLine> items;
    LineFields fields(line);
    for (QStringView& item : items) {
        if (!fields.Next(item))
            return false;
    }
    QStringView extra;
    if (fields.Next(extra))
        return false;
    r.date = DateItem(items[0]);
    r.time = TimeItem(items[1]);
    r.pupilNumber = Number(items[2]);
    r.level = Number(items[4]);
    if (!r.date.isValid() || !r.time.isValid() || r.pupilNumber < 0 || r.level < 0)
        return false;
    r.pupilName = items[3].toString();
    r.multiplicand = items[5].toString();
    r.multiplier = items[6].toString();
    r.typed = items[7].toString();
    r.kind = MistakeKindFromKey(items[8]);
    return true;
}

} // namespace

QString MistakeLogPath(const AppState& app)
{
    return app.paths.dataFolder + u"ミス記録.csv"_s;
}

QString DecimalText(int digits, int places)
{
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
    return EncodeCp932(line);
}

Status AppendMistakeRecord(const QString& path, const MistakeRecord& record, int lockWaitMs)
{
    if (IsDrivePath(path))
        return Status::Failure(Failure(path, u"ドライブ名の付いたパスはこのパソコンにはありません"_s));
    const Result<QByteArray> encoded = MistakeLogLine(record);
    if (!encoded)
        return Status::Failure(Failure(path, encoded.error()));
    const int fd = OpenDataFile(NativePath(path), O_RDWR | O_CREAT);
    if (fd < 0)
        return Status::Failure(Failure(path, OsErrorText(-fd)));
    // Closing the descriptor releases the lock as well.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (const int err = LockWholeFileWithin(fd, lockWaitMs); err != 0)
        return Status::Failure(Failure(path, err == ETIMEDOUT ? u"ほかのパソコンが使用中です"_s : OsErrorText(err)));

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Status::Failure(Failure(path, OsErrorText(errno)));
    const qint64 length = st.st_size;
    QByteArray bytes;
    // A line cut short elsewhere must not swallow this one.
    if (length > 0) {
        char last = 0;
        if (::pread(fd, &last, 1, length - 1) == 1 && last != '\n')
            bytes += "\r\n";
    }
    bytes += encoded.value();
    if (const int err = scoreio::WriteAll(fd, bytes.constData(), bytes.size(), length); err != 0) {
        while (::ftruncate(fd, length) != 0 && errno == EINTR) {
        }
        return Status::Failure(Failure(path, OsErrorText(err)));
    }
    return {};
}

MistakeLogContents ParseMistakeLog(const QByteArray& bytes)
{
    MistakeLogContents out;
    const QString text = DecodeCp932(bytes);
    const QStringView all(text);
    out.records.reserve(bytes.count('\n'));
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        const bool terminated = end >= 0;
        if (!terminated)
            end = all.size();
        QStringView line = all.mid(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        start = end + 1;
        if (line.trimmed().isEmpty())
            continue;
        MistakeRecord r;
        // A last line without its line end was cut short while it was written.
        if (terminated && ParseLine(line, r))
            out.records.append(std::move(r));
        else
            ++out.skippedLines;
    }
    return out;
}

Result<MistakeLogContents> ReadMistakeLog(const QString& path)
{
    if (!QFile::exists(NativePath(path)) && !IsDrivePath(path))
        return MistakeLogContents{};
    const Result<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return Result<MistakeLogContents>::Failure(bytes.error());
    return ParseMistakeLog(bytes.value());
}

const QList<MistakeRecord>& MistakeLogCache::Records(const QString& path)
{
    const QFileInfo info(NativePath(path));
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    if (path == path_ && size == size_ && modified == modified_)
        return records_;
    path_ = path;
    size_ = size;
    modified_ = modified;
    const auto read = ReadMistakeLog(path);
    records_ = read.ok() ? read->records : QList<MistakeRecord>();
    return records_;
}

void LogMistake(AppState& app, const Problem& problem, const QString& typed, MistakeKind kind)
{
    const Status written = AppendMistakeRecord(MistakeLogPath(app), MistakeRecordFor(app, problem, typed, kind));
    if (!written) {
        ++app.mistakeLogFailures;
        app.lastMistakeLogError = written.error();
    }
}
