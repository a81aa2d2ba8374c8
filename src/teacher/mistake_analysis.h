#pragma once
#include "drill/mistake_diagnosis.h"
#include "drill/mistake_log.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>

// The periods the teacher can look back over.
enum class MistakePeriod { Today, Week, Month, All };
inline constexpr int kMistakePeriodCount = 4;

// "今日", "7日間", "30日間", "すべて", in the order of MistakePeriod.
QStringList MistakePeriodCaptions();

// True when a mistake of `date` lies in the period that ends today (7 and 30 days count today).
bool InMistakePeriod(const QDate& date, const QDate& today, MistakePeriod period);

// The wrong answers of one pupil at one level (or of the whole school), counted per diagnosis in
// the order of kMistakeKinds.
struct MistakeSummaryRow {
    int pupilNumber = 0;   // 0 for the whole school
    QString pupilName;     // as last written in the log with the pupil's number
    int level = 0;         // 0 for the whole school
    std::array<int, kMistakeKindCount> counts{};
    int total = 0;
    MistakeKind top = MistakeKind::None;  // the most frequent; on a tie the one tried first

    // The diagnoses this row has, most frequent first (ties in the order they are tried).
    QList<MistakeKind> KindsByFrequency() const;
};

struct MistakeAnalysis {
    MistakeSummaryRow school;
    // One row per pupil and level, the pupils with the most frequent single diagnosis first.
    QList<MistakeSummaryRow> rows;
    // The largest count of any one diagnosis in any row, to scale the bars by.
    int largestCount = 0;
};

// The first and last day of the period that ends today (an invalid first day for everything).
std::pair<QDate, QDate> MistakePeriodSpan(const QDate& today, MistakePeriod period);

MistakeAnalysis AnalyseMistakes(const MistakeCounts& counts, const QDate& today, MistakePeriod period);
// The same over records in memory (counted first).
MistakeAnalysis AnalyseMistakes(const QList<MistakeRecord>& records, const QDate& today, MistakePeriod period);

// Texts of the teacher's list.
QString MistakeRowName(const MistakeSummaryRow& row);    // "12:山田 花子", or "学校全体"
QString MistakeRowLevel(const MistakeSummaryRow& row);   // "1", or "全"
// "小数点 5・たし算 2": the diagnoses most frequent first, for the list and the hover text.
QString MistakeRowBreakdown(const MistakeSummaryRow& row);

// The pupil's most frequent diagnosis per level over the last 30 days (None where there is none),
// indexed by level 0..levels. The pupil's page shows it in the words of the drill.
QList<MistakeKind> PupilTopMistakes(const MistakeCounts& counts, int pupilNumber, const QDate& today, int levels);
QList<MistakeKind> PupilTopMistakes(const QList<MistakeRecord>& records, int pupilNumber, const QDate& today,
                                    int levels);

// The line shown in the failure counter on the teacher's page ("" while nothing failed).
QString MistakeLogFailureText(int failures);
