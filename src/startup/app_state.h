#pragma once
#include "common/pupil_level_limits.h"
#include "results/level_stats.h"
#include "results/store/score_types.h"
#include "startup/criteria_types.h"
#include "startup/roster_types.h"
#include "startup/sound_role_types.h"
#include "startup/stats_basis_types.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

class Clock;
class Random;
class AudioPlayer;
class Shell;
class SingleInstanceGuard;
class MistakeLogCache;

// The resolved folders. Every folder string ends with the separator; file paths are built by
// plain concatenation of a folder and a file name.
struct DataPaths {
    QString appFolder;
    QString dataRoot;
    QString programFolderName;
    QString dataFolder;
    QString soundFolder;
};

// The one record of the whole process, owned by the application and passed by reference.
// Time, chance, sound and messages come in through the four service pointers, so that a test can
// script them.
struct AppState {
    // Services (not owned).
    Clock* clock = nullptr;
    Random* random = nullptr;
    AudioPlayer* audio = nullptr;
    Shell* shell = nullptr;
    // Set once the program has been told to end (a test only records the end and goes on).
    bool programEnded = false;
    // Refuses a second copy of the program for as long as this process runs.
    std::shared_ptr<SingleInstanceGuard> instanceGuard;
    // Notices already shown to the teacher in this process (about data files), not shown again.
    mutable QStringList toldNotices;

    // Identity and configuration, set during start-up.
    QString programTitle;
    std::uint32_t seasonColour = 0; // 0xRRGGBB
    DataPaths paths;
    double schoolYearStartMonth = 0;
    QString schoolName;
    QString schoolCode;
    double includeFlaggedPupils = 0;
    SoundRoleTable soundRoles;
    CriteriaTable criteria;

    // Pupil and level list.
    int pupilId = 0;
    QString pupilName;
    QString pupilGrade;
    std::int32_t loginTime = 0;
    QString gradeFilter;
    int levelCount = 0;
    std::array<QString, kMaxLevels> levelNames;
    std::array<int, kMaxLevels> levelKind{};
    int finalLevel = 0;
    std::array<int, kMaxLevels> explanationAvailable{};
    std::array<QString, kMaxLevels> explanationUrl;
    int allLevelsOpen = 0;
    int nameJustChosen = 0;
    QString selectedExplanationUrl;
    int currentLevel = 0;
    int finalCleared = 0;

    // Drill run.
    int problemsPerRun = 0;
    std::int32_t correctCount = 0;
    float drillStartTime = 0.0f;
    std::int32_t elapsedSeconds = 0;
    std::int64_t timeLimit = 0;   // five times a configured time: kept in 64 bits
    double barScale = 0.0;
    int answerVerdict = 0;
    int plusKeyState = 0;
    int answerBusy = 0;
    int runFinished = 0;
    int runFinishing = 0;
    int timeUp = 0;
    int todayRunsAllLevels = 0;
    std::int32_t seconds = 0;
    int soundFailures = 0;
    // Wrong answers that could not be kept in the mistake log, shown on the teacher's page.
    int mistakeLogFailures = 0;
    QString lastMistakeLogError;
    // The mistake log as the pupil's page last read it; made on the first look (MistakeLogOf).
    std::shared_ptr<MistakeLogCache> mistakeLog;

    // Run result flags, set once per recorded run and consumed by the results screen.
    bool alreadyCleared = false;
    bool newPersonalBest = false;
    bool newLevelBest = false;

    // Shared tables.
    LoadedScores scores;
    LevelStatsTable stats;
    // What the sums in `stats` were worked out from, and the passes that worked them out (the other
    // passes found them still right and kept them).
    StatsBasis statsBasis;
    std::uint64_t statsSummed = 0;
    RosterTables roster;
};
