/*
 * Reads a WAV file's RIFF header through a QIODevice without decoding any sound, and refuses files
 * the player cannot or should not play. CheckWavHeader walks the chunks from the device's current
 * position and records the fmt fields in the result's header. It stops at the first data chunk,
 * where it checks that the data fits in the file and, for formats whose bytes map straight to
 * frames, that the play time is within the limit. A non-empty reason means the file is refused.
 * WavPlaySeconds does the length arithmetic for this check and for the decoder.
 */
#include "media/wav_header.h"

#include <QIODevice>
#include <QtEndian>

namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatFloat = 3;
constexpr int kFormatALaw = 6;
constexpr int kFormatMuLaw = 7;
constexpr int kFormatExtensible = 0xFFFE;

// WAV fields are little-endian and are read that way whatever the host's byte order.
quint32 Le32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint16 Le16(const char* p) { return qFromLittleEndian<quint16>(p); }

// A short read counts as failure, so a truncated header is refused instead of being read as zeros.
bool ReadExactly(QIODevice& file, char* into, qint64 n) { return file.read(into, n) == n; }

// Formats whose bytes map straight to frames, so the play time follows from the header alone.
bool Uncompressed(int formatTag)
{
    return formatTag == kFormatPcm || formatTag == kFormatFloat || formatTag == kFormatALaw ||
           formatTag == kFormatMuLaw || formatTag == kFormatExtensible;
}

// Stores the refusal reason and also returns it. The callers here ignore the return value.
QString Refused(WavHeaderCheck& check, QString reason)
{
    check.reason = std::move(reason);
    return check.reason;
}

} // namespace

double WavPlaySeconds(std::int64_t bytes, int bytesPerFrame, std::int64_t rate)
{
    if (bytesPerFrame <= 0 || rate <= 0)
        return 0.0;
    // Only whole frames count: 10 bytes of 4-byte frames at 1000 Hz make 2 frames, which is 0.002
    // seconds.
    return static_cast<double>(bytes / bytesPerFrame) / static_cast<double>(rate);
}

WavHeaderCheck CheckWavHeader(QIODevice& file)
{
    WavHeaderCheck check;
    WavHeader& h = check.header;
    const qint64 start = file.pos();
    // The file size is measured from where the device currently stands, so the check can start
    // partway into a stream.
    h.fileBytes = file.size() - start;

    char riff[12];
    // Bytes 4 to 7 hold the RIFF size, which is not checked.
    if (!ReadExactly(file, riff, 12) || qstrncmp(riff, "RIFF", 4) != 0 || qstrncmp(riff + 8, "WAVE", 4) != 0) {
        Refused(check, QStringLiteral("WAVE 形式のファイルではありません。"));
        return check;
    }

    bool haveFormat = false;
    // Every chunk moves the position forward by at least its 8-byte header, so the walk ends
    // within the file.
    for (;;) {
        char chunk[8];
        // Running out of chunks means the data chunk is missing if fmt was seen, and fmt itself is
        // missing if it was not.
        if (!ReadExactly(file, chunk, 8)) {
            Refused(check, haveFormat ? QStringLiteral("音のデータがありません。")
                                      : QStringLiteral("音の形式（fmt）が書かれていません。"));
            return check;
        }
        // The field is unsigned 32-bit, and qint64 keeps values above 2 GB positive.
        const qint64 size = Le32(chunk + 4);
        const qint64 bodyAt = file.pos();
        const qint64 left = file.size() - bodyAt;
        if (qstrncmp(chunk, "fmt ", 4) == 0) {
            // 40 bytes leave room after the basic 16 for the extensible extension.
            char fmt[40] = {};
            if (size < 16 || left < 16 || !ReadExactly(file, fmt, 16)) {
                Refused(check, QStringLiteral("音の形式（fmt）が壊れています。"));
                return check;
            }
            h.formatTag = Le16(fmt);
            h.channels = Le16(fmt + 2);
            h.sampleRate = Le32(fmt + 4);
            h.blockAlign = Le16(fmt + 12);
            h.bitsPerSample = Le16(fmt + 14);
            // The extension is read only when both the chunk and the rest of the file hold 40
            // bytes. Otherwise the tag stays 0xFFFE.
            if (h.formatTag == kFormatExtensible && size >= 40 && left >= 40 && file.read(fmt + 16, 24) == 24)
                h.formatTag = Le16(fmt + 24); // the sub-format GUID starts with the plain format tag
            haveFormat = true;
            // Rate and channel count are checked as soon as fmt is read, before any data chunk is
            // reached.
            if (h.sampleRate < kWavMinRate || h.sampleRate > kWavMaxRate) {
                Refused(check, QStringLiteral("サンプリング周波数 %1 Hz は扱えません（%2～%3 Hz）。")
                                   .arg(h.sampleRate).arg(kWavMinRate).arg(kWavMaxRate));
                return check;
            }
            if (h.channels < 1 || h.channels > kWavMaxChannels) {
                Refused(check, QStringLiteral("チャンネル数 %1 は扱えません（1～%2）。").arg(h.channels).arg(kWavMaxChannels));
                return check;
            }
        } else if (qstrncmp(chunk, "data", 4) == 0) {
            // A data chunk that comes before fmt cannot be measured, so it is refused.
            if (!haveFormat) {
                Refused(check, QStringLiteral("音の形式（fmt）が書かれていません。"));
                return check;
            }
            h.dataBytes = size;
            // left counts only the bytes after this chunk's header, so a file cut short is refused
            // here.
            if (size > left) {
                Refused(check, QStringLiteral("音のデータの長さ（%1 バイト）がファイルの大きさを超えています。").arg(size));
                return check;
            }
            if (Uncompressed(h.formatTag)) {
                // Bits are rounded up to whole bytes, so 12-bit mono takes 2 bytes a frame.
                const int frameBytes = h.channels * ((h.bitsPerSample + 7) / 8);
                const double seconds = WavPlaySeconds(size, frameBytes, h.sampleRate);
                if (seconds > kWavMaxSeconds) {
                    Refused(check, QStringLiteral("音が長すぎます（%1 秒、最長 %2 秒）。")
                                       .arg(seconds, 0, 'f', 0).arg(kWavMaxSeconds, 0, 'f', 0));
                    return check;
                }
            }
            // The walk stops at the first data chunk and never reads anything after it. Compressed
            // formats pass here and are measured only after decoding.
            return check;
        }
        // Chunks are padded to an even length.
        const qint64 next = bodyAt + size + (size & 1);
        // An odd size of 5 moves the position 6 bytes. A chunk that reaches past the end of the
        // file means no data chunk follows.
        if (next > file.size() || !file.seek(next)) {
            Refused(check, QStringLiteral("音のデータがありません。"));
            return check;
        }
    }
}
