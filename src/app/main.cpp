// Wires the real clock, random generator, sound, message boxes and forms together and starts the
// splash. The program folder is the folder of this executable; the data tree is found from it.
#include "media/sdl_audio_player.h"
#include "platform/clock.h"
#include "platform/gui/qt_shell.h"
#include "platform/random.h"
#include "startup/app_state.h"
#include "startup/firstfrm_form.h"
#include "startup/gui/all_forms_gui.h"
#include "startup/gui/form_host_gui.h"
#include "startup/gui/screen_gui.h"

#include <QApplication>
#include <memory>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    // Before any font exists, so every form gets the IPA fonts for the MS font names.
    InstallFontSubstitutions();

    SystemClock clock;
    MersenneRandom random;
    SdlAudioPlayer audio;
    QtShell shell;
    // The state holds the roster and statistics tables: too large for the stack.
    auto app = std::make_unique<AppState>();
    app->clock = &clock;
    app->random = &random;
    app->audio = &audio;
    app->shell = &shell;

    FormHost host(*app);
    RegisterProgramForms(host);

    // The splash deletes itself once it has handed over to the name screen.
    auto* splash = new Firstfrm(*app, host, QCoreApplication::applicationDirPath());
    splash->FormLoad();
    return qapp.exec();
}
