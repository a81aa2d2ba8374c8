#pragma once
#include "common/result.h"
#include "results/store/score_store.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

struct AppState;

// Every record the records manager lists as a CSV file that a spreadsheet on Windows opens
// directly: UTF-8 with a byte order mark, CR LF, a header row, then one row per record of a level
// other than 0, in record order, with the date and time ("yyyy/MM/dd HH:mm:ss"), the pupil number,
// the pupil's name from the roster, the level, the seconds, the run's points as the statistics count
// them under the current criteria, and "完了", "中断" or "時間切れ".

// How long the export waits for another PC's write to the score file before it gives up.
constexpr int kExportLockWaitMs = 10000;

// "完了" for a finished run, "中断" for an abandoned one, "時間切れ" for a run without a result.
QString ResultText(std::int32_t seconds);

// "成績一覧_20091201.csv" in the user's documents folder.
QString DefaultExportPath(const QDate& today);

struct CsvText {
    QByteArray bytes;
    int rows = 0;   // rows of records, without the header
};
// The file's bytes for the records (whole 44-byte records, as the score file holds them); names
// come from app.roster, points from app.criteria.
CsvText RecordsCsv(const AppState& app, const QByteArray& records);

struct ExportDone {
    int records = 0;   // rows written
    QString warning;   // the roster could not be read: the rows went out without names
};
// Refuses a target among the installation's own files and folders, loads the roster, reads the score
// file under its lock (waiting at most kExportLockWaitMs, with `lockWaiting` called meanwhile) and
// writes the file at `path` whole: a failure leaves no half file, and an older file stays as it was.
Result<ExportDone> ExportRecordsCsv(AppState& app, const QString& path,
                                    const std::function<void(int waitedMs)>& lockWaiting = {},
                                    int lockWaitMs = kExportLockWaitMs);
