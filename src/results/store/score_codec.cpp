/*
 * Encodes a ScoreRecord into its fixed 44-byte little-endian layout and decodes it back. The five
 * numeric fields fill bytes 0 to 23, and four five-byte text fields follow at 24, 29, 34 and 39.
 * The decode takes its numbers from DecodeScoreRecordFields.
 */
#include "results/store/score_codec.h"

#include <algorithm>
#include <cstring>

namespace {

void PutText(char* dest, const QByteArray& text, char pad)
{
    // Text longer than five bytes is cut; shorter text is padded, so "AB" with ' ' becomes "AB
    // ".
    const qsizetype n = std::min<qsizetype>(text.size(), 5);
    std::memcpy(dest, text.constData(), static_cast<size_t>(n));
    std::memset(dest + n, pad, static_cast<size_t>(5 - n));
}

} // namespace

QByteArray EncodeScoreRecord(const ScoreRecord& record)
{
    QByteArray bytes(kScoreRecordSize, '\0');
    char* p = bytes.data();
    // Doubles go through their bit pattern, so dates and clocks come back exactly.
    qToLittleEndian<quint64>(std::bit_cast<quint64>(record.playDate), p);
    qToLittleEndian<quint64>(std::bit_cast<quint64>(record.playClock), p + 8);
    qToLittleEndian<qint16>(record.pupilNumber, p + 16);
    qToLittleEndian<qint16>(record.level, p + 18);
    qToLittleEndian<qint32>(record.seconds, p + 20);
    PutText(p + 24, record.schoolCode, ' ');
    PutText(p + 29, record.spareText, ' ');
    PutText(p + 34, record.pointsText, ' ');
    // Only the reserved field pads with NUL bytes; the other three pad with spaces.
    PutText(p + 39, record.reservedText, '\0');
    return bytes;
}

ScoreRecord DecodeScoreRecord(const char* bytes44)
{
    const ScoreRecordFields f = DecodeScoreRecordFields(bytes44);
    ScoreRecord r;
    r.playDate = f.playDate;
    r.playClock = f.playClock;
    r.pupilNumber = f.pupilNumber;
    r.level = f.level;
    r.seconds = f.seconds;
    // All five bytes are kept, padding included, so decoding and re-encoding gives the same bytes.
    r.schoolCode = QByteArray(bytes44 + 24, 5);
    r.spareText = QByteArray(bytes44 + 29, 5);
    r.pointsText = QByteArray(bytes44 + 34, 5);
    r.reservedText = QByteArray(bytes44 + 39, 5);
    return r;
}
