#pragma once
#include "common/result.h"
#include "results/store/score_store.h"

#include <QStringList>
#include <array>
#include <vector>

struct AppState;

// How the recorded times of a level are spread: all runs in ten-second buckets 0..100 (1000 s and
// over in the last), and each pupil's best run in buckets 0..30 (300 s and over in the last).
// Built once from the score file when the criteria editor is shown; the lines of one level are
// then made without reading the file again.
class TimeDistribution {
public:
    static constexpr int kAllBuckets = 101;
    static constexpr int kBestBuckets = 31;

    void Build(const std::vector<ScoreRecordFields>& records);
    // Reads every record of the score file and builds.
    Status BuildFromFile(const AppState& app);

    int Runs(int level) const;
    int AllBucket(int level, int bucket) const;
    int BestBucket(int level, int bucket) const;

    // "レベル1 今まで25回  （★=2）" and the 101 bucket lines ("   0～★★", ...).
    QStringList AllLines(int level) const;
    // "レベル1 （★=1）" and 101 bucket lines of the best times.
    QStringList BestLines(int level) const;

private:
    struct Level {
        int runs = 0;
        std::array<int, kAllBuckets> all{};
        std::array<int, kAllBuckets> best{};   // buckets beyond 30 stay empty
    };
    std::array<Level, 101> levels_{};
};
