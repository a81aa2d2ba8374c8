#include "teacher/records_list.h"

#include "common/cp932.h"
#include "common/text_file.h"
#include "platform/data_file.h"
#include "platform/system_error_text.h"
#include "results/store/score_store.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "teacher/record_text.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

bool IsKnownPupil(int pupil) { return pupil >= 0 && pupil < kMaxPupils; }

// The name padded with full-width blanks and cut to six characters.
QString NameColumn(const QString& name)
{
    QString n = name.left(6);
    while (n.size() < 6)
        n += u'　';
    return n;
}

// The parts of a line that depend only on the pupil or the date, built once for a whole list.
class LineParts {
public:
    explicit LineParts(const AppState& app) : app_(app)
    {
        // A record is this school's when its five stored bytes read as the configured code. With
        // no code configured nothing matches: the stored code is five blanks, the setting empty.
        if (auto code = EncodeCp932(app.schoolCode); code.ok() && !app.schoolCode.isEmpty())
            ownCode_ = code.value();
    }

    const QString& Pupil(int pupil)
    {
        if (!IsKnownPupil(pupil)) {
            if (unknown_.isNull())
                unknown_ = u' ' + NameColumn(QString()) + QStringLiteral(" ++");
            return unknown_;
        }
        QString& cached = pupils_[size_t(pupil)];
        if (cached.isNull())
            cached = u' ' + NameColumn(app_.roster.pupilNameByNumber[size_t(pupil)]) + u' ' +
                     app_.roster.gradeShortByNumber[size_t(pupil)] + QStringLiteral("++");
        return cached;
    }
    const QString& Date(double serial)
    {
        if (!haveDate_ || serial != lastSerial_) {
            haveDate_ = true;
            lastSerial_ = serial;
            lastDate_ = RecordDateText(serial);
        }
        return lastDate_;
    }
    const QString& School(const QByteArray& stored) const
    {
        return !ownCode_.isEmpty() && stored == ownCode_ ? app_.schoolName : otherSchool_;
    }

private:
    const AppState& app_;
    QByteArray ownCode_;
    const QString otherSchool_ = QStringLiteral("他塾");
    std::vector<QString> pupils_ = std::vector<QString>(kMaxPupils);
    QString unknown_;
    bool haveDate_ = false;
    double lastSerial_ = 0.0;
    QString lastDate_;
};

// Appends `value` right-aligned in `width` characters (wider when it needs more).
void AppendNumber(QString& line, qint64 value, int width)
{
    char16_t digits[24];
    int n = 0;
    const bool negative = value < 0;
    quint64 v = negative ? quint64(-(value + 1)) + 1 : quint64(value);
    do {
        digits[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative)
        digits[n++] = u'-';
    for (int pad = width - n; pad > 0; --pad)
        line += u' ';
    while (n > 0)
        line += QChar(digits[--n]);
}

void AppendTwoDigits(QString& line, int v)
{
    line += QChar(char16_t(u'0' + v / 10));
    line += QChar(char16_t(u'0' + v % 10));
}

// The time of day as "H:mm:ss", right-aligned in nine characters; blanks for a damaged value.
void AppendClock(QString& line, double playClock)
{
    if (!std::isfinite(playClock) || playClock < 0.0 || playClock >= 1.0) {
        line += QString(9, u' ');
        return;
    }
    const int s = std::min(86399, int(std::lround(playClock * 86400.0)));
    AppendNumber(line, s / 3600, 3);
    line += u':';
    AppendTwoDigits(line, s / 60 % 60);
    line += u':';
    AppendTwoDigits(line, s % 60);
}

QString LineOf(LineParts& parts, int r, const ScoreRecordFields& rec, const char* schoolCode)
{
    QString line;
    line.reserve(72);
    AppendNumber(line, r, 4);
    line += u' ';
    line += parts.Date(rec.playDate);
    line += u'　';
    AppendClock(line, rec.playClock);
    line += QStringLiteral("ﾚﾍﾞﾙ");
    AppendNumber(line, rec.level, 0);
    line += u'　';
    AppendNumber(line, rec.seconds, 5);
    line += QStringLiteral("秒 　");
    AppendNumber(line, rec.pupilNumber, 4);
    line += parts.Pupil(rec.pupilNumber);
    line += parts.School(QByteArray::fromRawData(schoolCode, 5));
    return line;
}

} // namespace

QByteArray RecordsList::RecordBytes(int n) const
{
    if (n < 1 || qint64(n) * kScoreRecordSize > records.size())
        return {};
    return records.mid(qsizetype(n - 1) * kScoreRecordSize, kScoreRecordSize);
}

Result<QByteArray> ReadScoreFileBytes(const AppState& app, qint64* length)
{
    using R = Result<QByteArray>;
    // With a copy left by a delete that was cut short, the locked open below puts the file back.
    if (!QFileInfo::exists(NativePath(ScoreFilePath(app))) && !QFileInfo::exists(NativePath(ScoreTempFilePath(app)))) {
        if (length)
            *length = 0;
        return QByteArray();
    }
    const QString native = NativePath(ScoreFilePath(app));
    if (!QFileInfo(native).isWritable()) {
        // A folder this PC may only read: no lock can be taken, and this PC changes nothing.
        auto read = ReadWholeFile(native);
        if (!read.ok())
            return R::Failure(read.error());
        if (length)
            *length = read.value().size();
        read.value().truncate(read.value().size() / kScoreRecordSize * kScoreRecordSize);
        return read.value();
    }
    // Read under the lock: another PC's delete moves records in place, and a read in the middle of
    // it would see one record twice and lose another.
    QByteArray bytes;
    qint64 fileLength = 0;
    const Status read = WithLockedScoreFile(app, [&](int fd) -> Status {
        const QString why = QStringLiteral("成績ファイル\n%1\nを読めません（%2）。");
        fileLength = FileLength(fd);
        if (fileLength < 0)
            return Status::Failure(why.arg(ScoreFilePath(app), SystemErrorText(int(-fileLength))));
        bytes.resize(fileLength / kScoreRecordSize * kScoreRecordSize);
        const qint64 got = ReadAt(fd, bytes.data(), bytes.size(), 0);
        if (got < 0)
            return Status::Failure(why.arg(ScoreFilePath(app), SystemErrorText(int(-got))));
        bytes.truncate(got / kScoreRecordSize * kScoreRecordSize);
        return {};
    });
    if (!read.ok())
        return R::Failure(read.error());
    if (length)
        *length = fileLength;
    return bytes;
}

QString RecordsListLine(const AppState& app, int r, const ScoreRecord& record)
{
    LineParts parts(app);
    const QByteArray bytes = EncodeScoreRecord(record);
    return LineOf(parts, r, DecodeScoreRecordFields(bytes.constData()), bytes.constData() + 24);
}

QString RecordCountText(qint64 fileLength)
{
    const double count = double(fileLength) / kScoreRecordSize;
    return QStringLiteral("総レコード数:") + QString::number(count, 'g', 15);
}

Result<RecordsList> BuildRecordsList(const AppState& app, const ListProgress& progress)
{
    qint64 length = 0;
    auto read = ReadScoreFileBytes(app, &length);
    if (!read.ok())
        return Result<RecordsList>::Failure(read.error());
    RecordsList list;
    list.countText = RecordCountText(length);
    list.records = std::move(read.value());
    const qint64 count = list.records.size() / kScoreRecordSize;
    list.lines.reserve(qsizetype(count));
    list.lineRecord.reserve(size_t(count));
    LineParts parts(app);
    constexpr qint64 kProgressStep = 5000;
    const char* at = list.records.constData();
    for (qint64 i = 0; i < count; ++i, at += kScoreRecordSize) {
        if (progress && i % kProgressStep == 0)
            progress(i, count);
        const ScoreRecordFields rec = DecodeScoreRecordFields(at);
        if (rec.level == 0)
            continue;
        const int r = int(i) + 1;
        list.lines.append(LineOf(parts, r, rec, at + 24));
        list.lineRecord.push_back(r);
    }
    if (progress)
        progress(count, count);
    return list;
}

QString PupilChoiceText(int number, const QString& name)
{
    return QString::number(number) + QStringLiteral(" /  ") + name;
}

Result<std::vector<PupilChoice>> LoadPupilChoices(AppState& app)
{
    using R = Result<std::vector<PupilChoice>>;
    if (const Status loaded = LoadRoster(app); !loaded.ok())
        return R::Failure(loaded.error());
    // Every line of the roster, also the pupils the name screen hides (left, on a break): a record of
    // a pupil who left must still be correctable. The names come from the tables the load filled,
    // which hold every line; the bytes are those the load read.
    std::vector<PupilChoice> choices;
    std::vector<bool> listed(kMaxPupils, false);
    const QList<TextItem> items = SplitItems(DecodeDataText(app.roster.source.bytes));
    int lastLine = -1;
    for (const TextItem& item : items) {
        if (item.line == lastLine)
            continue;   // only the first item of a line is its number
        lastLine = item.line;
        int number = 0;
        if (!ReadPupilNumber(item.text, &number) || listed[size_t(number)])
            continue;
        listed[size_t(number)] = true;
        choices.push_back({number, PupilChoiceText(number, app.roster.pupilNameByNumber[size_t(number)])});
    }
    return choices;
}

Result<std::int32_t> ParseEditedSeconds(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    // Full-width digits typed with the Japanese input method count as digits.
    const QString plain = text.normalized(QString::NormalizationForm_KC);
    const auto refuse = [&] {
        return Result<std::int32_t>::Failure(
            QStringLiteral("タイム「%1」は秒数として読めません。0 から 99999 までの数を入れてください。").arg(text));
    };
    if (!number.match(plain).hasMatch())
        return refuse();
    const double v = std::round(plain.trimmed().toDouble());
    if (!(v >= 0.0 && v <= 99999.0))
        return refuse();
    return static_cast<std::int32_t>(v);
}

int RowAfterChange(int changedRow, int lineCount)
{
    if (lineCount <= 0)
        return -1;
    return std::clamp(changedRow, 0, lineCount - 1);
}
