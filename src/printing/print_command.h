#pragma once
#include "common/result.h"
#include "printing/print_jobs.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The command line of the printing:
//   ketawaza --worksheet --level N --count K [--pupil NUM | --group 小５] [--aim] [--seed S] OUT.pdf
//   ketawaza --report 2026-12 [--pupil NUM | --group 小５] OUT.pdf
struct PrintCommand {
    enum class Kind { Worksheet, Report } kind = Kind::Worksheet;
    WorksheetOrder worksheet;
    std::optional<std::uint64_t> seed;   // none: one is taken from the clock
    QDate month;
    PrintAudience audience;
    QString output;
};

// True when the arguments (after the program name) ask for a print.
bool IsPrintCommand(const QStringList& args);
// The command, or the usage error in Japanese.
Result<PrintCommand> ParsePrintCommand(const QStringList& args);
QString PrintCommandUsage();
