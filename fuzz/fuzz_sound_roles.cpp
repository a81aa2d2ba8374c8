// The sound-role file.
#include "common/text_file.h"
#include "fuzz_support.h"
#include "media/sound_cues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A fresh table for each input, so one parse never sees entries left by another.
    SoundRoleTable table;
    ParseSoundRoles(DecodeDataText(FuzzBytes(data, size)), table);
    return 0;
}
