#pragma once
#include <QString>
#include <QTextStream>

class Clock;

// `ketawaza --export-csv FILE`: the records manager's CSV export for a school's scripts, without a
// display. The data tree is found from the program folder as at start-up. Returns the process's
// exit status (0 once the file is written) and says what happened on `out` or why not on `err`.
int RunExportCsvCommand(const QString& programFolder, const QString& file, Clock& clock, QTextStream& out,
                        QTextStream& err);
