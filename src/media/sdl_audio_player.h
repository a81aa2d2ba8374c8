#pragma once
#include "platform/audio_player.h"

#include <cstdint>

// Plays WAV files through SDL2 audio, one at a time, returning when the sound has been heard.
// The device is opened on the first play and kept open; with SDL_AUDIODRIVER=dummy it plays in
// real time without a sound card, so tests run this very code.
class SdlAudioPlayer final : public AudioPlayer {
public:
    SdlAudioPlayer() = default;
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    PlayResult PlaySync(const QString& wavPath) override;

    // Result codes (SDL itself has none).
    enum Code { kOk = 0, kFileMissing = 2, kDeviceFailed = 3, kLoadFailed = 4, kNoData = 5,
                kConvertFailed = 6, kQueueFailed = 7, kStalled = 8 };

private:
    PlayResult EnsureDevice();

    bool subsystemUp_ = false;
    std::uint32_t device_ = 0;
    int deviceFreq_ = 0;
    std::uint16_t deviceFormat_ = 0;
    std::uint8_t deviceChannels_ = 0;
    std::uint16_t deviceSamples_ = 0;
};
