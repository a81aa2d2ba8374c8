/*
 * Turns counted wrong answers into the teacher's summary: one row per pupil and level with counts
 * per diagnosis, a total and the most frequent diagnosis, plus a school row. The rows are sorted
 * for the list, and there are texts for the list's columns, the period rules and the pupil's top
 * diagnosis per level. AnalyseMistakes and PupilTopMistakes each take either a MistakeCounts or
 * raw records, which CountsOf counts first.
 */
#include "teacher/mistake_analysis.h"


#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Only a strictly larger count replaces the best, so ties keep the earlier index, and zeros are
// never picked; e.g. {0,3,3} gives the second kind, and all zeros give None.
MistakeKind TopOf(const std::array<int, kMistakeKindCount>& counts)
{
    int best = -1;
    for (int i = 0; i < kMistakeKindCount; ++i) {
        if (counts[static_cast<size_t>(i)] > 0 && (best < 0 || counts[static_cast<size_t>(i)] > counts[static_cast<size_t>(best)]))
            best = i;
    }
    return best < 0 ? MistakeKind::None : kMistakeKinds[best];
}

int CountOf(const MistakeSummaryRow& row, MistakeKind kind)
{
    // A kind without an index, such as None, counts as 0, so a row whose top is None sorts as
    // having 0.
    const int i = MistakeKindIndex(kind);
    return i < 0 ? 0 : row.counts[static_cast<size_t>(i)];
}

MistakeCounts CountsOf(const QList<MistakeRecord>& records)
{
    MistakeCounts counts;
    for (const MistakeRecord& r : records)
        counts.Add(r.pupilNumber, r.level, r.date, r.kind, r.pupilName);
    return counts;
}

} // namespace

QStringList MistakePeriodCaptions()
{
    return {u"今日"_s, u"7日間"_s, u"30日間"_s, u"すべて"_s};
}

bool InMistakePeriod(const QDate& date, const QDate& today, MistakePeriod period)
{
    switch (period) {
    case MistakePeriod::Today: return date == today;
    // Today and the six days before it; with today the 10th, the 4th to the 10th count, and later
    // dates never do.
    case MistakePeriod::Week: return date <= today && date > today.addDays(-7);
    case MistakePeriod::Month: return date <= today && date > today.addDays(-30);
    case MistakePeriod::All: return true;
    }
    return false;
}

QList<MistakeKind> MistakeSummaryRow::KindsByFrequency() const
{
    QList<MistakeKind> kinds;
    for (MistakeKind k : kMistakeKinds) {
        if (CountOf(*this, k) > 0)
            kinds.append(k);
    }
    // The stable sort keeps the kMistakeKinds order among equal counts.
    std::stable_sort(kinds.begin(), kinds.end(),
                     [this](MistakeKind a, MistakeKind b) { return CountOf(*this, a) > CountOf(*this, b); });
    return kinds;
}

std::pair<QDate, QDate> MistakePeriodSpan(const QDate& today, MistakePeriod period)
{
    switch (period) {
    case MistakePeriod::Today: return {today, today};
    // Matches InMistakePeriod: today minus 6 through today is 7 days.
    case MistakePeriod::Week: return {today.addDays(-6), today};
    case MistakePeriod::Month: return {today.addDays(-29), today};
    case MistakePeriod::All: break;
    }
    // For All both dates are default, that is invalid.
    return {};
}

MistakeAnalysis AnalyseMistakes(const MistakeCounts& counts, const QDate& today, MistakePeriod period)
{
    MistakeAnalysis out;
    const auto [first, last] = MistakePeriodSpan(today, period);
    const std::vector<MistakeRowTally> tallies = counts.Rows(first, last);
    out.rows.reserve(static_cast<qsizetype>(tallies.size()));
    for (const MistakeRowTally& t : tallies) {
        MistakeSummaryRow row;
        row.pupilNumber = t.pupilNumber;
        row.level = t.level;
        // The name as last written: a roster correction shows at once.
        row.pupilName = counts.PupilName(t.pupilNumber);
        row.counts = t.counts;
        for (int i = 0; i < kMistakeKindCount; ++i) {
            const int n = t.counts[static_cast<size_t>(i)];
            row.total += n;
            out.school.counts[static_cast<size_t>(i)] += n;
            out.school.total += n;
            // Taken over the pupil rows only, not over the school totals.
            out.largestCount = std::max(out.largestCount, n);
        }
        row.top = TopOf(row.counts);
        out.rows.append(std::move(row));
    }
    out.school.top = TopOf(out.school.counts);
    // Order: the count of the row's own top diagnosis, highest first, then total, highest first,
    // then pupil number and level, lowest first; e.g. tops 5 and 5 with totals 6 and 9 put the
    // total 9 row first.
    std::sort(out.rows.begin(), out.rows.end(), [](const MistakeSummaryRow& a, const MistakeSummaryRow& b) {
        const int ta = CountOf(a, a.top);
        const int tb = CountOf(b, b.top);
        if (ta != tb)
            return ta > tb;
        if (a.total != b.total)
            return a.total > b.total;
        if (a.pupilNumber != b.pupilNumber)
            return a.pupilNumber < b.pupilNumber;
        return a.level < b.level;
    });
    return out;
}

MistakeAnalysis AnalyseMistakes(const QList<MistakeRecord>& records, const QDate& today, MistakePeriod period)
{
    return AnalyseMistakes(CountsOf(records), today, period);
}

QString MistakeRowName(const MistakeSummaryRow& row)
{
    // Pupil 0 at level 0 is the school row.
    if (row.pupilNumber == 0 && row.level == 0)
        return u"学校全体"_s;
    return QString::number(row.pupilNumber) + u":"_s + row.pupilName;
}

QString MistakeRowLevel(const MistakeSummaryRow& row)
{
    return row.level == 0 ? u"全"_s : QString::number(row.level);
}

QString MistakeRowBreakdown(const MistakeSummaryRow& row)
{
    QStringList parts;
    for (MistakeKind k : row.KindsByFrequency())
        parts << MistakeKindName(k) + u" "_s + QString::number(CountOf(row, k));
    return parts.join(u"・"_s);
}

QList<MistakeKind> PupilTopMistakes(const MistakeCounts& counts, int pupilNumber, const QDate& today, int levels)
{
    const auto [first, last] = MistakePeriodSpan(today, MistakePeriod::Month);
    QList<MistakeKind> top;
    // Room for the levels 0..levels.
    top.reserve(levels + 1);
    for (const MistakeTally& c : counts.PupilLevels(pupilNumber, first, last, levels))
        top.append(TopOf(c));
    return top;
}

QList<MistakeKind> PupilTopMistakes(const QList<MistakeRecord>& records, int pupilNumber, const QDate& today,
                                    int levels)
{
    return PupilTopMistakes(CountsOf(records), pupilNumber, today, levels);
}

QString MistakeLogFailureText(int failures)
{
    // Zero or a negative count gives an empty text, so the counter shows nothing.
    if (failures <= 0)
        return {};
    return u"ミス記録に書き込めなかった回数: "_s + QString::number(failures) + u"回"_s;
}
