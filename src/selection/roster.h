#pragma once
#include "common/result.h"
#include "selection/roster_types.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

struct AppState;

// The roster file in the data root.
inline const QString kRosterFileName = QStringLiteral("新名簿.txt");
QString RosterFilePath(const AppState& app);

// Removes half-width spaces at both ends (the fixed-width names are padded with them).
QString TrimSpaces(const QString& text);

// The school year: the calendar year, one less before the month in which the school year starts.
int SchoolYear(QDate today, double schoolYearStartMonth);
int SchoolYear(const AppState& app);  // today from app.clock

// Grade number in a school year: 1..6 elementary, 7..9 junior high, 10..12 high school.
inline int GradeNumber(int schoolYear, int cohortYear) { return schoolYear - cohortYear - 6; }
QString GradeLabel(int gradeNumber);       // "幼-", "幼1".."幼3", "小1".."小6", "中1".."中3", "高1".."高3", "大+"
QString GradeShortLabel(int gradeNumber);  // full-width digit, empty where there is none

// The twelve grade filters in the order the name screen offers them.
const QStringList& GradeFilters();
bool PassesFilter(const QString& filter, int gradeNumber);

// One listed pupil as the load hands it on.
struct ListedPupil {
    const RosterEntry& entry;
    int gradeNumber;
    QString gradeLabel;
};
using RosterListing = std::function<void(const ListedPupil&)>;

// Reads roster text (already decoded) into the tables and hands every listed pupil, in file order,
// to `listing`. The tables by number are overwritten only for the numbers the text mentions.
void ParseRoster(QStringView text, int schoolYear, bool includeFlaggedPupils, RosterTables& tables,
                 const RosterListing& listing = {});

// Reads the roster file of the data root into app.roster (schoolYear from app.clock). A missing or
// unreadable file leaves an empty list and returns a message naming the file.
Status LoadRoster(AppState& app, const RosterListing& listing = {});

// The pupil number of a roster line's first item: a whole number 0..9999 written as such (a stray
// text must not become pupil 0). The records manager's chooser reads the numbers the same way.
bool ReadPupilNumber(const QString& text, int* number);
