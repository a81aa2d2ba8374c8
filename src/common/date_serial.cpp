/*
 * Converts between QDate and the day-count serials of the score file.
 */
#include "common/date_serial.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
}

double DateSerial(const QDate& date)
{
    return static_cast<double>(kEpoch.daysTo(date));
}

QDate DateFromSerial(double serial)
{
    if (!std::isfinite(serial) || serial < -657434.0 || serial > 2958465.0)
        return {};
    // Negative serials count whole days backwards, the fraction still running forwards.
    return kEpoch.addDays(static_cast<qint64>(std::trunc(serial)));
}

double ClockSerial(double secondsSinceMidnight)
{
    // fmod keeps the sign, so -3600 stays -3600 and becomes 82800, giving 82800 / 86400 ≈ 0.958.
    double s = std::fmod(secondsSinceMidnight, 86400.0);
    if (s < 0)
        s += 86400.0;
    return s / 86400.0;
}
