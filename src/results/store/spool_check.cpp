/*
 * Sorts the bytes of a spool file into records that match what the run writer produces and
 * everything else. CanBeSpooledRun decodes one record's fields and checks, in turn, the date, the
 * time of day, the pupil and level ranges, the seconds, the two fixed text fields and the school
 * code. SortSpooledBytes walks the whole records in order and appends each one to runs or to
 * rejected. Any trailing partial record also goes to rejected, so runs and rejected together hold
 * every input byte.
 */
#include "results/store/spool_check.h"

#include "common/cp932.h"
#include "common/date_serial.h"
#include "results/store/score_codec.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kRecord = kScoreRecordSize;

bool IsWholeNumber(double v) { return std::isfinite(v) && v == std::floor(v); }

// Printable CP932 text, left-aligned and padded with blanks, as the writer stores a school code.
bool IsSchoolCodeText(const char* bytes5)
{
    // Trailing blanks are dropped first, so a code of five blanks means there is no code and is
    // accepted.
    int used = 5;
    while (used > 0 && bytes5[used - 1] == ' ')
        --used;
    if (used == 0)
        return true;
    for (int i = 0; i < used; ++i) {
        const auto c = static_cast<unsigned char>(bytes5[i]);
        // Control bytes are refused before the strict decode, so only printable bytes are decoded.
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    const auto text = DecodeCp932Strict(QByteArray(bytes5, used));
    return text.ok() && !text.value().contains(QChar::ReplacementCharacter);
}

} // namespace

bool CanBeSpooledRun(const char* record44, const QDate& today)
{
    const ScoreRecordFields f = DecodeScoreRecordFields(record44);
    // The lower bound is computed once per process; the upper bound moves with today, and one day
    // past it is allowed.
    static const double kFirstDay = DateSerial(QDate(2000, 1, 1));
    const double lastDay = DateSerial(today) + 1.0;
    if (!IsWholeNumber(f.playDate) || f.playDate < kFirstDay || f.playDate > lastDay)
        return false;
    // The writer stores ClockSerial of a whole second: exactly that value and no other.
    if (!std::isfinite(f.playClock) || f.playClock < 0.0 || f.playClock >= 1.0)
        return false;
    // Round to a whole second and require ClockSerial of that second to give back exactly the
    // stored value; for example, 0.5 gives 43200, while a value a tiny fraction away fails.
    const double second = std::round(f.playClock * 86400.0);
    if (second < 0.0 || second > 86399.0 || ClockSerial(second) != f.playClock)
        return false;
    if (f.pupilNumber < 0 || f.pupilNumber > 9999 || f.level < 1 || f.level > 100)
        return false;
    if (f.seconds < 0 || f.seconds > 99999)
        return false;
    // Bytes 29..33 must be five blanks, and bytes 34..38 must be "0" followed by four blanks.
    if (std::memcmp(record44 + 29, "     ", 5) != 0 || std::memcmp(record44 + 34, "0    ", 5) != 0)
        return false;
    return IsSchoolCodeText(record44 + 24);
}

SortedSpool SortSpooledBytes(const QByteArray& bytes, const QDate& today)
{
    SortedSpool sorted;
    const qsizetype whole = bytes.size() / kRecord * kRecord;
    for (qsizetype at = 0; at < whole; at += kRecord) {
        const char* record = bytes.constData() + at;
        if (CanBeSpooledRun(record, today)) {
            sorted.runs.append(record, kRecord);
        } else {
            sorted.rejected.append(record, kRecord);
            ++sorted.rejectedRecords;
        }
    }
    // The bytes past the last whole record are counted and kept in rejected.
    sorted.tornBytes = static_cast<int>(bytes.size() - whole);
    sorted.rejected += bytes.mid(whole);
    return sorted;
}
