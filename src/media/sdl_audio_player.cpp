#include "media/sdl_audio_player.h"

#include "media/sdl_library.h"

#include <QFileInfo>

namespace {

QString SdlError() { return QString::fromUtf8(Sdl()->GetError()); }

} // namespace

SdlAudioPlayer::~SdlAudioPlayer()
{
    // Both are set only once the library has been loaded.
    if (device_ != 0)
        Sdl()->CloseAudioDevice(device_);
    if (subsystemUp_)
        Sdl()->QuitSubSystem(SDL_INIT_AUDIO);
}

PlayResult SdlAudioPlayer::EnsureDevice()
{
    if (device_ != 0)
        return {};
    const SdlApi* sdl = Sdl();
    if (!sdl)
        return {kDeviceFailed, QStringLiteral("音声装置を使えません: %1").arg(SdlLoadError())};
    if (!subsystemUp_) {
        // The sound library would otherwise catch SIGINT and SIGTERM for itself and leave the
        // program running through a shutdown or logout.
        sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0)
            return {kDeviceFailed, QStringLiteral("音声装置を使えません: %1").arg(SdlError())};
        subsystemUp_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // A small buffer makes the end of a synchronous play follow the sound closely.
    want.samples = 1024;
    want.callback = nullptr; // we queue the samples
    SDL_AudioSpec have{};
    device_ = sdl->OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0)
        return {kDeviceFailed, QStringLiteral("音声装置を開けません: %1").arg(SdlError())};
    deviceFormat_.freq = have.freq;
    deviceFormat_.format = have.format;
    deviceFormat_.channels = have.channels;
    deviceSamples_ = have.samples;
    sdl->PauseAudioDevice(device_, 0);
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
    const SdlApi& sdl = *Sdl();

    sdl.ClearQueuedAudio(device_);
    if (sdl.QueueAudio(device_, wav.samples.data(), static_cast<Uint32>(wav.samples.size())) != 0)
        return {kQueueFailed, QStringLiteral("%1\nを鳴らせません: %2").arg(wavPath, SdlError())};

    // Wait until the queue has been taken by the device, then for the device's own buffer to be
    // heard. A device that stops taking samples must not hang the program: give up shortly after
    // the sound should have ended.
    const Uint64 deadline = sdl.GetTicks64() + static_cast<Uint64>(wav.seconds * 1000.0) + kStallMarginMs;
    while (sdl.GetQueuedAudioSize(device_) > 0) {
        if (sdl.GetTicks64() > deadline) {
            sdl.ClearQueuedAudio(device_);
            return {kStalled, QStringLiteral("%1\nを鳴らし終えられません（音声装置が止まっています）。").arg(wavPath)};
        }
        sdl.Delay(2);
    }
    if (deviceFormat_.freq > 0)
        sdl.Delay(static_cast<Uint32>(1000.0 * deviceSamples_ / deviceFormat_.freq) + 1);
    return {};
}
