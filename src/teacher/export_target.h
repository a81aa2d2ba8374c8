#pragma once
#include "common/result.h"

#include <QString>
#include <QStringList>

struct AppState;

// Where the CSV export may write. The export replaces the file it is given, so a slip in the save
// dialog, a link or a script's argument that names one of the installation's own files would
// destroy a school's records. The target is judged by where it really leads (links followed, "..",
// hard links) and refused when that is one of the program's files or lies in one of its folders.

// The files the installation keeps, wherever they are: the score file, its copies, the criteria,
// the roster, the common configuration, the sound roles, the change record, the mistake log, the
// spools, the path file and each pupil's give-up file.
QStringList InstallationFiles(const AppState& app);
// The folders nothing may be written into: the program data folder, the data root (the roster,
// sounds and configuration), the program folder and this PC's own spool folder.
QStringList InstallationFolders(const AppState& app);

// The path a write to `path` would reach: links followed to their end, then made absolute and
// clean, with the folders that exist in their real form.
QString RealTargetPath(const QString& path);

// Refuses, with a message naming the path and why, a target that is a folder, one of the files
// above or anything inside the folders above.
Status CheckExportTarget(const AppState& app, const QString& path);
