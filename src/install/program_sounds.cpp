/*
 * Synthesizes the program's sounds so a new installation needs no outside files. Render turns a
 * list of notes into 16-bit little-endian mono samples at kRate, and Wav puts a 44-byte RIFF
 * header in front of them. RoleToneWav and FixedSoundWav pick the notes and voice by name.
 * WriteSoundsForRoleFile parses the role file as the program does, writes one WAV per named
 * variant plus the three fixed sounds, and counts each file written. The first failed save stops
 * it.
 */
#include "install/program_sounds.h"

#include "common/leading_number.h"
#include "common/text_file.h"
#include "common/whole_file_save.h"
#include "media/sound_cues.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Note {
    double hz;  // 0 is a rest
    double seconds;
};

enum class Voice { Sine, Bell, Buzz };

// Each note gives seconds × 22050 samples, truncated, so 0.1 s gives 2205 samples. A rest gives
// the same number of zero samples.
QByteArray Render(std::initializer_list<Note> notes, Voice voice, double level)
{
    QByteArray pcm;
    for (const Note& n : notes) {
        const int count = static_cast<int>(n.seconds * kRate);
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Short fades at both ends of every note keep it free of clicks.
            const double fade = std::min({1.0, t / 0.005, (n.seconds - t) / 0.01});
            double s = 0.0;
            if (n.hz > 0) {
                const double phase = 2 * kPi * n.hz * t;
                switch (voice) {
                case Voice::Sine: s = std::sin(phase); break;
                // Bell adds a slightly detuned second partial at 0.4 and decays with exp(-4t).
                // Dividing by 1.4 keeps the sum within ±1. Buzz is a square wave at ±0.6.
                case Voice::Bell: s = (std::sin(phase) + 0.4 * std::sin(2.01 * phase)) * std::exp(-4.0 * t) / 1.4; break;
                case Voice::Buzz: s = std::sin(phase) >= 0 ? 0.6 : -0.6; break;
                }
            }
            char sample[2];
            // With s and fade within ±1 and level at most 0.6 in every call here, the scaled value
            // stays within the 16-bit range.
            qToLittleEndian<qint16>(static_cast<qint16>(std::lround(s * fade * level * 32767)), sample);
            pcm.append(sample, 2);
        }
    }
    return pcm;
}

void Put32(QByteArray& b, quint32 v)
{
    char bytes[4];
    qToLittleEndian<quint32>(v, bytes);
    b.append(bytes, 4);
}

void Put16(QByteArray& b, quint16 v)
{
    char bytes[2];
    qToLittleEndian<quint16>(v, bytes);
    b.append(bytes, 2);
}

QByteArray Wav(const QByteArray& pcm)
{
    QByteArray b("RIFF");
    // The RIFF size is the file size less 8: 36 header bytes after it plus the data.
    Put32(b, static_cast<quint32>(36 + pcm.size()));
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, kRate);
    // Byte rate is 22050 × 2 = 44100, because each mono sample takes 2 bytes. The following 2 is
    // the block align.
    Put32(b, kRate * 2);
    Put16(b, 2);
    Put16(b, 16);
    b += "data";
    Put32(b, static_cast<quint32>(pcm.size()));
    return b + pcm;
}

} // namespace

// Each line is one role: its name, its file names and "*" closing the block. The quotes let "正解
// チャイム" keep its space.
QString ProgramSoundRoleText()
{
    // A name may hold a space.
    return QStringLiteral("正解音1,seikai1,*\r\n"
                          "正解音2,ピンポン,\"正解 チャイム\",*\r\n"
                          "間違い音1,bubu1,*\r\n"
                          "間違い音2,ブブー,*\r\n"
                          "最高音1,saikou_a,*\r\n"
                          "最高音2,saikou_b,*\r\n"
                          "自己最高音1,jiko1,*\r\n"
                          "自己最高音2,やったね,じこベスト,*\r\n"
                          "自己最高音3,jiko3,*\r\n"
                          "不合格音1,ざんねん,*\r\n");
}

QByteArray RoleToneWav(const QString& role, int variant)
{
    // Variant 0 gives lift 1.0 and variant 2 gives 1.12. Rising roles multiply their pitches by it
    // and falling ones divide, so each file of a role differs a little.
    const double lift = 1.0 + 0.06 * variant;
    if (role.startsWith(QStringLiteral("正解音")))
        return Wav(Render({{880 * lift, 0.12}, {1318.5 * lift, 0.22}}, Voice::Bell, 0.6));
    if (role.startsWith(QStringLiteral("間違い音")))
        return Wav(Render({{160 / lift, 0.18}, {0, 0.04}, {140 / lift, 0.22}}, Voice::Buzz, 0.35));
    if (role.startsWith(QStringLiteral("自己最高音")))
        return Wav(Render({{659.3 * lift, 0.1}, {784 * lift, 0.1}, {1046.5 * lift, 0.3}}, Voice::Bell, 0.6));
    if (role.startsWith(QStringLiteral("最高音")))
        return Wav(Render({{523.3 * lift, 0.1}, {659.3 * lift, 0.1}, {784 * lift, 0.1}, {1046.5 * lift, 0.25}}, Voice::Bell, 0.6));
    if (role.startsWith(QStringLiteral("不合格音")))
        return Wav(Render({{392 / lift, 0.2}, {311.1 / lift, 0.35}}, Voice::Sine, 0.45));
    return Wav(Render({{600 * lift, 0.3}}, Voice::Sine, 0.5));
}

QByteArray FixedSoundWav(const QString& name)
{
    if (name == QStringLiteral("最高1"))
        return Wav(Render({{523.3, 0.09}, {659.3, 0.09}, {784, 0.09}, {1046.5, 0.09}, {1318.5, 0.24}}, Voice::Bell, 0.6));
    if (name == QStringLiteral("合格"))
        return Wav(Render({{784, 0.12}, {1046.5, 0.3}}, Voice::Bell, 0.6));
    if (name == QStringLiteral("警告1"))
        return Wav(Render({{1500, 0.08}, {0, 0.05}, {1500, 0.08}}, Voice::Sine, 0.4));
    return Wav(Render({{600, 0.3}}, Voice::Sine, 0.5));
}

Result<int> WriteSoundsForRoleFile(const QString& soundFolder)
{
    const QString folder = soundFolder.endsWith(u'/') ? soundFolder : soundFolder + u'/';
    auto bytes = ReadWholeFile(folder + QStringLiteral("新音ファイル.txt"));
    if (!bytes.ok())
        return Result<int>::Failure(bytes.error());
    SoundRoleTable roles;
    ParseSoundRoles(DecodeDataText(bytes.value()), roles);
    int written = 0;
    const auto save = [&](const QString& name, const QByteArray& wav) -> Status {
        if (Status saved = SaveWholeFile(NativePath(folder + name + QStringLiteral(".wav")), wav); !saved.ok())
            return saved;
        ++written;
        return {};
    };
    // Roles 1 to 10 are read. Variants are capped at 19 as in the installation check, and blank
    // names are skipped. Variant j - 1 makes the first file of each role sound at lift 1.0.
    for (int role = 1; role <= 10; ++role) {
        const SoundCue& cue = roles[static_cast<size_t>(role)];
        const int count = static_cast<int>(LeadingNumber(cue.countText));
        for (int j = 1; j <= count && j <= 19; ++j) {
            const QString name = cue.variants[static_cast<size_t>(j)].trimmed();
            if (name.isEmpty())
                continue;
            if (Status saved = save(name, RoleToneWav(cue.roleName, j - 1)); !saved.ok())
                return Result<int>::Failure(saved.error());
        }
    }
    // The fixed sounds are written whatever the role file holds, because the installation check
    // always looks for these three.
    for (const QString& name : {QStringLiteral("最高1"), QStringLiteral("合格"), QStringLiteral("警告1")}) {
        if (Status saved = save(name, FixedSoundWav(name)); !saved.ok())
            return Result<int>::Failure(saved.error());
    }
    return written;
}
