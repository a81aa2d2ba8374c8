#pragma once
#include "common/cp932.h"
#include "media/sound_cues.h"
#include "startup/app_state.h"
#include "support/fakes.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A data tree in a temporary folder with an AppState wired to fakes.
struct SelectionFixture {
    QTemporaryDir dir;
    FakeClock clock;
    ScriptedRandom random;
    RecordingAudio audio;
    RecordingShell shell;
    std::unique_ptr<AppState> app = std::make_unique<AppState>();

    SelectionFixture()
    {
        clock.now = QDateTime(QDate(2009, 6, 1), QTime(9, 30, 15));
        app->clock = &clock;
        app->random = &random;
        app->audio = &audio;
        app->shell = &shell;
        app->schoolYearStartMonth = 4;
        app->programTitle = QStringLiteral("ケタワザ筆算");
        app->seasonColour = 0xC0FFC0;
        const QString root = dir.path() + QStringLiteral("/");
        app->paths.appFolder = root + QStringLiteral("prog/");
        app->paths.dataRoot = root + QStringLiteral("data/");
        app->paths.programFolderName = QStringLiteral("prog");
        app->paths.dataFolder = app->paths.dataRoot + QStringLiteral("prog/");
        app->paths.soundFolder = app->paths.dataRoot + QStringLiteral("音フォルダ/");
        QDir().mkpath(app->paths.appFolder);
        QDir().mkpath(app->paths.dataFolder);
        QDir().mkpath(app->paths.soundFolder);
        // The wrong-answer cue has one variant.
        SoundCue& wrong = app->soundRoles[kRoleWrong2];
        wrong.variants[1] = QStringLiteral("ブー");
        wrong.countText = QStringLiteral("1");
    }

    QString WrongCuePath() const { return app->paths.soundFolder + QStringLiteral("ブー.wav"); }

    // Writes the roster as the school's PCs do: CP932 with CR LF line ends.
    void WriteRoster(const QStringList& lines)
    {
        WriteFile(app->paths.dataRoot + QStringLiteral("新名簿.txt"), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    static void WriteFile(const QString& path, const QString& text)
    {
        const Result<QByteArray> bytes = EncodeCp932(text);
        QVERIFY2(bytes.ok(), qPrintable(bytes.error()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes.value()), bytes.value().size());
    }
};

// One roster line: number, cohort year, two spare numbers, name, status and two notes.
inline QString RosterLine(int number, int cohort, const QString& name, int status = 0)
{
    return QStringLiteral("%1,%2,0,0,\"%3\",%4,\"\",\"\"").arg(number).arg(cohort).arg(name).arg(status);
}
