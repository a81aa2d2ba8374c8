// The text of the local pages shown on the name screen and the hub, and page addresses.
#include "fuzz_support.h"
#include "media/page_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    (void)DecodePageText(bytes);
    (void)DeclaredPageCharset(bytes);
    (void)PageAddressToPath(QString::fromUtf8(bytes.left(512)));
    return 0;
}
