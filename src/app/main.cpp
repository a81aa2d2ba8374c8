// Wires the real clock, random generator, sound, message boxes and forms together and starts the
// splash. The program folder is the folder of this executable, or the one the packaged launcher
// names (startup/program_folder.h); the data tree is found from it.
// `ketawaza --export-csv FILE` writes the score records as CSV instead, without a display;
// `--worksheet` and `--report` write practice sheets or the parents' report as PDF.
#include "media/sdl_audio_player.h"
#include "platform/clock.h"
#include "platform/data_file.h"
#include "platform/gui/qt_shell.h"
#include "platform/random.h"
#include "printing/gui/print_command_gui.h"
#include "app/program_start_gui.h"
#include "install/install_commands.h"
#include "startup/gui/screen_gui.h"
#include "startup/program_folder.h"
#include "teacher/export_command.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    // A file-size limit must make a write fail, not end the program with the run unsaved.
    IgnoreFileSizeLimitSignal();
    if (const int status = RunInstallCommand(argc, argv); status >= 0)
        return status;
    if (argc >= 2 && std::strcmp(argv[1], "--export-csv") == 0) {
        QCoreApplication core(argc, argv);
        SystemClock clock;
        QTextStream out(stdout);
        QTextStream err(stderr);
        return RunExportCsvCommand(ProgramFolderOfThisRun(),
                                   argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString(), clock, out, err);
    }
    if (const int printed = RunPrintCommandIfAsked(argc, argv); printed >= 0) return printed;
    QApplication qapp(argc, argv);
    // Before any font exists, so every form gets the IPA fonts for the MS font names.
    InstallFontSubstitutions();

    SystemClock clock;
    MersenneRandom random;
    SdlAudioPlayer audio;
    QtShell shell;
    ProgramStart program(clock, random, audio, shell, ProgramFolderOfThisRun());
    return qapp.exec();
}
