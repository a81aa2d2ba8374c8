/*
 * Extends the selection fixture with a fixed school code and name and a three-pupil roster. It
 * also gives helpers to build score records, write them to the app's score file and read that file
 * back as raw bytes.
 */
#pragma once
#include "results/store/score_file.h"
#include "selection/selection_fixture.h"
#include "startup/data_tree_fixture.h"

#include <QFile>
#include <vector>

// A data tree with a roster and a score file of known records, for the teacher tools.
struct RecordsFixture : SelectionFixture {
    RecordsFixture()
    {
        app->schoolCode = QStringLiteral("01234");
        app->schoolName = QStringLiteral("ケタワザ塾");
        WriteRoster({RosterLine(12, 2000, QStringLiteral("山田太郎")), RosterLine(7, 2001, QStringLiteral("髙橋﨑子")),
                     RosterLine(3, 2002, QStringLiteral("先生"))});
    }

    QString ScorePath() const { return ScoreFilePath(*app); }

    // Date, clock and school have defaults. The school defaults to the same code as
    // app->schoolCode, so a record matches this school unless a test passes another code.
    static ScoreRecord Rec(int pupil, int level, int seconds, double date = 39909.0, double clock = 0.4375,
                           const QByteArray& school = "01234")
    {
        ScoreRecord r;
        r.playDate = date;
        r.playClock = clock;
        r.pupilNumber = static_cast<std::int16_t>(pupil);
        r.level = static_cast<std::int16_t>(level);
        r.seconds = seconds;
        r.schoolCode = school;
        r.reservedText = QByteArray(5, '\0');
        return r;
    }

    void WriteRecords(const std::vector<ScoreRecord>& records)
    {
        const Status s = WriteScoreRecords(ScorePath(), records);
        // QVERIFY2 returns only from this helper, so on a failed write the calling test goes on
        // unless it checks for the failure itself.
        QVERIFY2(s.ok(), qPrintable(s.error()));
    }

    QByteArray FileBytes() const
    {
        QFile f(ScorePath());
        // A missing or unreadable file gives an empty array, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
