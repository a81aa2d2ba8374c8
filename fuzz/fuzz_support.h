#pragma once
// Shared by the fuzz targets: the input as Qt bytes, and a scratch folder for the readers that
// take a file path.
#include "platform/clock.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

inline QByteArray FuzzBytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// One folder for the whole run, removed at exit.
inline const QString& FuzzScratch()
{
    static QTemporaryDir dir;
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

inline void FuzzWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A clock that stands still at ten o'clock on one day, so a target's outcome depends on its input
// alone.
class FuzzClock final : public Clock {
public:
    double SecondsSinceMidnight() const override { return 36000.0; }
    QDate Today() const override { return QDate(2026, 12, 12); }
    QDateTime Now() const override { return QDateTime(Today(), QTime(10, 0)); }
    qint64 MonotonicMs() const override { return 0; }
};

// The bytes of a file, or none when it cannot be read.
inline QByteArray FuzzReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A property a target checks: a broken one stops the run as a crash would.
inline void FuzzCheck(bool holds)
{
    if (!holds)
        __builtin_trap();
}
