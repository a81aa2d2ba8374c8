#pragma once
#include "results/store/score_types.h"

#include <QByteArray>
#include <QtEndian>
#include <bit>
#include <cstdint>

// One 44-byte record of the score file in memory and on disk: the one place that knows the layout,
// for the file, its spool and every reader.

// Encodes and decodes one record, byte for byte.
QByteArray EncodeScoreRecord(const ScoreRecord& record);
ScoreRecord DecodeScoreRecord(const char* bytes44);

// The numeric fields of one record: all that the bulk load and the statistics need.
struct ScoreRecordFields {
    double playDate = 0.0;
    double playClock = 0.0;
    std::int16_t pupilNumber = 0;
    std::int16_t level = 0;
    std::int32_t seconds = 0;
};
// Inline: the bulk load and the other readers call it once a record, from their own files.
inline ScoreRecordFields DecodeScoreRecordFields(const char* bytes44)
{
    ScoreRecordFields f;
    f.playDate = std::bit_cast<double>(qFromLittleEndian<quint64>(bytes44));
    f.playClock = std::bit_cast<double>(qFromLittleEndian<quint64>(bytes44 + 8));
    f.pupilNumber = qFromLittleEndian<qint16>(bytes44 + 16);
    f.level = qFromLittleEndian<qint16>(bytes44 + 18);
    f.seconds = qFromLittleEndian<qint32>(bytes44 + 20);
    return f;
}
