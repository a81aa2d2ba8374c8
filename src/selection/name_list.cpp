#include "selection/name_list.h"

#include "common/cp932_order.h"
#include "media/sound_cues.h"
#include "platform/clock.h"
#include "results/data_reach.h"
#include "results/judgement.h"
#include "results/level_stats.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "startup/fatal.h"

#include <algorithm>
#include <cmath>

namespace {

const QChar kFullSpace(0x3000);

QString Right(const QString& text, int n) { return text.size() <= n ? text : text.right(n); }

// One pupil on its way through the sorted list.
struct SortedPupil {
    QString key;
    QByteArray order;  // the key as a Japanese Windows list box compares it (CP932 bytes)
    QString line;
    int number;
    int gradeNumber;
};

// SumPupilStats of every pupil, from one pass over the stored statistics instead of 100 look-ups a
// pupil. The today counts are whole numbers, so their float sums do not depend on the order.
std::vector<PupilTotals> AllPupilTotals(const LevelStatsTable& stats)
{
    std::vector<PupilTotals> totals(kMaxPupils);
    std::vector<float> todayCounts(kMaxPupils, 0.0f);
    stats.ForEachStored([&](int pupil, int level, const PupilLevelStats& s) {
        if (level < 1 || level > 100)
            return;
        PupilTotals& t = totals[static_cast<std::size_t>(pupil)];
        todayCounts[static_cast<std::size_t>(pupil)] += s.todayCount;
        t.totalCount += s.totalCount;
        t.todayPoints += s.todayPoints;
        t.totalPoints += s.totalPoints;
    });
    for (std::size_t p = 0; p < totals.size(); ++p)
        totals[p].todayCount = std::llround(todayCounts[p]);
    return totals;
}

}  // namespace

PupilTotals SumPupilStats(const LevelStatsTable& stats, int pupil)
{
    PupilTotals t;
    float todayCount = 0.0f;
    for (int level = 1; level <= 100; ++level) {
        const PupilLevelStats& s = stats.At(pupil, level);
        todayCount += s.todayCount;
        t.totalCount += s.totalCount;
        t.todayPoints += s.todayPoints;
        t.totalPoints += s.totalPoints;
    }
    t.todayCount = std::llround(todayCount);
    return t;
}

QString TodayCountText(long long n)
{
    if (n == 0)
        return QStringLiteral("     ");
    return Right(QStringLiteral("  ") + QString::number(n), 3) + QStringLiteral("回");
}

QString TotalCountText(long long n)
{
    if (n == 0)
        return QStringLiteral("     ") + kFullSpace;
    return Right(QStringLiteral("      ") + QString::number(n), 5) + QStringLiteral("回");
}

QString TodayPointsText(long long n)
{
    if (n == 0)
        return QStringLiteral("  ") + kFullSpace;
    return Right(QStringLiteral("   ") + QString::number(n), 4);
}

QString TotalPointsText(long long n)
{
    if (n == 0)
        return QStringLiteral("       ");
    return Right(QStringLiteral("      ") + QString::number(n), 7);
}

QString NameDisplayLine(const QString& gradeLabel, const QString& trimmedName, int gradeNumber,
                        int displayMode, const PupilTotals& t)
{
    QString a;
    QString b;
    switch (displayMode) {
    case kModeCounts: a = TodayCountText(t.todayCount); b = TotalCountText(t.totalCount); break;
    case kModeToday: a = TodayPointsText(t.todayPoints); b = TodayCountText(t.todayCount); break;
    case kModeEver: a = TotalPointsText(t.totalPoints); b = TotalCountText(t.totalCount); break;
    default: a = TodayPointsText(t.todayPoints); b = TotalPointsText(t.totalPoints); break;
    }
    // The kindergarten labels are narrower in the count columns, so those lines pad further.
    const int width = (displayMode != kModePoints && gradeNumber <= 0) ? 11 : 9;
    QString line = gradeLabel + u' ' + trimmedName;
    if (line.size() < width)
        line.append(QString(width - line.size(), kFullSpace));
    return line + a + u'/' + b;
}

int ListBoxCompare(const QString& a, const QString& b)
{
    return Cp932Compare(a, b);
}

NameList BuildNameList(AppState& app, int displayMode, const QString& gradeFilter)
{
    NameList result;
    result.list1.append(kNameListHeader);

    std::vector<SortedPupil> pupils;
    pupils.reserve(2048);
    const std::vector<PupilTotals> totals = AllPupilTotals(app.stats);
    result.rosterStatus = LoadRoster(app, [&](const ListedPupil& p) {
        const bool known = p.entry.number >= 0 && p.entry.number < kMaxPupils;
        const QString line = NameDisplayLine(p.gradeLabel, TrimSpaces(p.entry.name), p.gradeNumber, displayMode,
                                             known ? totals[static_cast<std::size_t>(p.entry.number)] : PupilTotals{});
        const QString number = QString::number(p.entry.number);
        QString key = QString::number(p.entry.cohortYear) + line + u'*' + number;
        QByteArray order = Cp932OrderKey(key);
        pupils.push_back({std::move(key), std::move(order), line, p.entry.number, p.gradeNumber});
    });

    std::stable_sort(pupils.begin(), pupils.end(), [](const SortedPupil& x, const SortedPupil& y) {
        return x.order < y.order;
    });

    result.list2.reserve(static_cast<qsizetype>(pupils.size()));
    for (const SortedPupil& p : pupils)
        result.list2.append(p.key);
    // Youngest cohort first. The grade is carried with the key rather than read back from its first
    // four characters, so a cohort year of another width cannot shift the test.
    for (auto it = pupils.rbegin(); it != pupils.rend(); ++it) {
        if (!PassesFilter(gradeFilter, it->gradeNumber))
            continue;
        result.list1.append(it->line);
        result.list3.append(it->line + u'*' + QString::number(it->number));
        result.pupilNumbers.push_back(it->number);
    }
    return result;
}

NameList 名簿表示(AppState& app, int displayMode, const QString& gradeFilter)
{
    // A score file that cannot be read ends the program, as every reader of it does: counts shown
    // from a half-read file would be wrong without anyone noticing.
    const Result<StatsReach> reach = RefreshStatsFromDataFolder(app);
    if (!reach.ok()) {
        EndProgramWithMessage(app, QStringLiteral("注意"), reach.error());
        NameList empty;
        empty.list1.append(kNameListHeader);
        return empty;
    }
    // Without the shared folder the statistics are empty: the names are listed without counts.
    NameList list = BuildNameList(app, displayMode, gradeFilter);
    list.dataUnreachable = reach.value() == StatsReach::Unreachable;
    return list;
}

QString ChosenLabelForClick(const QString& line) { return TrimSpaces(TrimSpaces(line).left(10)); }

QString ChosenLabelForDoubleClick(const QString& line)
{
    const qsizetype slash = line.indexOf(u'/');
    return TrimSpaces(slash < 0 ? line : line.left(slash));
}

bool ConfirmChosenName(AppState& app, const QString& label1, const QString& label2)
{
    app.nameJustChosen = 1;
    if (label1.isEmpty() || label1 == kChooseNamePrompt) {
        PlayWrongSound(app);
        return false;
    }
    app.loginTime = static_cast<std::int32_t>(std::floor(app.clock->SecondsSinceMidnight()));
    bool ok = false;
    const int id = label2.trimmed().toInt(&ok);
    app.pupilId = (ok && id >= 0 && id < kMaxPupils) ? id : 0;
    app.pupilName = app.roster.pupilNameByNumber[app.pupilId];
    app.pupilGrade = app.roster.gradeShortByNumber[app.pupilId];
    return true;
}
