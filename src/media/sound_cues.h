#pragma once
#include "platform/audio_player.h"
#include "startup/sound_role_types.h"

#include <QString>
#include <QStringView>
#include <array>


struct AppState;

// Role numbers in table order.
enum SoundRole {
    kRoleCorrect1 = 1, kRoleCorrect2, kRoleWrong1, kRoleWrong2, kRoleBest1, kRoleBest2,
    kRolePersonalBest1, kRolePersonalBest2, kRolePersonalBest3, kRoleFail1
};

// The ten role names in table order (index 1..10; 0 empty).
extern const std::array<QString, 11> kSoundRoleNames;

// Result code of a role that cannot be played because the sound-role file gave it no count.
constexpr int kSoundRoleNotSetCode = 9001;

// Reads the items of the sound-role file into the table: every role name is put in place and its
// count cleared, then each block (role name, up to 19 base names, "*") sets the role's names and
// count. A block that runs past 19 names or past the end of the text sets nothing.
void ParseSoundRoles(QStringView text, SoundRoleTable& table);

// Reads "新音ファイル.txt" of the sound folder into app.soundRoles. A missing file is an error.
class Status;
Status LoadSoundRoles(AppState& app);
// A sound role that the program plays with no file named: the failure watch would end the program
// at the fourth answer. Refused at start-up with the file and the roles named.
Status CheckPlayedSoundRoles(const AppState& app);
// Plays a random variant of a role; returns 0 or an error code (a role with no count fails with a
// text naming the role).
int PlayCue(AppState& app, int role);
// The same, with the error text of a failed play.
PlayResult PlayCueResult(AppState& app, int role);
// Right- and wrong-answer cues with the failure watch (the fourth failure in a row ends the program).
void PlayCorrectSound(AppState& app);
void PlayWrongSound(AppState& app);
// Results-screen and warning cues; failures are ignored.
void PlayPersonalBestSound(AppState& app);
void PlayFailSound(AppState& app);
void PlayOverallBestSound(AppState& app);
void PlayPassSound(AppState& app);
void PlayWarningSound(AppState& app);
