#include "media/sdl_audio_player.h"

#include <QFileInfo>
#include <SDL.h>

#include <cstring>
#include <vector>

namespace {

QString SdlError() { return QString::fromUtf8(SDL_GetError()); }

// Frees what SDL_LoadWAV allocated on every way out.
struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~WavBuffer() { if (data) SDL_FreeWAV(data); }
};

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
    deviceFreq_ = have.freq;
    deviceFormat_ = have.format;
    deviceChannels_ = have.channels;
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

    SDL_AudioSpec wavFormat;
    SDL_zero(wavFormat);
    WavBuffer wav;
    if (!SDL_LoadWAV(wavPath.toUtf8().constData(), &wavFormat, &wav.data, &wav.length))
        return {kLoadFailed, QStringLiteral("%1\nを読めません: %2").arg(wavPath, SdlError())};
    // SDL accepts a WAV whose data chunk is empty; for us it is a file without a sound.
    if (wav.length == 0)
        return {kNoData, QStringLiteral("%1\nに音のデータがありません。").arg(wavPath)};

    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                        static_cast<SDL_AudioFormat>(deviceFormat_), deviceChannels_, deviceFreq_);
    if (built < 0)
        return {kConvertFailed, QStringLiteral("%1\nの音の形式を変換できません: %2").arg(wavPath, SdlError())};
    std::vector<Uint8> samples;
    Uint32 playLength = wav.length;
    const Uint8* playData = wav.data;
    if (built == 1) {
        samples.resize(static_cast<std::size_t>(wav.length) * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(samples.data(), wav.data, wav.length);
        cvt.buf = samples.data();
        cvt.len = static_cast<int>(wav.length);
        if (SDL_ConvertAudio(&cvt) != 0)
            return {kConvertFailed, QStringLiteral("%1\nの音の形式を変換できません: %2").arg(wavPath, SdlError())};
        playData = samples.data();
        playLength = static_cast<Uint32>(cvt.len_cvt);
    }

    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, playData, playLength) != 0)
        return {kQueueFailed, QStringLiteral("%1\nを鳴らせません: %2").arg(wavPath, SdlError())};

    // Wait until the queue has been taken by the device, then for the device's own buffer to be
    // heard. A device that stops taking samples must not hang the program: give up well after the
    // sound should have ended.
    const int frameBytes = SDL_AUDIO_BITSIZE(deviceFormat_) / 8 * deviceChannels_;
    const double seconds = frameBytes > 0 && deviceFreq_ > 0
                               ? static_cast<double>(playLength) / frameBytes / deviceFreq_
                               : 0.0;
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000.0) + 3000;
    while (SDL_GetQueuedAudioSize(device_) > 0) {
        if (SDL_GetTicks64() > deadline) {
            SDL_ClearQueuedAudio(device_);
            return {kStalled, QStringLiteral("%1\nを鳴らし終えられません（音声装置が止まっています）。").arg(wavPath)};
        }
        SDL_Delay(2);
    }
    if (deviceFreq_ > 0)
        SDL_Delay(static_cast<Uint32>(1000.0 * deviceSamples_ / deviceFreq_) + 1);
    return {};
}
