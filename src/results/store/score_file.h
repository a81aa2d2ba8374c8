#pragma once
#include "common/result.h"
#include "results/store/score_codec.h"
#include "results/store/score_types.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct AppState;

// The accumulated score file "成績累積データ.dat" in the program data folder: 44-byte little-endian
// records, shared by several PCs. Every change happens in place under a whole-file lock; a delete
// keeps a complete copy, "成績累積データtemp.dat", until the shortened file is on disk, and the next
// operation on the file restores from a copy that a crash left behind.
QString ScoreFilePath(const AppState& app);
QString ScoreTempFilePath(const AppState& app);

// Appends the record of the run that just ended (current pupil, level and app.seconds, today's date
// and the time of day from app.clock, the school code), creating the file when there is none. On a
// failure nothing of the record stays in the file and the message names the file and the error.
// The record is in app.scores.workBuffer afterwards, also after a failure. Records waiting in this
// PC's spool are moved into the file first.
Status AppendScoreRecord(AppState& app);
// Appends the record of the run that just ended; when the score file cannot take it, keeps it in
// this PC's spool instead (score_spool.h) and sets `spooled`. Fails only when neither worked; the
// message then says both.
Status AppendOrSpoolScoreRecord(AppState& app, bool& spooled);
// Rebuilds app.scores from the file (the most recent 20000 records) with the best times. A missing
// file loads as empty and is not created.
Status LoadScoreRecords(AppState& app);
// The reading half of LoadScoreRecords: the bytes it would decode into app.scores.readBuffer (a
// leftover copy settled, this PC's waiting runs added) and the last record into the work buffer.
// `fresh` says whether they differ from what the columns and best times hold; then the caller
// decodes them (DecodeScoreWindow), and until it has, app.scores.matchesReadBuffer is false.
Status ReadScoreWindow(AppState& app, bool& fresh);
// The read-and-decode part of the load, without any statistics: the `window` most recent whole
// records of the file at `path`, oldest first. A missing file reads as no records and a trailing
// partial record is ignored. `lastRecord`, when given, receives the last record read in full (it is
// left as it was when there is none).
Result<std::vector<ScoreRecordFields>> ReadRecentScoreRecords(const QString& path, int window,
                                                              ScoreRecord* lastRecord = nullptr);

// Every whole record of the file, in full, oldest first (the records manager's list). A missing
// file reads as no records.
Result<std::vector<ScoreRecord>> ReadAllScoreRecords(const AppState& app);

// Record-level access for the records manager; n counts from 1.
Status ReadScoreRecord(AppState& app, int n);      // into app.scores.workBuffer; fails when n is not a record
Status RewriteScoreRecord(AppState& app, int n);   // from app.scores.workBuffer; fails when n is not a record
// Removes record n; the records after it move down by one. A number that is not a record changes
// nothing (the list it came from was out of date).
Status DeleteScoreRecord(AppState& app, int n);
// Whole records in the file (0 when there is no file) and the file's length in bytes.
Result<int> ScoreRecordCount(const AppState& app);
Result<qint64> ScoreFileLength(const AppState& app);

// Writes `records` as the whole content of the file at `path`, replacing what it held. For the
// fixtures of tests and benchmarks, which build score files of known content.
Status WriteScoreRecords(const QString& path, const std::vector<ScoreRecord>& records);
