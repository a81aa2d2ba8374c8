/*
 * Works out the monthly report figures for a set of pupils. ParseReportMonth reads the month from
 * text. ComputeMonthReports makes one pass over the score records, sorting each into this month or
 * the month before by its date serial and adding it to a per-pupil, per-level accumulator. It then
 * turns the touched levels into report lists and picks each pupil's most frequent mistake.
 */
#include "printing/parent_report.h"

#include "common/date_serial.h"
#include "results/judgement.h"
#include "results/level_stats.h"
#include "startup/app_state.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <unordered_map>

QDate ParseReportMonth(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{4})[-/](\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    // An out-of-range part gives an invalid QDate: "2026/3" yields 1 March 2026, while "2026-13"
    // is invalid.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1);
}

namespace {

// touched marks a level with a record in the month itself, so a level played only the month before
// stays out of the report.
struct LevelAccumulator {
    LevelMonthFigures f;
    bool touched = false;
};

} // namespace

std::vector<PupilMonthReport> ComputeMonthReports(const AppState& app, const std::vector<ScoreRecordFields>& records,
                                                  const std::vector<int>& pupils, const QDate& month,
                                                  const std::vector<std::array<int, kMistakeKindCount>>& mistakes)
{
    std::vector<PupilMonthReport> reports(pupils.size());
    // An invalid month gives one default report per pupil, with number and name unset.
    if (!month.isValid())
        return reports;
    const QDate first(month.year(), month.month(), 1);
    const QDate previous = first.addMonths(-1);
    const double firstSerial = DateSerial(first);
    const double nextSerial = DateSerial(first.addMonths(1));
    const double previousSerial = DateSerial(previous);
    const int days = first.daysInMonth();

    std::unordered_map<int, std::size_t> slot;
    // With a pupil listed twice, emplace keeps the first position, so the later entry collects no
    // records.
    for (std::size_t i = 0; i < pupils.size(); ++i)
        slot.emplace(pupils[i], i);
    // Per pupil, per level 1..100.
    std::vector<std::vector<LevelAccumulator>> acc(pupils.size());

    for (const ScoreRecordFields& r : records) {
        if (r.level < 1 || r.level >= kMaxLevels)
            continue;
        // The fraction of the serial is dropped so a run late in the day counts on that day; both
        // month ranges are half-open.
        const double date = std::floor(r.playDate);
        const bool thisMonth = date >= firstSerial && date < nextSerial;
        const bool lastMonth = date >= previousSerial && date < firstSerial;
        if (!thisMonth && !lastMonth)
            continue;
        const auto it = slot.find(r.pupilNumber);
        if (it == slot.end())
            continue;
        std::vector<LevelAccumulator>& levels = acc[it->second];
        // Sized only once the pupil has a record, indexed by level number directly, with slot 0
        // unused.
        if (levels.empty())
            levels.resize(kMaxLevels);
        LevelAccumulator& a = levels[static_cast<std::size_t>(r.level)];
        // An unfinished run still adds its points but counts neither as a run nor as within
        // target.
        const bool finished = r.seconds < kFinishedBelow;
        const bool fast = finished && r.seconds <= app.criteria[static_cast<std::size_t>(r.level)].targetTime;
        const int points = RunPoints(app, r.seconds, r.level);
        if (thisMonth) {
            a.touched = true;
            reports[it->second].anyRecord = true;
            a.f.runs += finished ? 1 : 0;
            a.f.withinTarget += fast ? 1 : 0;
            a.f.points += points;
            // bestSeconds 0 means no finished run yet, so the first finished run always replaces
            // it.
            if (finished && (a.f.bestSeconds == 0 || r.seconds < a.f.bestSeconds))
                a.f.bestSeconds = r.seconds;
            if (a.f.dailyPoints.empty())
                a.f.dailyPoints.assign(static_cast<std::size_t>(days), 0);
            // Day index from 0: a record on the 3rd gives 2.
            const int day = static_cast<int>(date - firstSerial);
            a.f.dailyPoints[static_cast<std::size_t>(day)] += points;
        } else {
            a.f.previousRuns += finished ? 1 : 0;
            a.f.previousWithinTarget += fast ? 1 : 0;
            a.f.previousPoints += points;
        }
    }

    for (std::size_t i = 0; i < pupils.size(); ++i) {
        PupilMonthReport& rep = reports[i];
        const int pupil = pupils[i];
        rep.pupilNumber = pupil;
        rep.month = first;
        if (pupil >= 0 && pupil < kMaxPupils)
            rep.pupilName = app.roster.pupilNameByNumber[static_cast<std::size_t>(pupil)];
        for (int level = 1; level < static_cast<int>(acc[i].size()); ++level) {
            LevelAccumulator& a = acc[i][static_cast<std::size_t>(level)];
            if (!a.touched)
                continue;
            a.f.level = level;
            a.f.targetTime = app.criteria[static_cast<std::size_t>(level)].targetTime;
            rep.levels.push_back(std::move(a.f));
        }
        if (i < mistakes.size()) {
            const std::array<int, kMistakeKindCount>& counts = mistakes[i];
            for (int k = 0; k < kMistakeKindCount; ++k) {
                // Strict comparison: on a tie the kind earlier in kMistakeKinds stays, and
                // all-zero counts leave None with a count of 0.
                if (counts[static_cast<std::size_t>(k)] > rep.topMistakeCount) {
                    rep.topMistakeCount = counts[static_cast<std::size_t>(k)];
                    rep.topMistake = kMistakeKinds[k];
                }
            }
        }
    }
    return reports;
}
