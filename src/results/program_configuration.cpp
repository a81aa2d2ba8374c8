/*
 * Builds the program's configuration readers and loads the configuration with them. Each reader
 * loads its table first and runs its check only when the load succeeded.
 */
#include "results/program_configuration.h"

#include "media/sound_cues.h"
#include "results/criteria_table.h"
#include "startup/app_state.h"

ConfigurationReaders ProgramConfigurationReaders()
{
    ConfigurationReaders readers;
    readers.criteria = [](AppState& app) {
        // A failed load is returned as it stands, so the check never runs on a table that was not
        // read.
        if (const Status read = LoadLevelCriteria(app); !read.ok())
            return read;
        return CheckCriteriaOfLevelsInUse(app);
    };
    readers.soundRoles = [](AppState& app) {
        if (const Status read = LoadSoundRoles(app); !read.ok())
            return read;
        return CheckPlayedSoundRoles(app);
    };
    return readers;
}

Status LoadConfiguration(AppState& app, const QString& programFolder)
{
    return LoadConfiguration(app, programFolder, ProgramConfigurationReaders());
}
