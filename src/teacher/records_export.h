#pragma once
#include "common/result.h"
#include "results/score_types.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <vector>

struct AppState;

// Every record of the score file as a CSV file that a spreadsheet on Windows opens directly:
// UTF-8 with a byte order mark, CR LF, a header row, then one row per record in record order with
// the date and time ("yyyy/MM/dd HH:mm:ss"), the pupil number, the pupil's name from the roster, the
// level, the seconds and the points text.

// "成績一覧_20091201.csv" in the program data folder.
QString DefaultExportPath(const AppState& app, const QDate& today);

// The file's bytes for the records (whole 44-byte records, as the score file holds them); names
// come from app.roster.
QByteArray RecordsCsv(const AppState& app, const QByteArray& records);

struct ExportDone {
    int records = 0;
    QString warning;   // the roster could not be read: the rows went out without names
};
// Loads the roster and the score file and writes the file at `path` whole (a failure leaves no
// half file and no file where there was none).
Result<ExportDone> ExportRecordsCsv(AppState& app, const QString& path);
