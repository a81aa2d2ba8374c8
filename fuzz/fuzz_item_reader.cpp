// The item reader of the data files, and the leading-number rule applied to every item.
#include "common/item_reader.h"
#include "common/leading_number.h"
#include "common/text_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = DecodeDataText(FuzzBytes(data, size));
    ItemReader reader(text);
    while (!reader.AtEnd()) {
        const TextItem item = reader.Next();
        (void)LeadingNumber(item.text);
        (void)LeadingInt(item.text);
        if (item.isDate)
            (void)item.date.toJulianDay();
    }
    (void)LeadingNumber(text);
    (void)LeadingInt(text);
    return 0;
}
