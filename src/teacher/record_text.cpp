/*
 * Turns the fields of a stored score record into text: a serial date through DateFromSerial, a
 * time of day stored as a fraction of a day, and a padded CP932 text field.
 */
#include "teacher/record_text.h"

#include "common/cp932.h"
#include "common/date_serial.h"

#include <cmath>

namespace {

// Seconds since midnight of a time-of-day fraction, or -1 for a value that is not one.
int ClockSeconds(double playClock)
{
    if (!std::isfinite(playClock) || playClock < 0.0 || playClock >= 1.0)
        return -1;
    // Rounds to the nearest second and caps at 86399, so a fraction just below 1 cannot become
    // 24:00:00; e.g. 0.4375 × 86400 = 37800 gives "10:30:00".
    return std::min(86399, static_cast<int>(std::lround(playClock * 86400.0)));
}

QString TwoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

} // namespace

QString RecordDateText(double playDate)
{
    const QDate d = DateFromSerial(playDate);
    return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

QString RecordClockText(double playClock)
{
    const int s = ClockSeconds(playClock);
    if (s < 0)
        return {};
    return QString::number(s / 3600) + u':' + TwoDigits(s / 60 % 60) + u':' + TwoDigits(s % 60);
}

QString RecordClockText24(double playClock)
{
    const int s = ClockSeconds(playClock);
    if (s < 0)
        return {};
    return TwoDigits(s / 3600) + u':' + TwoDigits(s / 60 % 60) + u':' + TwoDigits(s % 60);
}

QString RecordFieldText(const QByteArray& bytes)
{
    QByteArray b = bytes;
    // Only trailing blanks and zero bytes are removed; leading ones stay.
    while (!b.isEmpty() && (b.back() == ' ' || b.back() == '\0'))
        b.chop(1);
    return DecodeCp932(b);
}
