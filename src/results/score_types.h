#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

constexpr int kMaxPupils = 10000;    // pupil numbers 0..9999
constexpr int kMaxLevels = 101;      // level numbers 1..100; 0 unused
constexpr int kLoadWindow = 20000;   // most recent records loaded for statistics
constexpr int kScoreRecordSize = 44;

// One 44-byte record of the accumulated score file, as held in memory.
struct ScoreRecord {
    double playDate = 0.0;    // days since 1899-12-30, whole number
    double playClock = 0.0;   // time of day as a fraction of a day
    std::int16_t pupilNumber = 0;
    std::int16_t level = 0;
    std::int32_t seconds = 0;
    QByteArray schoolCode = QByteArray(5, ' ');   // 5 CP932 bytes
    QByteArray spareText = QByteArray(5, ' ');
    QByteArray pointsText = QByteArray("0    ");
    QByteArray reservedText = QByteArray(5, '\0');
};

// Columns of the records loaded by the last load, and the best times.
struct LoadedScores {
    int recordCount = 0;
    // Index 0 holds record 1 of the load.
    std::vector<double> recDate;
    std::vector<std::int16_t> recPupil;
    std::vector<std::int16_t> recLevel;
    std::vector<std::int32_t> recSeconds;
    // bestSeconds[level * kMaxPupils + pupil], 99999 when none.
    std::vector<std::int32_t> bestSeconds;
    // The entries of bestSeconds that hold a time, so that the next load resets only those. Whoever
    // writes a best time outside the load adds its index here.
    std::vector<std::int32_t> bestTouched;
    std::array<std::int32_t, kMaxLevels> levelBestSeconds{};
    ScoreRecord workBuffer; // shared by the writer, the loader and the records manager
};
