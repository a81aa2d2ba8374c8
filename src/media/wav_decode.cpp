/*
 * Turns a WAV file, or its bytes, into samples in the audio device's format. Both entry points
 * first run the header check on a Qt device, and only then reach for the sound library. Each hands
 * an SDL read stream to LoadAndConvert, which decodes the sound, checks the decoded format and
 * length again, converts it if the formats differ and measures its play time on the device. Each
 * failure returns a DecodedWav with no samples, whose result holds a code and a message beginning
 * with the path.
 */
#include "media/wav_decode.h"

#include "media/sdl_library.h"
#include "media/wav_header.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

QString SdlError() { return QString::fromUtf8(Sdl()->GetError()); }

// Frees what SDL_LoadWAV allocated on every way out.
struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    // data is only set by a load through the library, so Sdl() is non-null whenever this runs.
    ~WavBuffer() { if (data) Sdl()->FreeWAV(data); }
};

// Samples stay empty and seconds stays zero, so the caller learns why only from result.
DecodedWav Failed(int code, QString text)
{
    DecodedWav d;
    d.result = {code, std::move(text)};
    return d;
}

DecodedWav NoLibrary(const QString& path)
{
    return Failed(kWavLoadFailed, QStringLiteral("%1\nを読めません: %2").arg(path, SdlLoadError()));
}

// `rw` is consumed. The header has already been checked, and the library is there.
DecodedWav LoadAndConvert(SDL_RWops* rw, const AudioDeviceFormat& device, const QString& path)
{
    const SdlApi& sdl = *Sdl();
    // A stream SDL could not create is reported with SDL's own error text.
    if (!rw)
        return Failed(kWavLoadFailed, QStringLiteral("%1\nを読めません: %2").arg(path, SdlError()));
    SDL_AudioSpec wavFormat{};
    WavBuffer wav;
    // The 1 hands rw over to SDL to close. WavBuffer then owns whatever buffer was filled.
    if (!sdl.LoadWAV_RW(rw, 1, &wavFormat, &wav.data, &wav.length))
        return Failed(kWavLoadFailed, QStringLiteral("%1\nを読めません: %2").arg(path, SdlError()));
    // SDL accepts a WAV whose data chunk is empty; for us it is a file without a sound.
    if (wav.length == 0)
        return Failed(kWavNoData, QStringLiteral("%1\nに音のデータがありません。").arg(path));

    // Compressed formats are only measured once decoded: check the length before converting, which
    // would multiply it again.
    const int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
    // For example, 16-bit stereo gives frameBytes 4, so 441000 bytes at 22050 Hz are 110250
    // frames, which is 5 seconds.
    const double wavSeconds = WavPlaySeconds(wav.length, frameBytes, wavFormat.freq);
    // These are the header check's limits again, now applied to the format SDL actually decoded,
    // which a compressed file only reveals here.
    if (frameBytes <= 0 || wavFormat.freq < kWavMinRate || wavFormat.freq > kWavMaxRate ||
        wavFormat.channels < 1 || wavFormat.channels > kWavMaxChannels)
        return Failed(kWavRefused, QStringLiteral("%1\nを読めません: 音の形式が扱えません。").arg(path));
    if (wavSeconds > kWavMaxSeconds)
        return Failed(kWavRefused, QStringLiteral("%1\nを読めません: 音が長すぎます（%2 秒、最長 %3 秒）。")
                                       .arg(path).arg(wavSeconds, 0, 'f', 0).arg(kWavMaxSeconds, 0, 'f', 0));

    SDL_AudioCVT cvt;
    // BuildAudioCVT returns 1 when a conversion is needed, 0 when the formats already match, and a
    // negative value on error.
    const int built = sdl.BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                       static_cast<SDL_AudioFormat>(device.format), device.channels, device.freq);
    if (built < 0)
        return Failed(kWavConvertFailed, QStringLiteral("%1\nの音の形式を変換できません: %2").arg(path, SdlError()));
    DecodedWav decoded;
    if (built == 1) {
        // ConvertAudio works in place, so the buffer is sized to the input length times len_mult,
        // the most the conversion may need.
        decoded.samples.resize(static_cast<std::size_t>(wav.length) * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(decoded.samples.data(), wav.data, wav.length);
        cvt.buf = decoded.samples.data();
        cvt.len = static_cast<int>(wav.length);
        if (sdl.ConvertAudio(&cvt) != 0)
            return Failed(kWavConvertFailed, QStringLiteral("%1\nの音の形式を変換できません: %2").arg(path, SdlError()));
        // Cut back to the number of bytes the conversion actually produced.
        decoded.samples.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        // The formats already match, so the decoded bytes are copied unchanged.
        decoded.samples.assign(wav.data, wav.data + wav.length);
    }
    const int deviceFrame = SDL_AUDIO_BITSIZE(device.format) / 8 * device.channels;
    // Measured on the converted samples, so this is the time the device needs to play them, not
    // the file's own length.
    decoded.seconds = WavPlaySeconds(static_cast<std::int64_t>(decoded.samples.size()), deviceFrame, device.freq);
    return decoded;
}

DecodedWav Refused(const QString& path, const QString& reason)
{
    return Failed(kWavRefused, QStringLiteral("%1\nを読めません: %2").arg(path, reason));
}

} // namespace

DecodedWav DecodeWavBytes(const QByteArray& bytes, const AudioDeviceFormat& device, const QString& path)
{
    // Wrapping the bytes in a read-only buffer lets the same header check serve both byte arrays
    // and files.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const WavHeaderCheck check = CheckWavHeader(buffer);
    if (!check.ok())
        return Refused(path, check.reason);
    // The library is first asked for only after the header has passed.
    if (!Sdl())
        return NoLibrary(path);
    // SDL reads straight from bytes, which the caller keeps alive until this returns.
    return LoadAndConvert(Sdl()->RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size())), device, path);
}

DecodedWav DecodeWavFile(const QString& path, const AudioDeviceFormat& device)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return Failed(kWavFileMissing, QStringLiteral("%1\nが見つかりません。").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failed(kWavLoadFailed, QStringLiteral("%1\nを読めません: %2").arg(path, file.errorString()));
    const WavHeaderCheck check = CheckWavHeader(file);
    if (!check.ok())
        return Refused(path, check.reason);
    // The Qt file is closed before SDL opens the same path on its own.
    file.close();
    if (!Sdl())
        return NoLibrary(path);
    // encodeName gives the path as the bytes the local file system uses for it.
    return LoadAndConvert(Sdl()->RWFromFile(QFile::encodeName(path).constData(), "rb"), device, path);
}
