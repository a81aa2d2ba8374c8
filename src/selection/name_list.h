#pragma once
#include "common/result.h"

#include <QString>
#include <QStringList>
#include <vector>

struct AppState;
class LevelStatsTable;

// The name screen's list shows two of four running statistics per pupil.
enum NameDisplayMode { kModeCounts = 0, kModePoints = 1, kModeToday = 2, kModeEver = 3 };

inline const QString kNameListHeader = QStringLiteral("－－－－－－");
inline const QString kChooseNamePrompt = QStringLiteral("あなたの名前を選んでネ");

// A pupil's statistics summed over levels 1..100.
struct PupilTotals {
    long long todayCount = 0;
    long long totalCount = 0;
    long long todayPoints = 0;
    long long totalPoints = 0;
};
PupilTotals SumPupilStats(const LevelStatsTable& stats, int pupil);

// Fixed-width texts of the four statistics; a zero keeps the same width with blanks.
QString TodayCountText(long long n);   // "  3回" / five spaces
QString TotalCountText(long long n);   // "   12回" / five spaces and a full-width space
QString TodayPointsText(long long n);  // "  40" / two spaces and a full-width space
QString TotalPointsText(long long n);  // "    120" / seven spaces

// "小3 山田太郎　　" + A + "/" + B, padded with full-width spaces to 9 characters (11 for pupils of
// grade 0 or below in modes 0, 2 and 3) before the statistics; a longer name is not padded.
QString NameDisplayLine(const QString& gradeLabel, const QString& trimmedName, int gradeNumber,
                        int displayMode, const PupilTotals& totals);

// Text order of the sorted hidden list, as a sorted list box on a Japanese Windows PC compares: CP932
// bytes (JIS order), with ASCII letters compared without case. Returns <0, 0, >0.
int ListBoxCompare(const QString& a, const QString& b);

// What a rebuild of the name list shows.
struct NameList {
    QStringList list1;               // header item first, then one display line per pupil
    QStringList list2;               // sort keys in ascending order (cohort year, line, "*", number)
    QStringList list3;               // per pupil line: display line, "*", pupil number
    std::vector<int> pupilNumbers;   // per pupil line (list1 index i is pupilNumbers[i - 1])
    Status rosterStatus;             // a roster that could not be read lists nobody
    bool dataUnreachable = false;    // the shared folder is away: the lines carry no counts
};

// Builds the list from the roster file and the statistics as they stand in app.stats.
NameList BuildNameList(AppState& app, int displayMode, const QString& gradeFilter);

// The name list builder: recomputes the statistics from the score file, then builds the list.
NameList 名簿表示(AppState& app, int displayMode, const QString& gradeFilter);

// Label1 after a click on list line `line` (index > 0): the first ten characters of the trimmed line,
// trimmed again. After a double-click: the trimmed text before the "/".
QString ChosenLabelForClick(const QString& line);
QString ChosenLabelForDoubleClick(const QString& line);

// The confirm step: with a chosen name (label1 not the prompt and not empty) records the pupil
// (loginTime, pupilId from label2, pupilName, pupilGrade) and returns true; otherwise plays the
// wrong-answer cue and returns false. nameJustChosen is 1 afterwards either way.
bool ConfirmChosenName(AppState& app, const QString& label1, const QString& label2);
