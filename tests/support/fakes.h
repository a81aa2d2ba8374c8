#pragma once
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/shell.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <deque>

// A clock that only moves when the test moves it.
class FakeClock final : public Clock {
public:
    QDateTime now = QDateTime(QDate(2026, 12, 12), QTime(10, 0, 0));
    qint64 monotonicMs = 0;
    // When set, every read of the monotonic counter advances it by this much (lets pauses end).
    qint64 autoAdvanceMs = 0;

    double SecondsSinceMidnight() const override { return now.time().msecsSinceStartOfDay() / 1000.0; }
    QDate Today() const override { return now.date(); }
    QDateTime Now() const override { return now; }
    qint64 MonotonicMs() const override
    {
        auto* self = const_cast<FakeClock*>(this);
        self->monotonicMs += autoAdvanceMs;
        return monotonicMs;
    }
    void Advance(double seconds)
    {
        now = now.addMSecs(static_cast<qint64>(seconds * 1000.0));
        monotonicMs += static_cast<qint64>(seconds * 1000.0);
    }
};

// Hands out scripted values, then a fixed fallback.
class ScriptedRandom final : public Random {
public:
    std::deque<double> script;
    double fallback = 0.5;
    int draws = 0;
    double Next() override
    {
        ++draws;
        if (script.empty())
            return fallback;
        const double v = script.front();
        script.pop_front();
        return v;
    }
    void Seed(std::uint64_t) override {}
};

// Records every play; plays nothing. Failing paths can be scripted.
class RecordingAudio final : public AudioPlayer {
public:
    QStringList played;
    QStringList failPaths;  // a play of a path listed here fails
    bool failAll = false;
    PlayResult PlaySync(const QString& wavPath) override
    {
        played.append(wavPath);
        if (failAll || failPaths.contains(wavPath))
            return {263, QStringLiteral("指定されたデバイスが開かれていないか、認識されていません。")};
        return {};
    }
};

// Records messages; answers questions from a queue (yes by default); never blocks.
class RecordingShell final : public Shell {
public:
    struct Message { QString title; QString text; MessageIcon icon; };
    struct Question { QString title; QString text; QuestionButtons buttons; SafeAnswer safe; };
    QList<Message> messages;   // questions too, with no icon
    QList<Question> questions;
    std::deque<bool> answers;
    int endedWith = -1;  // exit status once EndProgram was called
    void ShowMessage(const QString& title, const QString& text, MessageIcon icon) override
    {
        messages.append({title, text, icon});
    }
    bool Ask(const QString& title, const QString& text, QuestionButtons buttons, SafeAnswer safe) override
    {
        messages.append({title, text, MessageIcon::None});
        questions.append({title, text, buttons, safe});
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void EndProgram(int exitCode) override { endedWith = exitCode; }
};
