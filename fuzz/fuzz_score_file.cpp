// The score-file load with the statistics built on it, and the records manager's full read.
#include "fuzz_support.h"
#include "platform/clock.h"
#include "results/criteria_table.h"
#include "results/judgement.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"

#include <memory>

namespace {

AppState& State()
{
    static FuzzClock clock;
    static const std::unique_ptr<AppState> app = [] {
        auto a = std::make_unique<AppState>();
        a->clock = &clock;
        a->paths.dataFolder = FuzzScratch() + QStringLiteral("score/");
        QDir().mkpath(a->paths.dataFolder);
        // Two levels with windows of days, so that every statistic is computed.
        ParseLevelCriteria(QStringLiteral("h,h,h,h,h,h,h,h,h,h,h,h\n"
                                          "60,90,100,5,1,20,400,7,1,,,\n"
                                          "80,120,100,5,1.5,3,40,30,2,,,\n"),
                           a->criteria);
        return a;
    }();
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState& app = State();
    FuzzWrite(ScoreFilePath(app), FuzzBytes(data, size));
    (void)RecomputeLevelStats(app);
    (void)ReadAllScoreRecords(app);
    (void)ScoreRecordCount(app);
    return 0;
}
