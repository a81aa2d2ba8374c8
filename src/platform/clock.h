#pragma once
#include <QDate>
#include <QDateTime>

// Time comes in through this interface so that a test can script it.
class Clock {
public:
    virtual ~Clock() = default;
    // Time of day in seconds since midnight (fractional).
    virtual double SecondsSinceMidnight() const = 0;
    virtual QDate Today() const = 0;
    virtual QDateTime Now() const = 0;
    // A monotonic millisecond counter for pauses.
    virtual qint64 MonotonicMs() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double SecondsSinceMidnight() const override;
    QDate Today() const override;
    QDateTime Now() const override;
    qint64 MonotonicMs() const override;

private:
    qint64 startNs_;
};
