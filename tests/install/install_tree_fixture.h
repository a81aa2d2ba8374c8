#pragma once
// A complete installation in a temporary folder, as the check expects one: the configuration of
// the start-up tests plus the roster, the two pages and a file for every sound the roles name.
#include "startup/data_tree_fixture.h"

#include "common/date_serial.h"
#include "results/store/score_file.h"

#include <QDate>
#include <vector>

struct InstallTreeFixture : DataTreeFixture {
    QString dataFolder() const { return dataRoot() + QStringLiteral("ケタワザ/"); }
    QString soundFolder() const { return dataRoot() + QStringLiteral("音フォルダ/"); }
    QString rosterFile() const { return dataRoot() + QStringLiteral("新名簿.txt"); }
    QString scoreFile() const { return dataFolder() + QStringLiteral("成績累積データ.dat"); }

    static QString RosterText()
    {
        return QStringLiteral("11,2018,0,0,\"鈴木 一郎\",0,\"\",\"\"\n"
                              "12,2017,0,0,\"高橋 さくら\",0,\"\",\"\"\n"
                              "9999,1980,0,0,\"先生\",0,\"\",\"教師用\"\n");
    }

    bool BuildAll()
    {
        if (!Build() || !WriteCp932(rosterFile(), RosterText()))
            return false;
        for (const char* page : {"PageName.htm", "PageSeisekisita.htm"}) {
            if (!WriteCp932(dataFolder() + QString::fromUtf8(page), QStringLiteral("<html></html>\n")))
                return false;
        }
        for (const char* wav : {"seikai_a", "seikai_b", "machigai", "jikosaikou", "fugoukaku", "最高1", "合格", "警告1"}) {
            if (!WriteBytes(soundFolder() + QString::fromUtf8(wav) + QStringLiteral(".wav"), QByteArray("RIFF")))
                return false;
        }
        return true;
    }

    // A record of a run that could have happened today.
    static ScoreRecord Run(int pupil, int level, int seconds, const QDate& day = QDate::currentDate())
    {
        ScoreRecord r;
        r.playDate = DateSerial(day);
        r.playClock = 0.5;
        r.pupilNumber = static_cast<std::int16_t>(pupil);
        r.level = static_cast<std::int16_t>(level);
        r.seconds = seconds;
        return r;
    }
};
