#include "media/sound_cues.h"

#include "common/item_reader.h"
#include "common/leading_number.h"
#include "common/result.h"
#include "common/text_file.h"
#include "platform/random.h"
#include "startup/app_state.h"
#include "startup/fatal.h"

#include <algorithm>

const std::array<QString, 11> kSoundRoleNames = {
    QString(),
    QStringLiteral("正解音1"),
    QStringLiteral("正解音2"),
    QStringLiteral("間違い音1"),
    QStringLiteral("間違い音2"),
    QStringLiteral("最高音1"),
    QStringLiteral("最高音2"),
    QStringLiteral("自己最高音1"),
    QStringLiteral("自己最高音2"),
    QStringLiteral("自己最高音3"),
    QStringLiteral("不合格音1"),
};

namespace {

constexpr int kMaxBlockItems = 20; // 19 names and the closing "*"
constexpr int kFailuresPassedSilently = 3;

int RoleOf(const QString& item)
{
    for (int r = 1; r < static_cast<int>(kSoundRoleNames.size()); ++r)
        if (item == kSoundRoleNames[static_cast<std::size_t>(r)])
            return r;
    return 0;
}

PlayResult PlayFile(AppState& app, const QString& path)
{
    if (!app.audio)
        return {1, QStringLiteral("音を鳴らす装置が用意されていません。")};
    // The path goes to the player as it is: a folder with spaces in its name plays as well.
    return app.audio->PlaySync(NativePath(path));
}

// The right- and wrong-answer cues tell the pupil to call the teacher after the fourth failed play
// in a row; a single failure passes, because a pupil should not be stopped by one glitch.
void WatchFailures(AppState& app, const PlayResult& played)
{
    if (played.ok()) {
        app.soundFailures = 0;
        return;
    }
    if (app.soundFailures < kFailuresPassedSilently) {
        ++app.soundFailures;
        return;
    }
    const QString text = QStringLiteral("音声がでません。先生を呼びなさい。") + QStringLiteral("\r\n") +
                         played.errorText.left(255);
    EndProgramWithMessage(app, QStringLiteral("音声エラー"), text);
}

} // namespace

void ParseSoundRoles(QStringView text, SoundRoleTable& table)
{
    for (std::size_t r = 0; r < table.size(); ++r) {
        table[r].roleName = kSoundRoleNames[r];
        table[r].countText.clear();
    }
    ItemReader reader(text);
    while (!reader.AtEnd()) {
        const int role = RoleOf(reader.NextText());
        if (role == 0)
            continue;
        // The names are kept aside until the block is closed, so that a block that is too long or
        // cut off by the end of the file leaves the role as an earlier block set it, names and
        // count together.
        QStringList names;
        bool closed = false;
        for (int j = 1; j <= kMaxBlockItems && !reader.AtEnd(); ++j) {
            const QString item = reader.NextText();
            if (item == u"*") {
                closed = true;
                break;
            }
            names.append(item);
        }
        if (!closed)
            continue;
        SoundCue& cue = table[static_cast<std::size_t>(role)];
        for (qsizetype j = 0; j < names.size(); ++j)
            cue.variants[static_cast<std::size_t>(j + 1)] = names[j];
        cue.countText = QString::number(names.size());
    }
}

Status LoadSoundRoles(AppState& app)
{
    const QString path = app.paths.soundFolder + QStringLiteral("新音ファイル.txt");
    auto bytes = ReadWholeFile(path);
    if (!bytes.ok())
        return Status::Failure(bytes.error());
    ParseSoundRoles(DecodeDataText(bytes.value()), app.soundRoles);
    return {};
}

PlayResult PlayCueResult(AppState& app, int role)
{
    if (role < 1 || role >= static_cast<int>(app.soundRoles.size()))
        return {kSoundRoleNotSetCode, QStringLiteral("音の役割 %1 はありません。").arg(role)};
    const SoundCue& cue = app.soundRoles[static_cast<std::size_t>(role)];
    const int count = LeadingInt(cue.countText);
    if (cue.countText.isEmpty() || count < 1) {
        const QString name = cue.roleName.isEmpty() ? kSoundRoleNames[static_cast<std::size_t>(role)] : cue.roleName;
        return {kSoundRoleNotSetCode,
                QStringLiteral("音の役割「%1」に音ファイルが決められていません（新音ファイル.txt を確かめてください）。")
                    .arg(name)};
    }
    const double r = app.random ? app.random->Next() : 0.0;
    const int n = std::clamp(static_cast<int>(r * count + 1), 1, std::min(count, kMaxBlockItems - 1));
    return PlayFile(app, app.paths.soundFolder + cue.variants[static_cast<std::size_t>(n)] + QStringLiteral(".wav"));
}

int PlayCue(AppState& app, int role)
{
    return PlayCueResult(app, role).code;
}

void PlayCorrectSound(AppState& app)
{
    WatchFailures(app, PlayCueResult(app, kRoleCorrect2));
}

void PlayWrongSound(AppState& app)
{
    WatchFailures(app, PlayCueResult(app, kRoleWrong2));
}

void PlayPersonalBestSound(AppState& app) { PlayCue(app, kRolePersonalBest2); }
void PlayFailSound(AppState& app) { PlayCue(app, kRoleFail1); }

void PlayOverallBestSound(AppState& app)
{
    PlayFile(app, app.paths.soundFolder + QStringLiteral("最高1.wav"));
}

void PlayPassSound(AppState& app)
{
    PlayFile(app, app.paths.soundFolder + QStringLiteral("合格.wav"));
}

void PlayWarningSound(AppState& app)
{
    PlayFile(app, app.paths.soundFolder + QStringLiteral("警告1.wav"));
}
