#pragma once
#include <QApplication>
#include <QByteArray>
#include <benchmark/benchmark.h>

// main() of a benchmark program that builds forms: the widgets need an application, and the
// offscreen platform lets it run without a display.
#define KETAWAZA_WIDGET_BENCHMARK_MAIN()                          \
    int main(int argc, char** argv)                               \
    {                                                             \
        qputenv("QT_QPA_PLATFORM", "offscreen");                  \
        QApplication app(argc, argv);                             \
        benchmark::Initialize(&argc, argv);                       \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))   \
            return 1;                                             \
        benchmark::RunSpecifiedBenchmarks();                      \
        benchmark::Shutdown();                                    \
        return 0;                                                 \
    }
