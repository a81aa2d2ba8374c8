#pragma once
#include <QString>

// Plays one WAV file synchronously: the call returns when the sound has finished.
struct PlayResult {
    int code = 0;      // 0 on success, nonzero on failure
    QString errorText; // what went wrong, for the message shown to the teacher
    bool ok() const { return code == 0; }
};

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual PlayResult PlaySync(const QString& wavPath) = 0;
};
