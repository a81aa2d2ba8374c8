#include "media/sdl_audio_player.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A RIFF/WAVE file of 16-bit PCM mono samples.
QByteArray Wav(int sampleRate, const QList<qint16>& samples)
{
    auto le32 = [](QByteArray& b, quint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); };
    auto le16 = [](QByteArray& b, quint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); };
    const quint32 dataBytes = static_cast<quint32>(samples.size() * 2);
    QByteArray b("RIFF");
    le32(b, 36 + dataBytes);
    b.append("WAVEfmt ");
    le32(b, 16);
    le16(b, 1);  // PCM
    le16(b, 1);  // mono
    le32(b, static_cast<quint32>(sampleRate));
    le32(b, static_cast<quint32>(sampleRate * 2));
    le16(b, 2);
    le16(b, 16);
    b.append("data");
    le32(b, dataBytes);
    for (qint16 s : samples)
        le16(b, static_cast<quint16>(s));
    return b;
}

QList<qint16> Tone(int sampleRate, double seconds, double hz)
{
    QList<qint16> s;
    const int n = static_cast<int>(sampleRate * seconds);
    for (int i = 0; i < n; ++i)
        s << static_cast<qint16>(8000 * std::sin(2 * M_PI * hz * i / sampleRate));
    return s;
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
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
        if (!bytes.isEmpty())
            QVERIFY(Write(path, bytes));
        const PlayResult r = player_.PlaySync(path);
        QVERIFY(r.code != 0);
        QVERIFY2(r.errorText.contains(path), qPrintable(r.errorText));
        QVERIFY2(r.errorText.contains(phrase), qPrintable(r.errorText));
        // A failure leaves the player usable.
        const QString good = dir_.filePath(u"after.wav"_s);
        QVERIFY(Write(good, Wav(22050, Tone(22050, 0.05, 440))));
        QCOMPARE(player_.PlaySync(good).code, 0);
    }
};

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "tst_sound_player.moc"
