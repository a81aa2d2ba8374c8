#pragma once
#include "common/result.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// `ketawaza --import-roster 名簿.csv [--into データのフォルダ]`: the pupil list of a spreadsheet
// becomes the roster "新名簿.txt" of the data root, in the form every PC reads (CP932, CR LF, eight
// items a line: number, cohort year, 0, 0, "name", status, "note", "note").
//
// The CSV has a header row naming its columns in any order: 番号, 名前, either 入学年度 (the school
// year in which the pupil entered the first elementary year) or 学年 (小1..小6, 中1..中3, 高1..高3,
// 幼1..幼3, digits half- or full-width), and optionally 状態 (0 listed, 1 hidden, 2 listed on
// request; empty is 0). Nothing is written when any row is wrong; every wrong row is named. The
// teacher's line "先生" is kept from the previous roster (or the CSV) or added; the notes of a pupil
// already on the roster are kept. The previous roster is kept as 新名簿_yyyyMMdd_HHmmss.txt.

struct RosterImportReport {
    QString rosterPath;
    QString keptAs;      // the previous roster's copy; empty when there was none
    int pupils = 0;      // lines other than the teacher's
    QStringList added;   // one line per pupil, for the user
    QStringList changed;
    QStringList removed;
};

// The cohort year of a pupil entering the first elementary year in school year `entryYear`.
inline int CohortFromEntryYear(int entryYear) { return entryYear - 7; }

// A grade label (小3, 中１, 高2, 幼3) as a grade number (3, 7, 11, 0); 0 and false when unknown.
bool ParseGradeLabel(const QString& label, int& gradeNumber);

// `today` gives the school year that turns a grade into a cohort year (the start month comes from
// 共通データ.txt of `dataRoot`) and the name of the kept copy.
Result<RosterImportReport> ImportRoster(const QString& csvPath, const QString& dataRoot, const QDateTime& now);
