#pragma once
#include "common/result.h"
#include "drill/mistake_counts.h"
#include "drill/mistake_diagnosis.h"

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QList>
#include <QString>

struct AppState;
struct Problem;

// "ミス記録.csv" in the program data folder: one line per wrong answer, appended under the
// whole-file lock, in CP932 with CR LF line ends, like the other data files:
//   #2026-12-12#,"10:04:31",12,"山田 花子",1,"0.47","3.4","1.589","Digits"
// date, time, pupil number, pupil name, level, the two factors with their points, the typed
// answer, the diagnosis.
struct MistakeRecord {
    QDate date;
    QTime time;
    int pupilNumber = 0;
    QString pupilName;
    int level = 0;
    QString multiplicand;
    QString multiplier;
    QString typed;
    MistakeKind kind = MistakeKind::Other;
};

QString MistakeLogPath(const AppState& app);

// A factor or product as the pupil reads it, with its point: digits 47 and 2 places give "0.47".
QString DecimalText(int digits, int places);

// The record of a wrong answer just given in the drill.
MistakeRecord MistakeRecordFor(const AppState& app, const Problem& problem, const QString& typed, MistakeKind kind);

// One line of the file, CR LF included.
Result<QByteArray> MistakeLogLine(const MistakeRecord& record);

// Appends one record. Waits at most `lockWaitMs` for the lock, so a file held elsewhere never
// stops the drill; a write that fails part-way is cut back, so no half line stays in the file.
Status AppendMistakeRecord(const QString& path, const MistakeRecord& record, int lockWaitMs = 500);

// The records in file bytes. Lines that are damaged (cut short by a crash, edited by hand) are
// skipped and counted.
struct MistakeLogContents {
    QList<MistakeRecord> records;
    int skippedLines = 0;
};
MistakeLogContents ParseMistakeLog(const QByteArray& bytes);

// Reads the file; a file that does not exist yet holds no records.
Result<MistakeLogContents> ReadMistakeLog(const QString& path);

// The log's counts for the screens, brought up to date on every look: only what was appended
// since the last look is read, so a visit to a pupil's page costs the new lines, not the whole
// log. One is kept for the whole program (the pupil's page and the teacher's "ミス分析" share it).
class MistakeLogCache {
public:
    // The counts of the file at `path`; a missing file holds none. When the file cannot be read
    // the counts stay as last read and ReadError() says why (the lines they feed never stand in a
    // pupil's way).
    const MistakeCounts& Counts(const QString& path);
    const QString& ReadError() const { return error_; }
    // Lines that could not be read, a torn last line included.
    int UnreadLines() const { return follower_.UnreadLines(); }
    const MistakeLogFollower& Follower() const { return follower_; }

private:
    QString path_;
    MistakeLogFollower follower_;
    QString error_;
};

// The program's one cache of the log's counts (AppState::mistakeLog), made on the first look.
MistakeLogCache& MistakeLogOf(AppState& app);

// The drill's hook: appends the wrong answer and, when that fails, counts the failure in AppState
// and keeps its text for the teacher's page. The run goes on either way.
void LogMistake(AppState& app, const Problem& problem, const QString& typed, MistakeKind kind);
