#pragma once
// A drill run without a window: fake clock, scripted chance, recorded sounds and messages, hooks that
// note where the run asked to go. Shared by the drill tests.
#include "support/fakes.h"
#include "drill/drill_run.h"
#include "media/sound_cues.h"
#include "results/judgement.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// The draw that makes Int(R * span + base) come out as `value`.
inline double DrawFor(int value, int span, int base) { return (value - base + 0.5) / span; }

struct DrillRig {
    FakeClock clock;
    ScriptedRandom random;
    RecordingAudio audio;
    RecordingShell shell;
    AppState app;
    QTemporaryDir dir;
    QStringList calls;               // hooks the run called, in order
    QList<int> recordedSeconds;      // app.seconds at each recording
    Status recordStatus;             // a failure here stands for a failed recording
    std::function<void()> onEvents;  // runs where the run lets events run
    qint64 pauseStepMs = 3;          // how far the counter moves in one wait of the pause
    qint64 waitingAtMs = -1;
    qint64 resultsAtMs = -1;
    std::unique_ptr<DrillRun> run;

    explicit DrillRig(int targetTime = 40, int lowestPassTime = 60, int level = 1)
    {
        app.clock = &clock;
        app.random = &random;
        app.audio = &audio;
        app.shell = &shell;
        app.programTitle = u"ケタワザ筆算"_s;
        app.paths.dataFolder = dir.path() + u"/"_s;
        app.paths.soundFolder = u"snd/"_s;
        app.soundRoles[kRoleCorrect2].countText = u"1"_s;
        app.soundRoles[kRoleCorrect2].variants[1] = u"seikai"_s;
        app.soundRoles[kRoleWrong2].countText = u"1"_s;
        app.soundRoles[kRoleWrong2].variants[1] = u"machigai"_s;
        app.pupilId = 12;
        app.pupilName = u"  山田 花子 "_s;
        app.currentLevel = level;
        app.levelNames[1] = u"レベル１"_s;
        app.levelNames[2] = u"レベル２"_s;
        app.criteria[level].targetTime = targetTime;
        app.criteria[level].lowestPassTime = lowestPassTime;
        app.loginTime = static_cast<int>(clock.SecondsSinceMidnight()) - 300;
        random.fallback = 0.37;  // a valid problem every time: 43 x 43, places 1 and 1
    }

    DrillHooks Hooks()
    {
        DrillHooks h;
        h.letEventsRun = [this] { if (onEvents) onEvents(); };
        h.pauseStep = [this] { clock.monotonicMs += pauseStepMs; };
        h.playCorrect = PlayCorrectSound;
        h.playWrong = PlayWrongSound;
        h.playWarning = PlayWarningSound;
        h.recordRun = [this](AppState& a, int level) {
            calls << u"record %1"_s.arg(level);
            recordedSeconds << a.seconds;
            return recordStatus.ok() ? RecordRunResult(a, level) : recordStatus;
        };
        h.unloadHubAndWaiting = [this] { calls << u"unloadHubAndWaiting"_s; };
        h.showWaiting = [this] { calls << u"showWaiting"_s; waitingAtMs = clock.monotonicMs; };
        h.showResults = [this] { calls << u"showResults"_s; resultsAtMs = clock.monotonicMs; };
        h.showHubAfterGiveUp = [this] { calls << u"showHubAfterGiveUp"_s; };
        return h;
    }

    DrillRun& Start(double trackWidth = 3000)
    {
        app.runFinished = app.runFinishing = app.answerBusy = app.plusKeyState = app.correctCount = app.timeUp = 0;
        run = std::make_unique<DrillRun>(app, Hooks());
        run->Activate(trackWidth);
        return *run;
    }

    void Type(const QString& keys)
    {
        for (QChar c : keys)
            run->KeyPress(c == u'\b' ? kKeyBackspace : c.unicode());
    }
    void Answer(const QString& text) { Type(text + u" "_s); }

    // The product as a pupil would write it, with the point where the dot is.
    QString RightAnswerText() const
    {
        const Problem& p = run->CurrentProblem();
        QString s = p.productText;
        s.insert(s.size() - p.multiplicandPlaces - p.multiplierPlaces, u'.');
        return s;
    }
    void AnswerRight() { Answer(RightAnswerText()); }
    void AnswerWrong() { Answer(RightAnswerText() + u"1"_s); }

    // Lets `n` seconds pass, one tick per second.
    void Seconds(int n)
    {
        for (int i = 0; i < n; ++i) {
            clock.Advance(1.0);
            run->Tick();
        }
    }

    // The records of the score file in the data folder, as (pupil, level, seconds).
    QList<QList<int>> ScoreRecords()
    {
        QList<QList<int>> rows;
        if (!LoadScoreRecords(app).ok())
            return {{-1}};
        for (int i = 0; i < app.scores.recordCount; ++i)
            rows.append({app.scores.recPupil[i], app.scores.recLevel[i], app.scores.recSeconds[i]});
        return rows;
    }

    int Played(const QString& name) const { return audio.played.count(u"snd/"_s + name); }
    int Records() const { return recordedSeconds.size(); }

    QString GiveUpPath() const { return app.paths.dataFolder + u"ギブ12.csv"_s; }
    void WriteGiveUpFile(const QByteArray& bytes) const
    {
        QFile f(GiveUpPath());
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray GiveUpFile() const
    {
        QFile f(GiveUpPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};
