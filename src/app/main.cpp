// Wires the real clock, random generator, sound, message boxes and forms together and starts the
// splash. The program folder is the folder of this executable; the data tree is found from it.
#include "media/sdl_audio_player.h"
#include "platform/clock.h"
#include "platform/gui/qt_shell.h"
#include "platform/random.h"
#include "startup/gui/program_start_gui.h"
#include "startup/gui/screen_gui.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    // Before any font exists, so every form gets the IPA fonts for the MS font names.
    InstallFontSubstitutions();

    SystemClock clock;
    MersenneRandom random;
    SdlAudioPlayer audio;
    QtShell shell;
    ProgramStart program(clock, random, audio, shell, QCoreApplication::applicationDirPath());
    return qapp.exec();
}
