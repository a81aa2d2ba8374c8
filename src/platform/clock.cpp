/*
 * Implements Clock on the system's clocks. MonotonicMs counts from construction on the steady
 * clock, so setting the wall clock never makes it jump.
 */
#include "platform/clock.h"

#include <QTime>
#include <chrono>

namespace {
qint64 SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}
}

SystemClock::SystemClock() : startNs_(SteadyNs()) {}

double SystemClock::SecondsSinceMidnight() const
{
    // Local time of day, for example 13:30:00.250 gives 48600.25.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

QDate SystemClock::Today() const { return QDate::currentDate(); }
QDateTime SystemClock::Now() const { return QDateTime::currentDateTime(); }
qint64 SystemClock::MonotonicMs() const { return (SteadyNs() - startNs_) / 1000000; }
