// The mistake log's reader and how it follows a growing file. The input is a script: bytes
// appended in pieces of any size (a line split anywhere), the file cut shorter, replaced by
// another, or a byte changed near where the last read stopped. After every step the counts the
// follower has built piece by piece must equal a whole read of the file as it is then.
#include "drill/mistake_counts.h"
#include "drill/mistake_log.h"
#include "fuzz_support.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class MemorySource final : public MistakeLogSource {
public:
    QByteArray bytes;
    quint64 identity = 1;

    bool Look(quint64& id, qint64& length, QString&) override
    {
        id = identity;
        length = bytes.size();
        return true;
    }
    qint64 ReadAt(qint64 offset, char* buffer, qint64 size, QString&) override
    {
        if (offset < 0 || offset > bytes.size())
            return 0;
        const qint64 n = std::min<qint64>(size, bytes.size() - offset);
        std::memcpy(buffer, bytes.constData() + offset, static_cast<size_t>(n));
        return n;
    }
};

void Fail(const char* what)
{
    std::fprintf(stderr, "mistake log follower differs from a whole read: %s\n", what);
    std::abort();
}

bool TornTail(QByteArrayView tail)
{
    return tail.size() > kMistakeLongestLine + 1 || !IsBlankMistakeLine(tail);
}

void Check(const MistakeLogFollower& follower, const QByteArray& bytes)
{
    const qsizetype whole = bytes.lastIndexOf('\n') + 1;
    MistakeCounts expected;
    expected.AddLines(QByteArrayView(bytes).first(whole));
    const MistakeCounts& got = follower.Counts();
    if (got.Flattened() != expected.Flattened())
        Fail("counts");
    if (got.DamagedLines() != expected.DamagedLines())
        Fail("damaged lines");
    if (got.Mistakes() != expected.Mistakes())
        Fail("mistakes");
    if (follower.TornTail() != TornTail(QByteArrayView(bytes).sliced(whole)))
        Fail("torn tail");
    for (const MistakeDayTally& t : expected.Flattened()) {
        if (got.PupilName(t.pupilNumber) != expected.PupilName(t.pupilNumber))
            Fail("pupil name");
    }
    // The reader of whole records takes the same lines.
    if (ParseMistakeLog(bytes.first(whole)).records.size() != expected.Mistakes())
        Fail("records");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    MemorySource source;
    MistakeLogFollower follower;
    QString error;
    while (in.remaining_bytes() > 0) {
        const int step = in.ConsumeIntegralInRange(0, 15);
        if (step < 11) {
            const std::string piece = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, 300));
            source.bytes.append(piece.data(), static_cast<qsizetype>(piece.size()));
        } else if (step == 11) {
            source.bytes.truncate(in.ConsumeIntegralInRange<qsizetype>(0, source.bytes.size()));
        } else if (step == 12) {
            const std::string other = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<size_t>(0, 600));
            source.bytes = QByteArray(other.data(), static_cast<qsizetype>(other.size()));
            ++source.identity;
        } else if (step == 13 && follower.Offset() > 0) {
            // A byte changed where the follower compares: at the start, or just before the offset.
            const qint64 offset = follower.Offset();
            const bool atStart = in.ConsumeBool();
            const qint64 span = std::min<qint64>(64, offset);
            const qint64 at = (atStart ? 0 : offset - span) + in.ConsumeIntegralInRange<qint64>(0, span - 1);
            source.bytes[static_cast<qsizetype>(at)] ^= static_cast<char>(1 + in.ConsumeIntegralInRange(0, 254));
        } else if (step == 14) {
            // Whole lines of the program's own shape, so that counting is exercised, not only damage.
            const int pupil = in.ConsumeIntegralInRange(0, 12);
            const int level = in.ConsumeIntegralInRange(0, 3);
            const int day = in.ConsumeIntegralInRange(1, 28);
            const char* kinds[] = {"Point", "Digits", "Partial", "Addition", "Other", "Unknown"};
            const char* names[] = {"A", "\x8D\x82\x8B\xB4", "B C", ""};
            char line[160];
            std::snprintf(line, sizeof line, "#2026-12-%02d#,\"10:00:00\",%d,\"%s\",%d,\"4.7\",\"0.34\",\"1\",\"%s\"\r\n",
                          day, pupil, names[in.ConsumeIntegralInRange(0, 3)], level,
                          kinds[in.ConsumeIntegralInRange(0, 5)]);
            source.bytes.append(line);
        }
        if (!follower.Update(source, error))
            Fail("read failed");
        Check(follower, source.bytes);
    }
    return 0;
}
