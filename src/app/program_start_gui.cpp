#include "app/program_start_gui.h"

#include "results/program_configuration.h"
#include "results/store/score_store.h"
#include "startup/firstfrm_form.h"
#include "app/all_forms_gui.h"
#include "startup/gui/keyboard_gui.h"
#include "startup/gui/translations_gui.h"

#include <QCoreApplication>

StartSteps ProgramStartSteps()
{
    StartSteps steps;
    steps.loadConfiguration = [](AppState& app, const QString& programFolder) {
        return LoadConfiguration(app, programFolder);
    };
    // Runs kept on this PC while the data folder could not take them; when it still cannot, they
    // keep waiting (the hub shows a mark) and move before the next append.
    steps.beforeNameScreen = [](AppState& app) { (void)MergeSpooledRecords(app); };
    return steps;
}

ProgramStart::ProgramStart(Clock& clock, Random& random, AudioPlayer& audio, Shell& shell, const QString& programFolder)
    : app(std::make_unique<AppState>())
{
    app->clock = &clock;
    app->random = &random;
    app->audio = &audio;
    app->shell = &shell;
    if (QCoreApplication* qapp = QCoreApplication::instance()) {
        InstallKeyboardConventions(*qapp);
        InstallQtTranslations(*qapp);
    }
    host = std::make_unique<FormHost>(*app);
    RegisterProgramForms(*host);
    // The splash deletes itself once it has handed over to the name screen.
    auto* splash = new Firstfrm(*app, *host, programFolder, ProgramStartSteps());
    splash->FormLoad();
}
