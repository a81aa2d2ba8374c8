#include "teacher/records_line.h"

#include "common/cp932.h"
#include "common/date_serial.h"
#include "results/store/score_store.h"
#include "startup/app_state.h"
#include "teacher/record_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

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

// Whole days of a date serial, as the short date form reads them; kNoDay where it shows nothing.
// Every date of these centuries is a date to DateFromSerial: only a value far out is asked, so
// millions of records do not make a QDate each.
std::int32_t DayOf(double serial)
{
    const bool plainlyADate = serial > -500000.0 && serial < 2900000.0;
    if (!plainlyADate && !DateFromSerial(serial).isValid())
        return RecordRow::kNoDay;
    return static_cast<std::int32_t>(std::trunc(serial));
}

// Seconds since midnight of a time-of-day fraction, as the line shows it; kNoClock for blanks.
std::uint32_t ClockOf(double playClock)
{
    if (!std::isfinite(playClock) || playClock < 0.0 || playClock >= 1.0)
        return RecordRow::kNoClock;
    // Rounded half up, as std::lround does for these values, without its cost on millions of records:
    // the difference of a value below 86400 and its whole part is exact.
    const double v = playClock * 86400.0;
    std::uint32_t s = static_cast<std::uint32_t>(v);
    if (v - s >= 0.5)
        ++s;
    return std::min(86399u, s);
}

// A checksum of the 44 bytes, eleven words mixed in turn.
std::uint32_t CheckOf(const char* bytes44)
{
    std::uint32_t h = 0x811C9DC5u;
    for (int i = 0; i < 44; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, bytes44 + i, 4);
        h = (std::rotl(h, 5) ^ w) * 0x9E3779B1u;
    }
    return h;
}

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
void AppendClock(QString& line, std::uint32_t clock)
{
    if (clock == RecordRow::kNoClock) {
        line += QString(9, u' ');
        return;
    }
    const int s = int(clock);
    AppendNumber(line, s / 3600, 3);
    line += u':';
    AppendTwoDigits(line, s / 60 % 60);
    line += u':';
    AppendTwoDigits(line, s % 60);
}

} // namespace

RecordLineMaker::RecordLineMaker(const AppState& app)
    : names_(app.roster.pupilNameByNumber.begin(), app.roster.pupilNameByNumber.end()),
      grades_(app.roster.gradeShortByNumber.begin(), app.roster.gradeShortByNumber.end()),
      schoolName_(app.schoolName),
      pupilParts_(size_t(kMaxPupils))
{
    // A record is this school's when its five stored bytes read as the configured code. With no
    // code configured nothing matches: the stored code is five blanks, the setting empty.
    if (auto code = EncodeCp932(app.schoolCode); code.ok() && !app.schoolCode.isEmpty())
        ownCode_ = code.value();
}

RecordRow RecordLineMaker::RowOf(std::int32_t record, const char* bytes44) const
{
    const ScoreRecordFields f = DecodeScoreRecordFields(bytes44);
    RecordRow row;
    row.record = record;
    row.day = DayOf(f.playDate);
    row.seconds = f.seconds;
    row.pupil = f.pupilNumber;
    row.level = f.level;
    row.clock = ClockOf(f.playClock);
    if (ownCode_.size() == 5 && std::memcmp(bytes44 + 24, ownCode_.constData(), 5) == 0)
        row.clock |= RecordRow::kOwnSchool;
    row.check = CheckOf(bytes44);
    return row;
}

void RecordLineMaker::AppendRows(const char* records, qint64 count, std::int32_t firstRecord,
                                 std::vector<RecordRow>& rows) const
{
    for (qint64 i = 0; i < count; ++i, records += kScoreRecordSize) {
        // A record of level 0 is not listed.
        if (qFromLittleEndian<qint16>(records + 18) != 0)
            rows.push_back(RowOf(firstRecord + std::int32_t(i), records));
    }
}

const QString& RecordLineMaker::PupilPart(int pupil) const
{
    if (!IsKnownPupil(pupil) || pupilParts_.empty()) {
        if (unknownPupil_.isNull())
            unknownPupil_ = u' ' + NameColumn(QString()) + QStringLiteral(" ++");
        return unknownPupil_;
    }
    QString& part = pupilParts_[size_t(pupil)];
    if (part.isNull())
        part = u' ' + NameColumn(names_[size_t(pupil)]) + u' ' + grades_[size_t(pupil)] + QStringLiteral("++");
    return part;
}

const QString& RecordLineMaker::DatePart(std::int32_t day) const
{
    if (day != lastDay_ || lastDate_.isNull()) {
        lastDay_ = day;
        lastDate_ = day == RecordRow::kNoDay ? QStringLiteral("") : RecordDateText(double(day));
    }
    return lastDate_;
}

QString RecordLineMaker::Line(const RecordRow& row) const
{
    QString line;
    line.reserve(72);
    AppendNumber(line, row.record, 4);
    line += u' ';
    line += DatePart(row.day);
    line += u'　';
    AppendClock(line, row.clock & ~RecordRow::kOwnSchool);
    line += QStringLiteral("ﾚﾍﾞﾙ");
    AppendNumber(line, row.level, 0);
    line += u'　';
    AppendNumber(line, row.seconds, 5);
    line += QStringLiteral("秒 　");
    AppendNumber(line, row.pupil, 4);
    line += PupilPart(row.pupil);
    line += row.clock & RecordRow::kOwnSchool ? schoolName_ : QStringLiteral("他塾");
    return line;
}
