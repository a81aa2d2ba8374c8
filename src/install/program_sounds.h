#pragma once
#include "common/result.h"

#include <QByteArray>
#include <QString>

// The program's own sounds: short tones and chimes made here, 16-bit PCM mono at 22050 Hz, shaped by
// the role that names them, so that a new installation can be heard without any file from elsewhere.

// The sound-role file of a new installation: every role, each a block closed by "*".
QString ProgramSoundRoleText();

// A whole WAV file: the tone of a role ("正解音2" and so on; `variant` makes the files of one role
// sound a little different), and the three sounds played by their own name ("最高1", "合格",
// "警告1"; any other name gives a plain tone).
QByteArray RoleToneWav(const QString& role, int variant);
QByteArray FixedSoundWav(const QString& name);

// Reads "新音ファイル.txt" of `soundFolder` as the program does and writes a WAV file for every name
// its roles give and for the three fixed sounds. Returns how many files were written.
Result<int> WriteSoundsForRoleFile(const QString& soundFolder);
