// The sound player's WAV header check, loading and conversion to the device format, up to the
// point where the samples would be queued on the device.
#include "fuzz_support.h"
#include "media/wav_decode.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const AudioDeviceFormat device{}; // 44100 Hz, 16-bit, stereo: what the player asks for
    const DecodedWav wav = DecodeWavBytes(FuzzBytes(data, size), device, QStringLiteral("fuzz.wav"));
    // Whatever is accepted stays within the play time the player allows (a little rounding aside).
    if (wav.result.ok() && wav.seconds > 61.0)
        std::abort();
    return 0;
}
