#pragma once
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

// A whole-form figure means little alone on a shared machine: beside it each benchmark prints the
// floor the same run measured (the bare sort, the plain read, the bare program) and the ratio, so a
// later change sees its distance to the floor in one run.

inline double MedianOf(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// The median wall time of `runs` calls of `work`, in milliseconds.
template <typename Work>
double MedianMilliseconds(Work&& work, int runs = 5)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return MedianOf(times);
}

// Runs the benchmark's loop over `body`, timing each iteration itself, and prints the median
// beside the floor: counters ms, floor_ms and x_floor (how many floors the whole takes).
template <typename Body>
void RunAgainstFloor(benchmark::State& state, double floorMs, Body&& body)
{
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        body();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const double median = MedianOf(times);
    state.counters["ms"] = median;
    state.counters["floor_ms"] = floorMs;
    state.counters["x_floor"] = floorMs > 0 ? median / floorMs : 0.0;
}

// The process's resident memory now, in megabytes (Linux: the second field of /proc/self/statm,
// in pages); 0 where the file is not there.
inline double ResidentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0.0;
    return static_cast<double>(fields[1].toLongLong()) * 4096.0 / (1024.0 * 1024.0);
}
