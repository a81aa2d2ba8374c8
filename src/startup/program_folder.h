#pragma once
#include <QString>

// The program folder of this run: the folder the path file "..\パスデータ.txt" and the data folder's
// name are taken from. It is the executable's own folder, as on the school's Windows PCs, unless
// the environment names another in KETAWAZA_PROGRAM_FOLDER: the packaged program lives in a system
// folder beside no path file, and its launcher (/usr/bin/ketawaza) names the program folder of the
// school's own installation this way.
inline constexpr char kProgramFolderVariable[] = "KETAWAZA_PROGRAM_FOLDER";

// `named` is the variable's value (empty when it is not set). A relative name is taken from the
// current folder; the result is absolute, cleaned and without a trailing separator, because the
// data folder's name is the last component of it.
QString ResolveProgramFolder(const QString& executableFolder, const QString& named);

// ResolveProgramFolder for this process: the application's folder and the environment.
// Needs the QCoreApplication to exist.
QString ProgramFolderOfThisRun();
