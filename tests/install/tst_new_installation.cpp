// A new installation in one step: the tree it lays out passes the check, the program starts on it
// and shows the name screen, it is refused where it would overwrite or misread, and the school's
// commands behave as a script expects of them (their exit status).
#include "startup/data_tree_fixture.h"
#include "support/fakes.h"

#include "app/form_host_gui.h"
#include "app/program_start_gui.h"
#include "common/cp932.h"
#include "install/installation_check.h"
#include "install/new_installation.h"
#include "media/sdl_audio_player.h"
#include "startup/app_state.h"
#include "results/program_configuration.h"
#include "startup/gui/screen_gui.h"

#include <QApplication>
#include <QListWidget>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as empty bytes, the same as an empty file.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The build's binary, taken from the environment variable; empty when it is not executable.
// Callers use that to skip or to substitute.
QString BuiltProgram()
{
    const QString built = qEnvironmentVariable("KETAWAZA_BINARY_DIR") + u"/ketawaza"_s;
    return QFileInfo(built).isExecutable() ? built : QString();
}

// A request that passes every rule (a five-digit code, month 4). Each refusal row spoils one field
// of it.
NewInstallationRequest Request(const QString& target)
{
    NewInstallationRequest r;
    r.target = target;
    r.school = u"ケタワザ塾"_s;
    r.code = u"12345"_s;
    r.startMonth = 4;
    // Any file stands in for the program where the build's own is not there.
    r.executable = BuiltProgram().isEmpty() ? QCoreApplication::applicationFilePath() : BuiltProgram();
    return r;
}

} // namespace

class TestNewInstallation : public QObject {
    Q_OBJECT
private slots:
    // Font substitutions are installed once, before any form is shown.
    void initTestCase() { InstallFontSubstitutions(); }

    void laysOutACheckedTree()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.path() + u"/学校"_s;
        const auto made = CreateInstallation(Request(target), QDate::currentDate());
        QVERIFY2(made.ok(), qPrintable(made.error()));
        QCOMPARE(made->programFolder, target + u"/ケタワザ"_s);
        QVERIFY(QFileInfo(made->executable).isExecutable());
        // Exactly three entries, hidden ones included, so nothing else is left in the target.
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{u"data"_s, u"ケタワザ"_s, u"パスデータ.txt"_s}));
        // The path file names the data root relative to itself, in the program's own form.
        QCOMPARE(FileBytes(target + u"/パスデータ.txt"_s), QByteArray("\"data/\"\r\n0,0,0,0,0,0,0,0,0\r\n"));
        // The new roster holds only the teacher line, in CP932 with CRLF.
        QCOMPARE(DecodeCp932(FileBytes(target + u"/data/新名簿.txt"_s)), u"9999,1980,0,0,\"先生\",0,\"\",\"教師用\"\r\n"_s);
        // The score file starts empty.
        QCOMPARE(FileBytes(target + u"/data/ケタワザ/成績累積データ.dat"_s), QByteArray());

        // The tree just made must pass the same check the school would run.
        const InstallationCheck check = CheckInstallation(made->programFolder, QDate::currentDate());
        QCOMPARE(check.findings, QStringList());
        QCOMPARE(check.outcome, InstallationCheck::kSound);

        auto app = std::make_unique<AppState>();
        const Status loaded = LoadConfiguration(*app, made->programFolder);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        QCOMPARE(app->schoolCode, u"12345"_s);
        QCOMPARE(app->schoolName, u"ケタワザ塾"_s);
        // The month comes back as a double, 4.0.
        QCOMPARE(app->schoolYearStartMonth, 4.0);
        // The criteria written for levels 1 and 2 must be usable: a positive target time, and a
        // lowest pass time above the target.
        QVERIFY(app->criteria[1].targetTime > 0 && app->criteria[2].lowestPassTime > app->criteria[2].targetTime);

        // The program's own sounds play.
        SdlAudioPlayer player;
        const PlayResult played = player.PlaySync(app->paths.soundFolder + u"合格.wav"_s);
        QVERIFY2(played.ok(), qPrintable(played.errorText));

        // Moved as a whole, the tree reads its own data.
        const QString moved = dir.path() + u"/移した"_s;
        // Renaming the whole tree must not break it; dataRoot follows it to the new place, since
        // the path file names "data/" relative to itself.
        QVERIFY(QDir().rename(target, moved));
        auto again = std::make_unique<AppState>();
        QVERIFY(LoadConfiguration(*again, moved + u"/ケタワザ"_s).ok());
        QCOMPARE(again->paths.dataRoot, moved + u"/data/"_s);
    }

    void programStartsOnIt()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A UTF-8 CSV with a byte order mark, a header and CRLF. Its one pupil must appear beside
        // the teacher line after import.
        QVERIFY(WriteBytes(dir.path() + u"/名簿.csv"_s, "\xEF\xBB\xBF番号,学年,名前\r\n12,小3,高橋 さくら\r\n"));
        NewInstallationRequest request = Request(dir.path() + u"/塾"_s);
        request.rosterCsv = dir.path() + u"/名簿.csv"_s;
        const auto made = CreateInstallation(request, QDate::currentDate());
        QVERIFY2(made.ok(), qPrintable(made.error()));

        FakeClock clock;
        clock.now = QDateTime::currentDateTime();
        ScriptedRandom random;
        RecordingAudio audio;
        RecordingShell shell;
        // Starts the program on the new tree with fake clock, random, audio and shell, then waits
        // for the name form to load.
        ProgramStart program(clock, random, audio, shell, made->programFolder);
        QTRY_VERIFY(program.host->LoadedForm(FormId::NameSelection) != nullptr);
        auto* list = program.host->LoadedForm(FormId::NameSelection)->findChild<QListWidget*>(u"List1"_s);
        QVERIFY(list);
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        QVERIFY2(names.join(u'|').contains(u"高橋 さくら"_s) && names.join(u'|').contains(u"先生"_s), qPrintable(names.join(u'|')));
        // No message was shown to the user, and endedWith keeps -1.
        QCOMPARE(shell.messages.size(), 0);
        QCOMPARE(shell.endedWith, -1);
    }

    void refuses_data()
    {
        // A name ending in '/' is made as a folder, any other name as a file holding a path line,
        // and an empty name makes nothing.
        QTest::addColumn<QString>("existing");  // made in the target first
        QTest::addColumn<QString>("school");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("named");
        QTest::newRow("a path file") << u"パスデータ.txt"_s << u"塾"_s << QString() << 4 << u"既にインストールがあります"_s;
        QTest::newRow("a program folder") << u"ケタワザ/"_s << u"塾"_s << QString() << 4 << u"既にインストールがあります"_s;
        QTest::newRow("a data folder") << u"data/"_s << u"塾"_s << QString() << 4 << u"既にインストールがあります"_s;
        QTest::newRow("code of four digits") << QString() << u"塾"_s << u"1234"_s << 4 << u"5 けたの数字"_s;
        QTest::newRow("code of zeros") << QString() << u"塾"_s << u"00000"_s << 4 << u"5 けたの数字"_s;
        QTest::newRow("code with letters") << QString() << u"塾"_s << u"12ab3"_s << 4 << u"5 けたの数字"_s;
        // The name opens with five digits, and the refusal says it would be read as the school's
        // number.
        QTest::newRow("name read as a code") << QString() << u"12345塾"_s << QString() << 4 << u"塾の番号と読まれます"_s;
        QTest::newRow("name with a quote") << QString() << u"ケタ\"ワザ"_s << QString() << 4 << u"\" や改行"_s;
        // The first character lies outside CP932, so it could not be written in the files'
        // encoding.
        QTest::newRow("name not in CP932") << QString() << u"𠮷野塾"_s << QString() << 4 << u"文字コード"_s;
        QTest::newRow("month 13") << QString() << u"塾"_s << QString() << 13 << u"1〜12"_s;
        QTest::newRow("month 0") << QString() << u"塾"_s << QString() << 0 << u"1〜12"_s;
    }
    void refuses()
    {
        QFETCH(QString, existing);
        QFETCH(QString, school);
        QFETCH(QString, code);
        QFETCH(int, month);
        QFETCH(QString, named);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The trailing slash chooses a folder over a file.
        if (existing.endsWith(u'/'))
            QVERIFY(QDir(dir.path()).mkdir(existing));
        else if (!existing.isEmpty())
            QVERIFY(WriteBytes(dir.path() + u'/' + existing, "\"D:\\juku\\\"\r\n"));
        // Listed before the attempt, so a refusal must leave the folder exactly as it was.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The target is the temporary folder itself, so any existing entry sits where the
        // installation would go.
        NewInstallationRequest request = Request(dir.path());
        request.school = school;
        request.code = code;
        request.startMonth = month;
        const auto made = CreateInstallation(request, QDate::currentDate());
        QVERIFY(!made.ok());
        QVERIFY2(made.error().contains(named), qPrintable(made.error()));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }

    // A roster that cannot be read leaves nothing behind.
    void badRosterLeavesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(WriteBytes(dir.path() + u"/名簿.csv"_s, "番号,学年,名前\r\n12,小9,x\r\n"));
        NewInstallationRequest request = Request(dir.path() + u"/塾"_s);
        request.rosterCsv = dir.path() + u"/名簿.csv"_s;
        const auto made = CreateInstallation(request, QDate::currentDate());
        QVERIFY(!made.ok());
        QVERIFY2(made.error().contains(u"2 行目: 学年「小9」"_s), qPrintable(made.error()));
        // QDir on a folder that does not exist lists nothing, so this passes whether the folder
        // was never made or was removed.
        QCOMPARE(QDir(dir.path() + u"/塾"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The commands as a script meets them: what they print and their exit status.
    void commandLine()
    {
        const QString program = BuiltProgram();
        if (program.isEmpty())
            QSKIP("the program is not built");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Output from both channels is merged. A timeout returns -99 and a crash returns -98, so
        // neither can be mistaken for an exit status.
        const auto run = [](const QString& exe, const QStringList& args, QString* out = nullptr) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(exe, args);
            if (!p.waitForFinished(60000))
                return -99;
            if (out)
                *out = QString::fromUtf8(p.readAll());
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -98;
        };
        QString text;
        // The exit statuses used below: 0 for success, 1 when a check finds a problem or an
        // installation is refused, 2 when the program folder is not found or no school is given.
        QCOMPARE(run(program, {u"--version"_s}, &text), 0);
        QVERIFY2(text.startsWith(u"ketawaza 1."_s), qPrintable(text));
        const QString target = dir.path() + u"/x"_s;
        QCOMPARE(run(program, {u"--new-installation"_s, target, u"--school"_s, u"ケタワザ塾"_s, u"--code"_s, u"12345"_s}, &text), 0);
        QVERIFY2(text.contains(u"始めるには: "_s + target + u"/ケタワザ/ketawaza"_s), qPrintable(text));
        const QString installed = target + u"/ケタワザ/ketawaza"_s;
        QCOMPARE(run(installed, {u"--check"_s}, &text), 0);
        QVERIFY2(text.contains(u"問題は見つかりませんでした"_s), qPrintable(text));
        // A second installation into the same target is refused with status 1.
        QCOMPARE(run(program, {u"--new-installation"_s, target, u"--school"_s, u"塾"_s}), 1);
        QCOMPARE(run(installed, {u"--backup"_s, dir.path() + u"/bk"_s}, &text), 0);
        QVERIFY2(text.contains(u"1 バイトずつ確かめました"_s), qPrintable(text));
        // Removing a page makes the next check report it with status 1.
        QVERIFY(QFile::remove(target + u"/data/ケタワザ/PageName.htm"_s));
        QCOMPARE(run(installed, {u"--check"_s}, &text), 1);
        QCOMPARE(run(program, {u"--check"_s, u"--program-folder"_s, dir.path() + u"/nowhere"_s}), 2);
        QCOMPARE(run(program, {u"--new-installation"_s, target + u"2"_s}), 2);  // no school
    }
};

// A full QApplication, because the name form is a widget.
QTEST_MAIN(TestNewInstallation)
#include "tst_new_installation.moc"
