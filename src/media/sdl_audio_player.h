#pragma once
#include "media/wav_decode.h"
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
    enum Code { kOk = kWavOk, kFileMissing = kWavFileMissing, kDeviceFailed = kWavDeviceFailed,
                kLoadFailed = kWavLoadFailed, kNoData = kWavNoData, kConvertFailed = kWavConvertFailed,
                kQueueFailed = kWavQueueFailed, kStalled = kWavStalled, kRefused = kWavRefused };
    // How long past the sound's own length a device that stopped taking samples is waited for.
    static constexpr unsigned kStallMarginMs = 1500;

private:
    PlayResult EnsureDevice();

    bool subsystemUp_ = false;
    std::uint32_t device_ = 0;
    AudioDeviceFormat deviceFormat_;
    std::uint16_t deviceSamples_ = 0;
};
