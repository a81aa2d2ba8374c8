// The committed demo installation must stay a valid data tree: every file in CP932 with CR LF, the
// configuration loadable, every role that the program plays defined, and every sound it names made
// by the build's generator.
#include "data_tree_fixture.h"

#include "common/cp932.h"
#include "common/item_reader.h"
#include "common/leading_number.h"
#include "common/text_file.h"
#include "media/sdl_audio_player.h"
#include "media/sound_cues.h"
#include "startup/app_state.h"
#include "results/program_configuration.h"

#include <QDirIterator>
#include <QProcess>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Every slot reads from data_, which initTestCase fills with the demo data folder, so the other
// slots depend on it having run first; QtTest calls it before any of them.
class TestDemoTree : public QObject {
    Q_OBJECT
    QString data_;

    // Reads a file under data_; a failed read yields an empty array, so a missing file fails the
    // caller's content check rather than failing here.
    QByteArray Bytes(const QString& rel)
    {
        auto b = ReadWholeFile(data_ + rel);
        return b.ok() ? b.value() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // CTest provides the source folder through the environment; a skip inside initTestCase
        // skips every slot of this class.
        const QString source = qEnvironmentVariable("KETAWAZA_SOURCE_DIR");
        if (source.isEmpty())
            QSKIP("KETAWAZA_SOURCE_DIR is not set (run through CTest)");
        // The trailing separator lets callers append relative names such as "新名簿.txt" directly.
        data_ = source + u"/demo/data/"_s;
        QVERIFY(QFileInfo(data_).isDir());
    }

    void textFilesAreCp932WithCrLf()
    {
        // Only .txt and .htm files are checked, in every subfolder; files with other extensions
        // are not counted.
        QDirIterator it(data_, {u"*.txt"_s, u"*.htm"_s}, QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            ++files;
            auto bytes = ReadWholeFile(path);
            QVERIFY2(bytes.ok(), qPrintable(bytes.error()));
            // A strict decode fails on any byte sequence that CP932 does not define, so a file
            // saved as UTF-8 fails here and its path is reported.
            QVERIFY2(DecodeCp932Strict(bytes.value()).ok(), qPrintable(path));
            // The file must end in CR LF, so a file without a final line break fails even when
            // every inner line is correct.
            QVERIFY2(bytes->endsWith("\r\n"), qPrintable(path));
            const QByteArray b = bytes.value();
            // Every LF needs a CR just before it; the i > 0 test makes a file that begins with LF
            // fail instead of reading before the array.
            for (qsizetype i = 0; i < b.size(); ++i)
                if (b[i] == '\n')
                    QVERIFY2(i > 0 && b[i - 1] == '\r', qPrintable(path));
        }
        // The count fixes the tree at six text and page files, so adding or removing one means
        // changing this number.
        QCOMPARE(files, 6);
    }

    void loadsAsInstalled()
    {
        // Builds an installed layout in a temporary folder: a program folder named ケタワザ under
        // progs, with the path file beside it pointing at the demo data.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.path() + u"/progs/ケタワザ"_s;
        QVERIFY(QDir().mkpath(program));
        QVERIFY(WriteCp932(dir.path() + u"/progs/パスデータ.txt"_s, DataTreeFixture::PathFileText(data_)));
        auto app = std::make_unique<AppState>();
        const Status st = LoadConfiguration(*app, program);
        QVERIFY2(st.ok(), qPrintable(st.error()));
        QCOMPARE(app->schoolYearStartMonth, 4.0);
        QCOMPARE(app->schoolCode, u"01234"_s);
        QCOMPARE(app->schoolName, u"ケタワザ塾"_s);
        QCOMPARE(app->includeFlaggedPupils, 0.0);
        // Levels 1 and 2 each need a lowest pass time above the target time, positive counts and
        // multiplier, and positive day windows.
        for (int level = 1; level <= 2; ++level) {
            const LevelCriteria& c = app->criteria[static_cast<std::size_t>(level)];
            QVERIFY(c.targetTime > 0 && c.lowestPassTime > c.targetTime);
            QVERIFY(c.clearPoints > 0 && c.clearCount > 0 && c.pointMultiplier > 0);
            QVERIFY(c.passWindowDays.AsNumber() > 0 && c.overuseWindowDays.AsNumber() > 0);
        }
        // Slot 0 is compared as text, unlike the levels above, which are checked as numbers.
        QCOMPARE(app->criteria[0].overuseCount.ToString(), u"禁回"_s);
        // Roles 1 to 10 each need a count text whose leading integer is at least 1; a failure
        // reports the role's name from kSoundRoleNames.
        for (int role = 1; role <= 10; ++role)
            QVERIFY2(LeadingInt(app->soundRoles[static_cast<std::size_t>(role)].countText) >= 1,
                     qPrintable(kSoundRoleNames[static_cast<std::size_t>(role)]));
        QVERIFY(QFile::exists(app->paths.dataFolder + u"PageName.htm"_s));
        QVERIFY(QFile::exists(app->paths.dataFolder + u"PageSeisekisita.htm"_s));
    }

    void rosterHasEveryKindOfLine()
    {
        // The roster has eight items per line, so a size that is not a multiple of eight means a
        // broken line.
        const QList<TextItem> items = SplitItems(DecodeCp932(Bytes(u"新名簿.txt"_s)));
        QCOMPARE(items.size() % 8, 0);
        const int lines = static_cast<int>(items.size() / 8);
        QVERIFY(lines >= 25);
        QSet<int> statuses;
        QSet<int> grades;
        bool teacher = false;
        for (int i = 0; i < lines; ++i) {
            // Item 1 of a line is the cohort, item 4 is the name and item 5 is the status.
            const int cohort = items[i * 8 + 1].text.toInt();
            // Grade is 2026 minus cohort minus 6: a cohort of 2020 gives grade 0, and one of 2014
            // gives grade 6.
            grades << 2026 - cohort - 6;
            statuses << items[i * 8 + 5].text.toInt();
            teacher = teacher || items[i * 8 + 4].text == u"先生";
        }
        QVERIFY(teacher);
        // The statuses must be exactly 0, 1 and 2; a missing value or any other value fails.
        QCOMPARE(statuses, (QSet<int>{0, 1, 2}));
        QVERIFY(grades.contains(0));   // kindergarten
        QVERIFY(grades.contains(6));   // elementary
        QVERIFY(grades.contains(8));   // junior high
        QVERIFY(grades.contains(12));  // high school
    }

    void pagesDeclareTheirCharset()
    {
        // The raw bytes are searched without decoding, so the charset declaration must appear as
        // plain ASCII in each page.
        for (const QString& page : {u"ケタワザ/PageName.htm"_s, u"ケタワザ/PageSeisekisita.htm"_s})
            QVERIFY2(Bytes(page).contains("charset=Shift_JIS"), qPrintable(page));
    }

    // The welcome page names the button the name screen really has.
    void welcomePageMatchesTheScreen()
    {
        // The page is decoded from CP932 first, because the Japanese search strings would not
        // match the raw bytes.
        const QString page = DecodeCp932(Bytes(u"ケタワザ/PageName.htm"_s));
        QVERIFY2(!page.contains(u"「決定」"_s), qPrintable(page));
        QVERIFY2(page.contains(u"「名前を選んでココをクリック」"_s), qPrintable(page));
    }

    // The pupil's card on the welcome page names the keys the drill answers to: Space answers,
    // "+" twice after a mistake moves on, the up arrow clears.
    void welcomePageCarriesThePupilsCard_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("does");
        QTest::newRow("space") << u"スペース"_s << u"答える"_s;
        QTest::newRow("plus twice") << u"「＋」を２回"_s << u"次の問題"_s;
        QTest::newRow("up arrow") << u"↑"_s << u"全部消す"_s;
    }
    void welcomePageCarriesThePupilsCard()
    {
        QFETCH(QString, key);
        QFETCH(QString, does);
        const QString page = DecodeCp932(Bytes(u"ケタワザ/PageName.htm"_s));
        // Key and action share one row of the card's table.
        const QStringList rows = page.split(u"<tr>"_s);
        bool found = false;
        for (const QString& row : rows)
            found = found || (row.contains(u"<b>"_s + key + u"</b>"_s) && row.contains(does));
        QVERIFY2(found, qPrintable(key));
    }

    // The README's manual start command must not stop at the fourth answer on a PC without a
    // sound device: it names the silent sound driver.
    void readmeStartCommandHasTheSilentDriver()
    {
        QFile readme(qEnvironmentVariable("KETAWAZA_SOURCE_DIR") + u"/README.md"_s);
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
        int commands = 0;
        for (const QString& line : lines) {
            // A line counts as a start command when it begins with xvfb-run or contains it between
            // spaces; each such line must begin with the dummy driver setting.
            if (!line.startsWith(u"xvfb-run"_s) && !line.contains(u" xvfb-run "_s))
                continue;
            ++commands;
            QVERIFY2(line.startsWith(u"SDL_AUDIODRIVER=dummy "_s), qPrintable(line));
        }
        // At least one command must be found, so a README with no start command fails instead of
        // passing with nothing checked.
        QVERIFY(commands > 0);
    }

    // The build's generator makes every sound the role file names, and the fixed ones.
    void generatorMakesEverySound()
    {
        const QString tool = qEnvironmentVariable("KETAWAZA_BINARY_DIR") + u"/make_demo_wavs"_s;
        // When the generator has not been built, only this slot is skipped.
        if (!QFileInfo(tool).isExecutable())
            QSKIP("make_demo_wavs is not built");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Only the role file is copied in; the generator gets the folder as its one argument and
        // writes the WAV files there.
        QVERIFY(QFile::copy(data_ + u"音フォルダ/新音ファイル.txt"_s, dir.filePath(u"新音ファイル.txt"_s)));
        QProcess p;
        p.start(tool, {dir.path()});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);

        auto app = std::make_unique<AppState>();
        // The trailing separator matters because LoadSoundRoles reads the copied role file from
        // this folder.
        app->paths.soundFolder = dir.path() + u"/"_s;
        QVERIFY(LoadSoundRoles(*app).ok());
        // Three fixed names, plus variants 1 to count of every role.
        QStringList names = {u"最高1"_s, u"合格"_s, u"警告1"_s};
        for (int role = 1; role <= 10; ++role) {
            const SoundCue& cue = app->soundRoles[static_cast<std::size_t>(role)];
            // A count text that is not a plain number converts to 0 and adds no variants.
            for (int j = 1; j <= cue.countText.toInt(); ++j)
                names << cue.variants[static_cast<std::size_t>(j)];
        }
        for (const QString& name : names) {
            // The bounds work out to 44 + 2 * 22050 / 5 = 8864 bytes and 44 + 2 * 22050 * 6 / 10 =
            // 26504 bytes.
            const QFileInfo wav(dir.filePath(name + u".wav"_s));
            QVERIFY2(wav.exists(), qPrintable(wav.filePath()));
            // 0.2 to 0.6 s of 16-bit mono at 22050 Hz, after the 44-byte header.
            QVERIFY2(wav.size() >= 44 + 2 * 22050 / 5 && wav.size() <= 44 + 2 * 22050 * 6 / 10, qPrintable(wav.filePath()));
        }
        SdlAudioPlayer player;
        // Plays one generated file synchronously through SDL, so a file that SDL cannot open or
        // play fails here with its error text.
        const PlayResult played = player.PlaySync(dir.filePath(u"正解 チャイム.wav"_s));
        QVERIFY2(played.ok(), qPrintable(played.errorText));
    }
};

QTEST_GUILESS_MAIN(TestDemoTree)
#include "tst_demo_tree.moc"
