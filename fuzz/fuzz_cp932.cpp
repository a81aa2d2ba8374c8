// CP932 decoding (lenient and strict), the encoder on what was decoded, and the UTF-8 check of the
// page viewer.
#include "common/cp932.h"
#include "common/cp932_order.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const QString text = DecodeCp932(bytes);
    const Result<QString> strict = DecodeCp932Strict(bytes);
    // Valid CP932 decodes the same either way and encodes back to text that decodes the same.
    if (strict.ok()) {
        if (strict.value() != text)
            std::abort();
        const Result<QByteArray> again = EncodeCp932(text);
        if (again.ok() && DecodeCp932(again.value()) != text)
            std::abort();
    }
    (void)EncodeCp932Fixed(text, 20);
    (void)Cp932OrderKey(text);
    const bool utf8 = IsValidUtf8(bytes);
    if (utf8 && QString::fromUtf8(bytes).toUtf8() != bytes)
        std::abort();
    return 0;
}
