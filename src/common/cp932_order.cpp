/*
 * Turns text into byte keys that compare in CP932 byte order, after folding ASCII capitals to
 * lower case. One KeyEncoder is created on first use and guarded by a mutex. It caches the CP932
 * code of every UTF-16 unit it has met, so iconv runs at most once per unit. Cp932Compare compares
 * the keys of its two arguments.
 */
#include "common/cp932_order.h"

#include "common/cp932.h"

#include <QtEndian>
#include <array>
#include <cstdint>
#include <iconv.h>
#include <memory>
#include <mutex>

namespace {

// The CP932 code of each UTF-16 unit, looked up once through one kept conversion descriptor: the
// name list builds a key for every pupil on every rebuild, and opening a converter per key costs
// about a tenth of a millisecond.
class KeyEncoder {
public:
    KeyEncoder() : cd_(iconv_open("CP932", "UTF-16LE")) { codes_.fill(kUnknown); }
    ~KeyEncoder()
    {
        if (Valid())
            iconv_close(cd_);
    }
    KeyEncoder(const KeyEncoder&) = delete;
    KeyEncoder& operator=(const KeyEncoder&) = delete;

    void Append(QChar c, QByteArray& key)
    {
        // One slot per UTF-16 unit; kUnknown marks a slot not yet looked up.
        std::uint32_t& code = codes_[c.unicode()];
        if (code == kUnknown)
            code = Lookup(c);
        if (code == kUnencodable) {
            // An unencodable unit is written as 0xFF followed by its own high and low byte, so
            // such characters still order among themselves by code point.
            key += char(0xFF);
            key += char(c.unicode() >> 8);
            key += char(c.unicode() & 0xFF);
        } else if (code > 0xFF) {
            // Two-byte codes go high byte first, so byte order matches numeric order.
            key += char(code >> 8);
            key += char(code & 0xFF);
        } else {
            key += char(code);
        }
    }

private:
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
    static constexpr std::uint32_t kUnencodable = 0xFFFFFFFEu;

    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    std::uint32_t Lookup(QChar c)
    {
        if (!Valid() || c.isSurrogate())
            return kUnencodable;
        char in[2];
        // The twin is looked up, so 〜 U+301C gets the code of ～ U+FF5E and sorts with it.
        qToLittleEndian<quint16>(Cp932Twin(c).unicode(), in);
        char out[8];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = sizeof in;
        size_t outLeft = sizeof out;
        const size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
        // Resets the kept descriptor so one lookup leaves no state for the next.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        const size_t produced = sizeof out - outLeft;
        if (rc == static_cast<size_t>(-1) || inLeft != 0)
            return kUnencodable;
        const auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(out[i])); };
        if (produced == 1)
            return byte(0);
        if (produced == 2)
            return (byte(0) << 8) | byte(1);
        return kUnencodable;
    }

    iconv_t cd_;
    std::array<std::uint32_t, 65536> codes_;
};

} // namespace

QByteArray Cp932OrderKey(const QString& text)
{
    static std::mutex lock;
    static const std::unique_ptr<KeyEncoder> encoder = std::make_unique<KeyEncoder>();
    QByteArray key;
    key.reserve(text.size() * 2);
    const std::lock_guard<std::mutex> hold(lock);
    for (const QChar c : text)
        encoder->Append((c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c, key);
    return key;
}

int Cp932Compare(const QString& a, const QString& b)
{
    // QByteArray compares as unsigned bytes.
    const int c = Cp932OrderKey(a).compare(Cp932OrderKey(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
