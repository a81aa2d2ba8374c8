/*
 * Tests how sound roles are read from the sound list and played. ParseSoundRoles fills a 1-based
 * table of ten roles from text in which a role name opens a block of file names ended by *.
 * LoadSoundRoles reads that text from the sound folder. The play functions pick a variant with
 * AppState's random source and hand the .wav path to its audio. They count failures in AppState,
 * so repeated failures end the program through its shell. Rig wires scripted random, recording
 * audio and recording shell fakes into one AppState with a small role table.
 */
#include "../startup/data_tree_fixture.h"

#include "media/sound_cues.h"
#include "startup/app_state.h"
#include "support/fakes.h"

#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The roles with a count, as "role=count:name,name" in table order.
QString Describe(const SoundRoleTable& table)
{
    QStringList out;
    // Walks roles 1 to 10 in table order, whatever order the text gave.
    for (int r = 1; r <= 10; ++r) {
        const SoundCue& cue = table[static_cast<std::size_t>(r)];
        // A role no block set has an empty countText and is left out, while an empty block gives
        // "0" and stays in.
        if (cue.countText.isEmpty())
            continue;
        QStringList names;
        // Variants are 1-based, from 1 up to the count.
        for (int j = 1; j <= cue.countText.toInt(); ++j)
            names << cue.variants[static_cast<std::size_t>(j)];
        out << u"%1=%2:%3"_s.arg(cue.roleName, cue.countText, names.join(u','));
    }
    return out.join(u' ');
}

// Builds prefix1 to prefixn joined by commas: Names(3, "s") is s1,s2,s3.
QString Names(int n, const QString& prefix)
{
    QStringList names;
    for (int i = 1; i <= n; ++i)
        names << prefix + QString::number(i);
    return names.join(u',');
}

struct Rig {
    std::unique_ptr<AppState> app = std::make_unique<AppState>();
    ScriptedRandom random;
    RecordingAudio audio;
    RecordingShell shell;
    Rig()
    {
        // AppState only points to the fakes owned by Rig, so Rig must outlive any play made
        // through app.
        app->random = &random;
        app->audio = &audio;
        app->shell = &shell;
        app->paths.soundFolder = u"/juku/data/音フォルダ/"_s;
        // Four roles are set: 正解音2 with two files, 間違い音2 and 自己最高音2 with one each, and 不合格音1 with
        // three. The other roles stay unset.
        ParseSoundRoles(u"正解音2,seikai_a,seikai_b,*\r\n間違い音2,machigai,*\r\n"
                        u"自己最高音2,jiko,*\r\n不合格音1,fu1,fu2,fu3,*\r\n"_s,
                        app->soundRoles);
    }
    QString Wav(const QString& base) const { return app->paths.soundFolder + base + u".wav"_s; }
};

} // namespace

class TestSoundCues : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("roles");
        QTest::newRow("one file") << u"正解音2,ok,*"_s << u"正解音2=1:ok"_s;
        // Line breaks separate items like commas, and quotes keep an inner space.
        QTest::newRow("two roles, any order, across lines")
            << u"不合格音1,\"f a\",*\r\n正解音2\r\nok1,ok2,*\r\n"_s << u"正解音2=2:ok1,ok2 不合格音1=1:f a"_s;
        // Items outside a block are ignored until a role name appears.
        QTest::newRow("items outside blocks skipped") << u"メモ,xx,*,正解音2,ok,*,yy"_s << u"正解音2=1:ok"_s;
        // Nineteen names is the most a block can hold.
        QTest::newRow("nineteen names and star as twentieth")
            << u"正解音2,%1,*"_s.arg(Names(19, u"s"_s)) << u"正解音2=19:%1"_s.arg(Names(19, u"s"_s));
        // Twenty names: the star comes too late, so the role is not set; what follows is read as
        // ordinary items again.
        QTest::newRow("twenty names set nothing") << u"正解音2,%1,*,間違い音2,ng,*"_s.arg(Names(20, u"s"_s)) << u"間違い音2=1:ng"_s;
        // A later block for the same role replaces the earlier one whole.
        QTest::newRow("later block replaces")
            << u"正解音2,a,b,c,*,正解音2,d,*"_s << u"正解音2=1:d"_s;
        QTest::newRow("too long later block keeps the earlier one")
            << u"正解音2,a,b,*,正解音2,%1,*"_s.arg(Names(20, u"s"_s)) << u"正解音2=2:a,b"_s;
        // An unfinished block sets nothing, but a role finished before it stays.
        QTest::newRow("file ends inside a block") << u"間違い音2,ng,*,正解音2,a,b"_s << u"間違い音2=1:ng"_s;
        QTest::newRow("file ends right after a role name") << u"正解音2"_s << QString();
        // A block with no names sets the count to 0, not to empty.
        QTest::newRow("empty block") << u"正解音2,*"_s << u"正解音2=0:"_s;
        // A trailing space after a role name is ignored, but a space inside it is not.
        QTest::newRow("role names are exact") << u"正解音 2,a,*,正解音2 ,b,*"_s << u"正解音2=1:b"_s;
        QTest::newRow("empty file") << QString() << QString();
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, roles);
        SoundRoleTable table;
        ParseSoundRoles(text, table);
        QCOMPARE(Describe(table), roles);
        // Role names come from kSoundRoleNames whatever the text holds, even for an empty file.
        for (int r = 1; r <= 10; ++r)
            QCOMPARE(table[static_cast<std::size_t>(r)].roleName, kSoundRoleNames[static_cast<std::size_t>(r)]);
    }

    void variantByRandom_data()
    {
        QTest::addColumn<double>("r");
        QTest::addColumn<QString>("file");
        // With three variants the pick is r × 3 rounded down plus one: 0.333 gives 0.999, so fu1;
        // 0.34 gives 1.02, so fu2; 0.67 gives 2.01, so fu3.
        QTest::newRow("0") << 0.0 << u"fu1"_s;
        QTest::newRow("just under a third") << 0.333 << u"fu1"_s;
        QTest::newRow("a third") << 0.34 << u"fu2"_s;
        QTest::newRow("two thirds") << 0.67 << u"fu3"_s;
        QTest::newRow("just under 1") << 0.999999 << u"fu3"_s;
    }
    void variantByRandom()
    {
        QFETCH(double, r);
        QFETCH(QString, file);
        Rig rig;
        rig.random.script = {r};
        // PlayCue returns 0 when the play succeeds.
        QCOMPARE(PlayCue(*rig.app, kRoleFail1), 0);
        QCOMPARE(rig.audio.played, QStringList{rig.Wav(file)});
    }

    void pathWithSpacesGoesToPlayerWhole()
    {
        Rig rig;
        // Spaces in the folder must not split the path handed to the audio.
        rig.app->paths.soundFolder = u"/home/juku/my data/音 フォルダ/"_s;
        PlayCorrectSound(*rig.app);
        QCOMPARE(rig.audio.played, QStringList{u"/home/juku/my data/音 フォルダ/seikai_b.wav"_s});
    }

    void fixedSounds()
    {
        Rig rig;
        rig.audio.failAll = true;  // failures of these cues are ignored
        PlayOverallBestSound(*rig.app);
        PlayPassSound(*rig.app);
        PlayWarningSound(*rig.app);
        PlayPersonalBestSound(*rig.app);
        // Three of these cues are fixed file names, while the personal best plays jiko, the only
        // file of 自己最高音2.
        QCOMPARE(rig.audio.played, (QStringList{rig.Wav(u"最高1"_s), rig.Wav(u"合格"_s), rig.Wav(u"警告1"_s), rig.Wav(u"jiko"_s)}));
        // Failures of these cues do not count toward the failure watch.
        QCOMPARE(rig.app->soundFailures, 0);
        QVERIFY(rig.shell.messages.isEmpty());
        QVERIFY(!rig.app->programEnded);
    }

    void roleWithoutCountFails()
    {
        Rig rig;
        // Rig never defines 最高音1, so the result is the not-set code with the role named and no
        // play tried.
        const PlayResult r = PlayCueResult(*rig.app, kRoleBest1);
        QCOMPARE(r.code, kSoundRoleNotSetCode);
        QVERIFY2(r.errorText.contains(u"最高音1"_s), qPrintable(r.errorText));
        QVERIFY(rig.audio.played.isEmpty());
    }

    // "ok" / "ng": a right or wrong answer whose play succeeds or fails.
    void failureWatch_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("ended");
        // Right and wrong answers share one count of consecutive failures.
        QTest::newRow("three failures pass") << u"right-ng right-ng wrong-ng"_s << 3 << false;
        // The fourth failure in a row ends the program, and the count then stands at 3.
        QTest::newRow("fourth in a row ends, right and wrong mixed") << u"right-ng wrong-ng right-ng wrong-ng"_s << 3 << true;
        // Any success resets the count, so three more failures after it do not end the program.
        QTest::newRow("success resets") << u"right-ng right-ng right-ng wrong-ok right-ng right-ng right-ng"_s << 3 << false;
        QTest::newRow("success after failures") << u"right-ng right-ok"_s << 0 << false;
    }
    void failureWatch()
    {
        QFETCH(QString, sequence);
        QFETCH(int, failures);
        QFETCH(bool, ended);
        Rig rig;
        for (const QString& step : sequence.split(u' ')) {
            rig.audio.failAll = step.endsWith(u"-ng");
            if (step.startsWith(u"right"))
                PlayCorrectSound(*rig.app);
            else
                PlayWrongSound(*rig.app);
        }
        QCOMPARE(rig.app->soundFailures, failures);
        QCOMPARE(rig.app->programEnded, ended);
        // endedWith is 1 when the shell ended the program, and -1 here means it was never told to.
        QCOMPARE(rig.shell.endedWith, ended ? 1 : -1);
        if (!ended) {
            QVERIFY(rig.shell.messages.isEmpty());
            return;
        }
        QCOMPARE(rig.shell.messages.size(), 1);
        QCOMPARE(rig.shell.messages[0].title, u"音声エラー"_s);
        // Exactly one message, giving the audio error, comes before the end.
        QCOMPARE(rig.shell.messages[0].text,
                 u"音声がでません。先生を呼びなさい。\r\n指定されたデバイスが開かれていないか、認識されていません。"_s);
    }

    // A role the file never defined fails like a missing wave file and counts in the watch.
    void undefinedRoleCountsInWatch()
    {
        Rig rig;
        // Parsing again replaces the whole table, so 間違い音2 is no longer set.
        ParseSoundRoles(u"正解音2,ok,*"_s, rig.app->soundRoles);
        for (int i = 0; i < 4; ++i)
            PlayWrongSound(*rig.app);
        QVERIFY(rig.audio.played.isEmpty());
        QVERIFY(rig.app->programEnded);
        QCOMPARE(rig.shell.messages.size(), 1);
        QVERIFY2(rig.shell.messages[0].text.contains(u"間違い音2"_s), qPrintable(rig.shell.messages[0].text));
    }

    void loadsFileAndReportsMissing()
    {
        DataTreeFixture tree;
        QVERIFY(tree.dir.isValid());
        auto app = std::make_unique<AppState>();
        app->paths.soundFolder = tree.dataRoot() + u"音フォルダ/"_s;
        // No sound list exists yet, and the error names the file that was looked for.
        Status st = LoadSoundRoles(*app);
        QVERIFY(!st.ok());
        QVERIFY2(st.error().contains(tree.soundFile()), qPrintable(st.error()));

        // Written in CP932 with LF line ends and no final newline, and the half-width katakana
        // name must load unchanged.
        QVERIFY(WriteCp932(tree.soundFile(), u"正解音2,正解ﾁｬｲﾑ,*\n不合格音1,ざんねん,*"_s));
        st = LoadSoundRoles(*app);
        QVERIFY2(st.ok(), qPrintable(st.error()));
        QCOMPARE(Describe(app->soundRoles), u"正解音2=1:正解ﾁｬｲﾑ 不合格音1=1:ざんねん"_s);
    }
};

QTEST_GUILESS_MAIN(TestSoundCues)
#include "tst_sound_cues.moc"
