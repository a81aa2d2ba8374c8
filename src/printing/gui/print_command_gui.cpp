/*
 * Runs the printing from the command line. It parses the arguments, loads configuration and roster
 * into a heap AppState, and builds the drawing steps of a worksheet or a parents' report on an A4
 * surface. QtReportPrinter then writes those steps to a PDF. It returns before any Qt application
 * exists when the arguments ask for no print, so the caller can go on to start as usual.
 */
#include "printing/gui/print_command_gui.h"

#include "hub/gui/report_printer_gui.h"
#include "platform/clock.h"
#include "printing/print_command.h"
#include "selection/level_list.h"
#include "selection/roster.h"
#include "startup/app_state.h"
#include "results/program_configuration.h"
#include "startup/gui/screen_gui.h"
#include "startup/program_folder.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

int RunPrintCommandIfAsked(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (!IsPrintCommand(args))
        return -1;
    // Text on a page needs the fonts of a GUI application, but no screen: without a display the
    // offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication gui(argc, argv);
    InstallFontSubstitutions();
    QTextStream out(stdout);
    QTextStream err(stderr);

    const Result<PrintCommand> parsed = ParsePrintCommand(args);
    if (!parsed.ok()) {
        err << parsed.error();
        // Exit status 2 for a command that could not be read; every later failure gives 1, success
        // gives 0.
        return 2;
    }
    PrintCommand command = parsed.value();
    SystemClock clock;
    // The state holds the roster and statistics tables: too large for the stack.
    auto app = std::make_unique<AppState>();
    app->clock = &clock;
    SetProgramIdentity(*app);
    if (const Status config = LoadConfiguration(*app, ProgramFolderOfThisRun()); !config.ok()) {
        err << config.error() << u'\n';
        return 1;
    }
    // A worksheet for no named pupil or group can go ahead without the roster, so a roster that
    // fails to load stops the run only when it is needed.
    const bool needsRoster = command.audience.pupil != 0 || !command.audience.group.isEmpty()
        || command.kind == PrintCommand::Kind::Report;
    if (const Status roster = LoadRoster(*app); !roster.ok() && needsRoster) {
        err << roster.error() << u'\n';
        return 1;
    }
    PrepareLevelList(*app);

    Result<std::vector<DrawStep>> steps = std::vector<DrawStep>{};
    QString title;
    if (command.kind == PrintCommand::Kind::Worksheet) {
        // The seed in use, whether given or taken from the clock, is kept in the order and
        // repeated in the closing message.
        command.worksheet.seed = command.seed.value_or(SeedFromClock(clock.Now()));
        steps = BuildWorksheetDocument(*app, command.worksheet, A4Surface());
        title = u"練習プリント"_s;
    } else {
        steps = BuildReportDocument(*app, command.month, command.audience, A4Surface());
        title = u"保護者レポート"_s;
    }
    if (!steps.ok()) {
        err << steps.error() << u'\n';
        return 1;
    }
    // Made absolute so the message names the exact file written, whatever the working folder.
    const QString path = QFileInfo(command.output).absoluteFilePath();
    if (const Status written = QtReportPrinter(title).WritePdf(path, steps.value()); !written.ok()) {
        err << u"%1 を書き出せませんでした。\n%2\n"_s.arg(path, written.error());
        return 1;
    }
    out << u"%1 ページの%2を %3 に書き出しました。"_s.arg(PageCount(steps.value())).arg(title, path);
    if (command.kind == PrintCommand::Kind::Worksheet)
        out << u"（シード %1）"_s.arg(command.worksheet.seed);
    out << u'\n';
    return 0;
}
