#pragma once
#include "common/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

// `ketawaza --new-installation DIR --school 名前 [--code 12345] [--start-month 4] [--roster 名簿.csv]`:
// lays out a whole installation that starts as it is:
//   DIR/ケタワザ/ketawaza         the program folder with a copy of the program
//   DIR/パスデータ.txt            names the data root relative to itself ("data/"), so the tree
//                                 keeps working when it is moved as a whole
//   DIR/data/                     共通データ.txt, 新名簿.txt (先生 at least), 音フォルダ/ with the
//                                 program's own sounds, ケタワザ/ with the criteria of levels 1 and 2,
//                                 the two pages and an empty score file
// The tree is built in a folder of its own inside DIR, read back as the program reads it and checked,
// and only then moved into place; a folder that already holds an installation is refused.
struct NewInstallationRequest {
    QString target;          // DIR
    QString school;          // the school's name
    QString code;            // five digits, or empty for none
    int startMonth = 4;      // the month the school year starts
    QString rosterCsv;       // a spreadsheet's pupil list, or empty for the teacher alone
    QString executable;      // the program to copy into the program folder
};

struct NewInstallationReport {
    QString programFolder;
    QString executable;
    QString dataRoot;
    QStringList lines;  // what was made, for the user
};

inline const QString kProgramFolderName = QStringLiteral("ケタワザ");
inline const QString kDataRootName = QStringLiteral("data");

// The school item as 共通データ.txt holds it (the code in front of the name), or why it cannot be
// written so that the program reads back the same code and name.
Result<QString> SchoolItemFor(const QString& school, const QString& code);

Result<NewInstallationReport> CreateInstallation(const NewInstallationRequest& request, const QDate& today);
