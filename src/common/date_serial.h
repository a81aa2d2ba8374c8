#pragma once
#include <QDate>

// Dates in the score file are counted in days since 1899-12-30 00:00 as a double, with the time of
// day as the fraction (the way Windows programs store dates).
double DateSerial(const QDate& date);
// The calendar date of a serial (its whole-day part); an invalid QDate for a value that is not finite
// or lies outside the years 100..9999.
QDate DateFromSerial(double serial);
// The time-of-day part for a clock reading in seconds since midnight: [0, 1).
double ClockSerial(double secondsSinceMidnight);
