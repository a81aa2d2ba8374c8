#pragma once
#include "common/result.h"
#include "results/score_types.h"

#include <QByteArray>
#include <QString>

struct AppState;

// The accumulated score file "成績累積データ.dat" in the program data folder: 44-byte little-endian
// records, shared by several PCs. Every change happens in place under a whole-file lock.
QString ScoreFilePath(const AppState& app);

// Encodes and decodes one record, byte for byte.
QByteArray EncodeScoreRecord(const ScoreRecord& record);
ScoreRecord DecodeScoreRecord(const char* bytes44);

// Appends the record of the run that just ended (current pupil, level and app.seconds, today's date
// and the time of day from app.clock, the school code).
Status AppendScoreRecord(AppState& app);
// Rebuilds app.scores from the file (the most recent 20000 records) with the best times.
Status LoadScoreRecords(AppState& app);
// Record-level access for the records manager; n counts from 1.
Status ReadScoreRecord(AppState& app, int n);      // into app.scores.workBuffer
Status RewriteScoreRecord(AppState& app, int n);   // from app.scores.workBuffer
Status DeleteScoreRecord(AppState& app, int n);
Result<int> ScoreRecordCount(const AppState& app);
