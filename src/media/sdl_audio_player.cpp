#include "media/sdl_audio_player.h"

#include <QFileInfo>
#include <SDL.h>

namespace {

QString SdlError() { return QString::fromUtf8(SDL_GetError()); }

} // namespace

SdlAudioPlayer::~SdlAudioPlayer()
{
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
    if (subsystemUp_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

PlayResult SdlAudioPlayer::EnsureDevice()
{
    if (device_ != 0)
        return {};
    if (!subsystemUp_) {
        // The sound library would otherwise catch SIGINT and SIGTERM for itself and leave the
        // program running through a shutdown or logout.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return {kDeviceFailed, QStringLiteral("音声装置を使えません: %1").arg(SdlError())};
        subsystemUp_ = true;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // A small buffer makes the end of a synchronous play follow the sound closely.
    want.samples = 1024;
    want.callback = nullptr; // we queue the samples
    SDL_AudioSpec have;
    SDL_zero(have);
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0)
        return {kDeviceFailed, QStringLiteral("音声装置を開けません: %1").arg(SdlError())};
    deviceFormat_.freq = have.freq;
    deviceFormat_.format = have.format;
    deviceFormat_.channels = have.channels;
    deviceSamples_ = have.samples;
    SDL_PauseAudioDevice(device_, 0);
    return {};
}

PlayResult SdlAudioPlayer::PlaySync(const QString& wavPath)
{
    const QFileInfo info(wavPath);
    if (!info.exists() || !info.isFile())
        return {kFileMissing, QStringLiteral("%1\nが見つかりません。").arg(wavPath)};

    const PlayResult device = EnsureDevice();
    if (!device.ok())
        return device;

    const DecodedWav wav = DecodeWavFile(wavPath, deviceFormat_);
    if (!wav.result.ok())
        return wav.result;

    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, wav.samples.data(), static_cast<Uint32>(wav.samples.size())) != 0)
        return {kQueueFailed, QStringLiteral("%1\nを鳴らせません: %2").arg(wavPath, SdlError())};

    // Wait until the queue has been taken by the device, then for the device's own buffer to be
    // heard. A device that stops taking samples must not hang the program: give up shortly after
    // the sound should have ended.
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(wav.seconds * 1000.0) + kStallMarginMs;
    while (SDL_GetQueuedAudioSize(device_) > 0) {
        if (SDL_GetTicks64() > deadline) {
            SDL_ClearQueuedAudio(device_);
            return {kStalled, QStringLiteral("%1\nを鳴らし終えられません（音声装置が止まっています）。").arg(wavPath)};
        }
        SDL_Delay(2);
    }
    if (deviceFormat_.freq > 0)
        SDL_Delay(static_cast<Uint32>(1000.0 * deviceSamples_ / deviceFormat_.freq) + 1);
    return {};
}
