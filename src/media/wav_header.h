#pragma once
#include <QString>
#include <cstdint>

class QIODevice;

// What the RIFF header of a WAV file declares, read without loading the samples.
struct WavHeader {
    int formatTag = 0;       // 1 PCM, 3 float, 0xFFFE extensible, others compressed
    int channels = 0;
    std::int64_t sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;
    std::int64_t dataBytes = 0; // declared length of the data chunk
    std::int64_t fileBytes = 0;
};

// The outcome of the check: an empty reason means the file may be handed to the decoder.
struct WavHeaderCheck {
    WavHeader header;
    QString reason; // Japanese, for the message shown to the teacher
    bool ok() const { return reason.isEmpty(); }
};

// Limits of a sound file we are willing to decode: anything beyond them is a damaged or foreign file
// that would make the decoder allocate gigabytes or keep the screen frozen for minutes.
constexpr std::int64_t kWavMinRate = 4000;
constexpr std::int64_t kWavMaxRate = 192000;
constexpr int kWavMaxChannels = 8;
constexpr double kWavMaxSeconds = 60.0;

// Walks the chunks of a RIFF/WAVE file up to its data chunk and refuses a rate outside
// 4000..192000 Hz, a channel count outside 1..8, a data chunk longer than the rest of the file,
// or an uncompressed sound longer than 60 seconds. The device is read from its current position
// to the data chunk's header; the samples themselves are skipped.
WavHeaderCheck CheckWavHeader(QIODevice& file);

// Play time in seconds of decoded samples, for the length check of compressed formats.
double WavPlaySeconds(std::int64_t bytes, int bytesPerFrame, std::int64_t rate);
