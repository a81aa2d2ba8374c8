/*
 * Two start-up checks that each gather every fault into a list before failing, so that one message
 * names the file path and all the faults together. The criteria check tests the target and
 * lowest-pass times of levels 1 to kLevelsInUse against kMinCriteriaSeconds..kMaxCriteriaSeconds.
 * The sound check runs NamesAFile on each role in kPlayedRoles. Each check returns an empty Status
 * when it finds nothing wrong.
 */
#include "startup/startup_checks.h"

#include "common/leading_number.h"
#include "media/sound_cues.h"
#include "selection/level_list.h"
#include "startup/app_state.h"

#include <array>

namespace {

// The roles some screen plays; the others are listed in the file but never heard.
constexpr std::array<int, 4> kPlayedRoles{kRoleCorrect2, kRoleWrong2, kRolePersonalBest2, kRoleFail1};

// A cue names a file only when its count text reads as 1 to 19 and each variant from 1 up to the
// whole part of that count has non-blank text; variants[0] is never looked at.
bool NamesAFile(const SoundCue& cue)
{
    const double count = LeadingNumber(cue.countText);
    // Written as a negation so that a NaN, which fails every comparison, would also be refused; a
    // count of 2.7 passes, and then variants 1 and 2 are checked.
    if (!(count >= 1.0) || count > 19.0)
        return false;
    for (int j = 1; j <= static_cast<int>(count); ++j) {
        if (cue.variants[static_cast<size_t>(j)].trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

Status CheckCriteriaOfLevelsInUse(const AppState& app)
{
    const QString path = app.paths.dataFolder + QStringLiteral("タイム回数データ.txt");
    QStringList faults;
    // Levels count from 1, so criteria[0] is never checked.
    for (int level = 1; level <= kLevelsInUse; ++level) {
        const LevelCriteria& c = app.criteria[static_cast<size_t>(level)];
        const auto outside = [](std::int32_t t) { return t < kMinCriteriaSeconds || t > kMaxCriteriaSeconds; };
        if (outside(c.targetTime))
            faults << QStringLiteral("レベル%1 の 目標Time が %2 です。").arg(level).arg(c.targetTime);
        if (outside(c.lowestPassTime))
            faults << QStringLiteral("レベル%1 の 最低Time が %2 です。").arg(level).arg(c.lowestPassTime);
    }
    if (faults.isEmpty())
        return {};
    // The text gives the path, then the allowed range, then one line for each fault.
    return Status::Failure(QStringLiteral("%1\nの値が正しくありません。%2 から %3 秒の間にしてください。\n")
                               .arg(path)
                               .arg(kMinCriteriaSeconds)
                               .arg(kMaxCriteriaSeconds)
                           + faults.join(QLatin1Char('\n')));
}

Status CheckPlayedSoundRoles(const AppState& app)
{
    const QString path = app.paths.soundFolder + QStringLiteral("新音ファイル.txt");
    QStringList missing;
    // Roles outside kPlayedRoles are not checked; each missing one is named in 「」, and the names
    // are joined with 、.
    for (const int role : kPlayedRoles) {
        if (!NamesAFile(app.soundRoles[static_cast<size_t>(role)]))
            missing << QStringLiteral("「%1」").arg(kSoundRoleNames[static_cast<size_t>(role)]);
    }
    if (missing.isEmpty())
        return {};
    return Status::Failure(QStringLiteral("%1\nで、音の役割 %2 に音ファイルが決められていません。\n"
                                          "役割の名前に続けて音ファイルの名前を書き、最後に * を書いてください。")
                               .arg(path, missing.join(QStringLiteral("、"))));
}
