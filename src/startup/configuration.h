#pragma once
#include "common/item_reader.h"
#include "common/result.h"

#include <QString>
#include <functional>

struct AppState;

// The readers of the two files the configuration leads to, each with its check: the criteria
// table and the sound roles. Their subsystems own them; results/program_configuration.h gives the
// program's own, so that start-up itself depends on neither.
struct ConfigurationReaders {
    std::function<Status(AppState&)> criteria;
    std::function<Status(AppState&)> soundRoles;
};

// Resolves the data folders from the program folder and the path file beside it, reads the common
// configuration, then the criteria table and the sound roles with `readers`. The error text names
// the file's full path and what is wrong. Nothing is written anywhere.
Status LoadConfiguration(AppState& app, const QString& programFolder, const ConfigurationReaders& readers);
// The program's own title and the rule that every level can be started.
void SetProgramIdentity(AppState& app);

// The second item of "共通データ.txt": a school name, optionally preceded by a five-character
// school code. The first five characters are the code when they read as a number other than 0.
struct SchoolItem {
    QString code; // empty when there is none
    QString name;
};
SchoolItem SplitSchoolItem(const QString& item);

// The last component of the program folder path (the text after its last separator).
QString ProgramFolderName(const QString& programFolder);

// The path file "パスデータ.txt" in the parent of the program folder.
QString PathFilePath(const QString& programFolder);
// The data root as the path file's first item names it. An absolute path (from the top of the file
// system, a Windows drive or a share) is taken as written; a relative one is taken from the folder
// that holds the path file, so a tree moved as a whole keeps working.
QString ResolveDataRoot(const QString& programFolder, const QString& written);

// Reads a configuration file that must hold at least ten items; the error names the file.
Result<QList<TextItem>> ReadConfigurationItems(const QString& path);

// Both configuration files must hold at least this many items.
constexpr int kConfigurationItems = 10;
