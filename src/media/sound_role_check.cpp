/*
 * Checks at start-up that each role some screen actually plays names at least one file in the
 * parsed sound-role table. Every role that does not is collected, and all of them are reported in
 * one message that names the role file.
 */
#include "media/sound_cues.h"

#include "common/leading_number.h"
#include "common/result.h"
#include "startup/app_state.h"

#include <QStringList>

namespace {

// The roles some screen plays; the others are listed in the file but never heard.
constexpr std::array<int, 4> kPlayedRoles{kRoleCorrect2, kRoleWrong2, kRolePersonalBest2, kRoleFail1};

bool NamesAFile(const SoundCue& cue)
{
    // A count that is not a number fails the >= test, like one below 1. A count of 2.7 is cut to
    // 2, so variants 1 and 2 are checked.
    const double count = LeadingNumber(cue.countText);
    if (!(count >= 1.0) || count > 19.0)
        return false;
    for (int j = 1; j <= static_cast<int>(count); ++j) {
        if (cue.variants[static_cast<size_t>(j)].trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

Status CheckPlayedSoundRoles(const AppState& app)
{
    const QString path = app.paths.soundFolder + QStringLiteral("新音ファイル.txt");
    QStringList missing;
    // All played roles are checked before returning, so the message lists every missing one, not
    // just the first.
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
