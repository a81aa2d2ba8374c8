// The give-up file of a pupil.
#include "drill/give_up_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = FuzzScratch() + QStringLiteral("ギブ42.csv");
    // Each input overwrites this one scratch file, which is then counted for a fixed day.
    FuzzWrite(path, FuzzBytes(data, size));
    (void)CountGiveUpsOn(path, QDate(2026, 12, 12));
    return 0;
}
