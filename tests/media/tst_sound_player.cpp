/*
 * Tests the SDL audio player against WAV files built byte by byte in a temporary folder. Each
 * data-driven slot pairs a table of names, bytes and expected Japanese phrases with a body that
 * writes the file, calls PlaySync and checks the returned code and errorText. One player_ is
 * shared by every case, so a failed play is followed by a good one to show the player still works.
 * acceptsTheLimits checks CheckWavHeader on an in-memory buffer without playing anything. main
 * also serves as the child process of the SIGTERM test when KETAWAZA_PLAY_CHILD is set.
 */
#include "media/sdl_audio_player.h"
#include "media/sound_cues.h"
#include "media/wav_header.h"
#include "startup/app_state.h"
#include "support/fakes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Appends v as four little-endian bytes; Le16 below does the same with two bytes.
void Le32(QByteArray& b, quint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); }
void Le16(QByteArray& b, quint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); }

// A RIFF/WAVE header of PCM samples, with the data chunk declaring `declaredBytes` and followed by
// `actualBytes` zero bytes: a damaged file is one whose header lies.
QByteArray WavHeaderOnly(quint32 sampleRate, quint16 channels, quint16 bits, quint32 declaredBytes,
                         int actualBytes)
{
    QByteArray b("RIFF");
    // The 36 counts every header byte after this field: "WAVE", "fmt ", its size, the 16-byte
    // format body, "data" and its size, so the full header is 44 bytes.
    Le32(b, static_cast<quint32>(36 + actualBytes));
    b.append("WAVEfmt ");
    Le32(b, 16);
    Le16(b, 1); // PCM
    Le16(b, channels);
    Le32(b, sampleRate);
    // Byte rate is rate × channels × bytes per sample; 22050 Hz mono 16-bit gives 44100.
    Le32(b, sampleRate * channels * (bits / 8));
    Le16(b, static_cast<quint16>(channels * (bits / 8)));
    Le16(b, bits);
    b.append("data");
    // The declared size is written apart from the bytes really appended, which is how the damaged
    // headers are made.
    Le32(b, declaredBytes);
    b.append(QByteArray(actualBytes, '\0'));
    return b;
}

// A RIFF/WAVE file of 16-bit PCM mono samples.
QByteArray Wav(int sampleRate, const QList<qint16>& samples)
{
    QByteArray data;
    for (qint16 s : samples)
        Le16(data, static_cast<quint16>(s));
    // The header is built with no data, so its RIFF size says 36; the next line rewrites the size
    // field at offset 4 to count the samples. For 0.15 s at 22050 Hz this is 3307 samples, 6614
    // bytes, RIFF size 6650.
    QByteArray b = WavHeaderOnly(static_cast<quint32>(sampleRate), 1, 16, static_cast<quint32>(data.size()), 0);
    qToLittleEndian(static_cast<quint32>(36 + data.size()), b.data() + 4);
    return b + data;
}

QList<qint16> Tone(int sampleRate, double seconds, double hz)
{
    QList<qint16> s;
    // Truncates, so 22050 × 0.15 = 3307.5 gives 3307 samples.
    const int n = static_cast<int>(sampleRate * seconds);
    for (int i = 0; i < n; ++i)
        s << static_cast<qint16>(8000 * std::sin(2 * M_PI * hz * i / sampleRate));
    return s;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure, as does a failed open.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Runs the real SDL player on SDL's dummy driver (set by CTest), which plays in real time.
class TestSoundPlayer : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    SdlAudioPlayer player_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // The dummy driver is set only when nothing else is, so a driver chosen outside the test
        // wins.
        if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
            qputenv("SDL_AUDIODRIVER", "dummy");
    }

    void playsGeneratedWav_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rate");
        QTest::newRow("22050 Hz, converted to the device") << u"正解.wav"_s << 22050;
        QTest::newRow("device rate, folder with a space") << u"a b/音 1.wav"_s << 44100;
        QTest::newRow("odd rate") << u"odd.wav"_s << 11025;
    }
    void playsGeneratedWav()
    {
        QFETCH(QString, name);
        QFETCH(int, rate);
        const QString path = dir_.filePath(name);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(Write(path, Wav(rate, Tone(rate, 0.15, 660))));
        const PlayResult r = player_.PlaySync(path);
        QVERIFY2(r.ok(), qPrintable(r.errorText));
        QCOMPARE(r.code, 0);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("missing file") << u"ない.wav"_s << QByteArray() << u"見つかりません"_s;
        QTest::newRow("header without data") << u"empty.wav"_s << Wav(22050, {}) << u"音のデータがありません"_s;
        QTest::newRow("not a wave file") << u"text.wav"_s << QByteArray("hello, this is not a sound") << u"読めません"_s;
    }
    void failures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, phrase);
        const QString path = dir_.filePath(name);
        // The missing-file row has no bytes, so nothing is written and the path does not exist.
        if (!bytes.isEmpty())
            QVERIFY(Write(path, bytes));
        const PlayResult r = player_.PlaySync(path);
        QVERIFY(r.code != 0);
        QVERIFY2(r.errorText.contains(path), qPrintable(r.errorText));
        QVERIFY2(r.errorText.contains(phrase), qPrintable(r.errorText));
        // A failure leaves the player usable.
        const QString good = dir_.filePath(u"after.wav"_s);
        // A short good play after each failure proves the shared player_ recovered.
        QVERIFY(Write(good, Wav(22050, Tone(22050, 0.05, 440))));
        QCOMPARE(player_.PlaySync(good).code, 0);
    }

    // A damaged sound file in the shared folder must neither crash the program nor freeze it: it is
    // refused before anything is allocated or converted, as a failed play.
    void refusesDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("phrase");
        // The rows sit just outside the limits that acceptsTheLimits accepts: 3999 and 192001 Hz
        // against 4000 and 192000, 0 and 9 channels against 8, and 61 seconds against 60.
        QTest::newRow("1 Hz, 4000 frames in 4 KB")
            << WavHeaderOnly(1, 1, 8, 4000, 4000) << u"サンプリング周波数 1 Hz"_s;
        QTest::newRow("3999 Hz") << WavHeaderOnly(3999, 1, 16, 800, 800) << u"3999 Hz"_s;
        QTest::newRow("192001 Hz") << WavHeaderOnly(192001, 1, 16, 800, 800) << u"192001 Hz"_s;
        QTest::newRow("no channel") << WavHeaderOnly(22050, 0, 16, 800, 800) << u"チャンネル数 0"_s;
        QTest::newRow("nine channels") << WavHeaderOnly(22050, 9, 16, 1800, 1800) << u"チャンネル数 9"_s;
        // The header declares about 4 GB while the file holds only the 44-byte header.
        QTest::newRow("36 bytes declaring 4 GB of data")
            << WavHeaderOnly(22050, 1, 16, 0xFFFFFFF0u, 0) << u"ファイルの大きさを超えています"_s;
        QTest::newRow("data chunk one byte longer than the file")
            << WavHeaderOnly(22050, 1, 16, 801, 800) << u"ファイルの大きさを超えています"_s;
        // At 4000 Hz, mono and 8-bit, 61 seconds is 244000 bytes.
        QTest::newRow("61 seconds at 4000 Hz") << WavHeaderOnly(4000, 1, 8, 4000 * 61, 4000 * 61)
                                               << u"長すぎます"_s;
        // Twenty bytes: RIFF, a size of 12, WAVE, and an empty data chunk with no fmt chunk before
        // it.
        QTest::newRow("data before the format") << QByteArray("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20)
                                                << u"fmt"_s;
    }
    void refusesDamagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, phrase);
        const QString path = dir_.filePath(u"damaged.wav"_s);
        QVERIFY(Write(path, bytes));
        const PlayResult r = player_.PlaySync(path);
        // Refusals must come back as kRefused, not as some other failure code.
        QCOMPARE(r.code, int(SdlAudioPlayer::kRefused));
        QVERIFY2(r.errorText.contains(path) && r.errorText.contains(phrase), qPrintable(r.errorText));
    }

    void acceptsTheLimits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("4000 Hz, 60 seconds") << WavHeaderOnly(4000, 1, 8, 4000 * 60, 4000 * 60);
        QTest::newRow("192000 Hz, 8 channels") << WavHeaderOnly(192000, 8, 16, 1600, 1600);
        QByteArray listFirst = WavHeaderOnly(22050, 1, 16, 100, 100);
        // Inserted at offset 12, just after "WAVE": a LIST chunk declaring 3 bytes plus one pad
        // byte, 12 bytes in all, which the checker must step over to reach fmt.
        listFirst.insert(12, QByteArray("LIST\x03\0\0\0abc\0", 12)); // odd chunk, padded
        QTest::newRow("a padded chunk before the format") << listFirst;
    }
    void acceptsTheLimits()
    {
        QFETCH(QByteArray, bytes);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const WavHeaderCheck check = CheckWavHeader(buffer);
        QVERIFY2(check.ok(), qPrintable(check.reason));
    }

    // A refused file counts in the failure watch of the right- and wrong-answer cues, like a
    // missing one.
    void refusedFileIsAFailedPlay()
    {
        QVERIFY(Write(dir_.filePath(u"ok.wav"_s), Wav(22050, Tone(22050, 0.05, 440))));
        QVERIFY(Write(dir_.filePath(u"broken.wav"_s), WavHeaderOnly(1, 1, 8, 4000, 4000)));
        ScriptedRandom random;
        AppState app;
        app.audio = &player_;
        app.random = &random;
        app.paths.soundFolder = dir_.path() + u"/"_s;
        ParseSoundRoles(u"正解音2,broken,*,間違い音2,ok,*"_s, app.soundRoles);
        // Both correct-answer plays hit the refused broken.wav, so the failure count reaches 2;
        // the wrong-answer play of ok.wav succeeds and the count is back to 0.
        PlayCorrectSound(app);
        PlayCorrectSound(app);
        QCOMPARE(app.soundFailures, 2);
        PlayWrongSound(app);
        QCOMPARE(app.soundFailures, 0);
    }

    // The sound library must not take SIGTERM for itself: a shutdown or logout has to end the
    // program even after it has played a sound.
    void endsOnSigtermAfterASound()
    {
        const QString path = dir_.filePath(u"term.wav"_s);
        QVERIFY(Write(path, Wav(22050, Tone(22050, 0.05, 440))));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"KETAWAZA_PLAY_CHILD"_s, path);
        child.setProcessEnvironment(env);
        // The child is this same test binary run again; the environment variable makes main go to
        // RunPlayChild.
        child.setProgram(QCoreApplication::applicationFilePath());
        child.start();
        QVERIFY(child.waitForStarted());
        // Waits for the "played" line, which the child prints only after PlaySync succeeded.
        QVERIFY2(child.waitForReadyRead(30000), "the child did not play its sound");
        QCOMPARE(child.readLine().trimmed(), QByteArray("played"));
        ::kill(static_cast<pid_t>(child.processId()), SIGTERM);
        QVERIFY2(child.waitForFinished(20000), "the child kept running after SIGTERM");
        // The child must end through the signal itself, not through a normal exit.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(child.exitCode(), SIGTERM);
    }
};

namespace {

// The child of endsOnSigtermAfterASound: plays one sound, says so, and waits in its event loop
// as the program does between screens.
int RunPlayChild(int argc, char** argv, const QString& path)
{
    QCoreApplication application(argc, argv);
    SdlAudioPlayer player;
    const PlayResult r = player.PlaySync(path);
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.errorText));
        // On a failed play the child exits without printing "played", so the parent's wait for
        // output fails.
        return 3;
    }
    std::printf("played\n");
    std::fflush(stdout);
    // The event loop keeps the child alive until the signal arrives.
    return application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet("KETAWAZA_PLAY_CHILD"))
        return RunPlayChild(argc, argv, qEnvironmentVariable("KETAWAZA_PLAY_CHILD"));
    QCoreApplication application(argc, argv);
    TestSoundPlayer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sound_player.moc"
