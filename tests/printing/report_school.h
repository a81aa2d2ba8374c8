#pragma once
// A small installation for the printing tests: the data tree of the start-up tests with a roster
// (one name with 髙, written in CP932 as the school's PCs write it), score records and a mistake log,
// loaded the way the program loads them.
#include "common/date_serial.h"
#include "drill/mistake_log.h"
#include "results/store/score_file.h"
#include "selection/level_list.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "results/program_configuration.h"
#include "startup/data_tree_fixture.h"
#include "support/fakes.h"

#include <memory>

struct PrintSchool {
    DataTreeFixture tree;
    FakeClock clock;
    RecordingShell shell;
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    AppState& app = *state;

    // Roster: 21 髙橋 一郎 (小５), 22 佐藤 花子 (小５), 23 鈴木 次郎 (小４), 24 田中 三郎 (status 1, hidden),
    // 9999 先生 (the teacher's own line).
    static QString RosterText()
    {
        return QStringLiteral("21,2015,0,0,\"髙橋 一郎\",0,\"\",\"\"\n"
                              "22,2015,0,0,\"佐藤 花子\",0,\"\",\"\"\n"
                              "23,2016,0,0,\"鈴木 次郎\",0,\"\",\"\"\n"
                              "24,2015,0,0,\"田中 三郎\",1,\"\",\"\"\n"
                              "9999,1980,0,0,\"先生\",0,\"\",\"教師用\"\n");
    }

    bool Build(const std::vector<ScoreRecord>& records)
    {
        if (!tree.Build() || !WriteCp932(tree.dataRoot() + kRosterFileName, RosterText()))
            return false;
        app.clock = &clock;
        app.shell = &shell;
        SetProgramIdentity(app);
        if (!LoadConfiguration(app, tree.programFolder()).ok() || !LoadRoster(app).ok())
            return false;
        PrepareLevelList(app);
        return WriteScoreRecords(ScoreFilePath(app), records).ok();
    }

    static ScoreRecord Run(int pupil, int level, int seconds, const QDate& date)
    {
        ScoreRecord r;
        r.playDate = DateSerial(date);
        r.playClock = ClockSerial(15 * 3600);
        r.pupilNumber = static_cast<std::int16_t>(pupil);
        r.level = static_cast<std::int16_t>(level);
        r.seconds = seconds;
        return r;
    }

    bool LogMistakes(int pupil, const QString& kind, const QDate& date, int times)
    {
        for (int i = 0; i < times; ++i) {
            MistakeRecord r;
            r.date = date;
            r.time = QTime(15, 0);
            r.pupilNumber = pupil;
            r.pupilName = app.roster.pupilNameByNumber[static_cast<std::size_t>(pupil)];
            r.level = 1;
            r.multiplicand = QStringLiteral("0.47");
            r.multiplier = QStringLiteral("3.4");
            r.typed = QStringLiteral("15.98");
            r.kind = MistakeKindFromKey(kind);
            if (!AppendMistakeRecord(MistakeLogPath(app), r).ok())
                return false;
        }
        return true;
    }
};
