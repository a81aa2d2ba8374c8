#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// Looks through the bytes of a score file for records that no run can have written: a date or time
// of day that is not a real one (or lies after `today`), a pupil outside 0..9999, a level outside
// 1..100, a time below 0 or above 99999, and a tail shorter than a record. One line per kind of
// fault, naming the file, how many records and the first record numbers; none when all is well.
QStringList CheckScoreBytes(const QString& shownPath, const QByteArray& bytes, const QDate& today);
