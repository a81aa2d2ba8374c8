// The per-level criteria table.
#include "common/text_file.h"
#include "fuzz_support.h"
#include "results/criteria_table.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Made once and reset to a default table before each input, so no entry from an earlier input
    // survives into the parse.
    static auto table = std::make_unique<CriteriaTable>();
    *table = CriteriaTable{};
    (void)ParseLevelCriteria(DecodeDataText(FuzzBytes(data, size)), *table);
    return 0;
}
