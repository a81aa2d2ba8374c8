#pragma once
#include "platform/audio_player.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

// The sample format the audio device was opened with.
struct AudioDeviceFormat {
    int freq = 44100;
    std::uint16_t format = 0x8010; // AUDIO_S16LSB
    std::uint8_t channels = 2;
};

// Samples ready to queue on the device, or the reason why the file cannot be played.
struct DecodedWav {
    PlayResult result;
    std::vector<std::uint8_t> samples;
    double seconds = 0.0; // play time of the samples on the device
};

// Result codes of the sound player (the sound library itself has none).
enum WavPlayCode {
    kWavOk = 0, kWavFileMissing = 2, kWavDeviceFailed = 3, kWavLoadFailed = 4, kWavNoData = 5,
    kWavConvertFailed = 6, kWavQueueFailed = 7, kWavStalled = 8, kWavRefused = 9
};

// Checks the header (CheckWavHeader), loads the WAV with the sound library, refuses a decoded
// sound longer than 60 seconds, and converts it to the device's format. `path` names the file in
// messages; `bytes` are its contents.
DecodedWav DecodeWavBytes(const QByteArray& bytes, const AudioDeviceFormat& device, const QString& path);
// The same for a file on disk.
DecodedWav DecodeWavFile(const QString& path, const AudioDeviceFormat& device);
