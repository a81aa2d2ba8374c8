#pragma once
#include "common/result.h"
#include "results/store/score_store.h"
#include "teacher/records_line.h"

#include <QString>
#include <functional>
#include <vector>

struct AppState;

// The records manager's list of the score file: one row per record whose level is not 0, in record
// order. Each row carries its record number, so nothing ever reads the number back out of a line.
struct RecordsList {
    QString countText;   // "総レコード数:" and the file length ÷ 44
    RecordLineMaker lineMaker;
    std::vector<RecordRow> rows;

    int Size() const { return int(rows.size()); }
    int RecordNumber(int line) const { return rows[size_t(line)].record; }
    // The text of a line, made now.
    QString Line(int line) const { return lineMaker.Line(rows[size_t(line)]); }
    // Whether `bytes44`, read now as the record of line `line`, is still what that line shows.
    bool StillShows(int line, const QByteArray& bytes44) const;
};

// Every whole record of the score file, as bytes (none when there is no file); a delete that was
// cut short is put right first. `length` receives the file's length.
Result<QByteArray> ReadScoreFileBytes(const AppState& app, qint64* length = nullptr);

// The text of record r's line; the pupil's name and grade come from app.roster.
QString RecordsListLine(const AppState& app, int r, const ScoreRecord& record);
// "総レコード数:" and the exact quotient of the length by 44 ("45", or "45.0227272727273").
QString RecordCountText(qint64 fileLength);

// Reports progress while a long list is read: records read of those in the file.
using ListProgress = std::function<void(qint64 done, qint64 total)>;
// Reads every record of the score file and builds the rows (app.roster must be loaded). The
// file is read in pieces and each piece made into rows at once, while it is fresh in the cache.
Result<RecordsList> BuildRecordsList(const AppState& app, const ListProgress& progress = {});

// One entry of the pupil chooser: "12 /  山田太郎".
struct PupilChoice {
    int number = 0;
    QString text;
};
QString PupilChoiceText(int number, const QString& name);
// Loads the roster into app.roster and returns the chooser's entries in roster order. A roster
// that cannot be read gives an empty chooser and the message.
Result<std::vector<PupilChoice>> LoadPupilChoices(AppState& app);

// The time typed into the edit panel: a number of seconds (a fraction is rounded) from 0 to 99999.
// Anything else is refused with a message; it never becomes 0.
Result<std::int32_t> ParseEditedSeconds(const QString& text);

// The line to select after the list is filled again: the one that stands where the changed line
// stood, or the last line when the list has become shorter; -1 for an empty list.
int RowAfterChange(int changedRow, int lineCount);
