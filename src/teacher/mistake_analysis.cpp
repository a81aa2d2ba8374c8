#include "teacher/mistake_analysis.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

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
    const int i = MistakeKindIndex(kind);
    return i < 0 ? 0 : row.counts[static_cast<size_t>(i)];
}

void Add(MistakeSummaryRow& row, MistakeKind kind)
{
    const int i = MistakeKindIndex(kind);
    ++row.counts[static_cast<size_t>(i < 0 ? kMistakeKindCount - 1 : i)];
    ++row.total;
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
    std::stable_sort(kinds.begin(), kinds.end(),
                     [this](MistakeKind a, MistakeKind b) { return CountOf(*this, a) > CountOf(*this, b); });
    return kinds;
}

MistakeAnalysis AnalyseMistakes(const QList<MistakeRecord>& records, const QDate& today, MistakePeriod period)
{
    MistakeAnalysis out;
    QHash<qint64, qsizetype> rowOf;
    for (const MistakeRecord& r : records) {
        if (!InMistakePeriod(r.date, today, period))
            continue;
        const qint64 key = qint64(r.pupilNumber) * 1000 + r.level;
        auto it = rowOf.find(key);
        if (it == rowOf.end()) {
            MistakeSummaryRow row;
            row.pupilNumber = r.pupilNumber;
            row.level = r.level;
            out.rows.append(row);
            it = rowOf.insert(key, out.rows.size() - 1);
        }
        MistakeSummaryRow& row = out.rows[*it];
        // The name as last written: a roster correction shows at once.
        row.pupilName = r.pupilName;
        Add(row, r.kind);
        Add(out.school, r.kind);
    }
    for (MistakeSummaryRow& row : out.rows) {
        row.top = TopOf(row.counts);
        out.largestCount = std::max(out.largestCount, *std::max_element(row.counts.begin(), row.counts.end()));
    }
    out.school.top = TopOf(out.school.counts);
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

QString MistakeRowName(const MistakeSummaryRow& row)
{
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

QList<MistakeKind> PupilTopMistakes(const QList<MistakeRecord>& records, int pupilNumber, const QDate& today,
                                    int levels)
{
    QList<std::array<int, kMistakeKindCount>> counts(levels + 1);
    for (const MistakeRecord& r : records) {
        if (r.pupilNumber != pupilNumber || r.level < 0 || r.level > levels
            || !InMistakePeriod(r.date, today, MistakePeriod::Month))
            continue;
        const int i = MistakeKindIndex(r.kind);
        ++counts[r.level][static_cast<size_t>(i < 0 ? kMistakeKindCount - 1 : i)];
    }
    QList<MistakeKind> top;
    top.reserve(levels + 1);
    for (const auto& c : counts)
        top.append(TopOf(c));
    return top;
}

QString MistakeLogFailureText(int failures)
{
    if (failures <= 0)
        return {};
    return u"ミス記録に書き込めなかった回数: "_s + QString::number(failures) + u"回"_s;
}
