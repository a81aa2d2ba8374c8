#pragma once
#include "common/result.h"
#include "results/store/score_store.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct AppState;

// The records manager's list of the score file: one line per record whose level is not 0, in
// record order. Each line carries its record number beside its text, so nothing ever reads the
// number back out of the text.
struct RecordsList {
    QString countText;             // "総レコード数:" and the file length ÷ 44
    QStringList lines;
    std::vector<int> lineRecord;   // record number of each line
    QByteArray records;            // every whole record of the file as it was read
    // The 44 bytes of record n as the list read them (empty when it read no record n).
    QByteArray RecordBytes(int n) const;
};

// Every whole record of the score file, as bytes (none when there is no file); a delete that was
// cut short is put right first. `length` receives the file's length.
Result<QByteArray> ReadScoreFileBytes(const AppState& app, qint64* length = nullptr);

// The text of record r's line; the pupil's name and grade come from app.roster.
QString RecordsListLine(const AppState& app, int r, const ScoreRecord& record);
// "総レコード数:" and the exact quotient of the length by 44 ("45", or "45.0227272727273").
QString RecordCountText(qint64 fileLength);

// Reports progress while a long list is built: lines done of the records in the file.
using ListProgress = std::function<void(qint64 done, qint64 total)>;
// Reads every record of the score file and builds the lines (app.roster must be loaded).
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
