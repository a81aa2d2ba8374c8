#pragma once
#include "drill/mistake_diagnosis.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <vector>

// The mistake log "ミス記録.csv" grows by a line per wrong answer for years (a school reaches a
// hundred megabytes), and the screens only ever ask how many mistakes of each diagnosis a pupil
// made at a level within a span of days. So the lines are read once, counted per pupil, level and
// day, and dropped; the file is then followed from where the last read stopped.

// Counts in the order of kMistakeKinds.
using MistakeTally = std::array<int, kMistakeKindCount>;

// The nine items of one line, still in the file's bytes (the name, factors and answer in CP932).
struct MistakeLineItems {
    QDate date;
    QTime time;
    int pupilNumber = 0;
    QByteArrayView pupilName;
    int level = 0;
    QByteArrayView multiplicand;
    QByteArrayView multiplier;
    QByteArrayView typed;
    QByteArrayView kindKey;
};

// Pupils 0..9999 and levels 0..100, as everywhere else in the program.
inline constexpr int kMistakeLastPupil = 9999;
inline constexpr int kMistakeLastLevel = 100;
// No line this program writes comes near this length; a longer one is damaged.
inline constexpr qsizetype kMistakeLongestLine = 4096;

// Takes one line apart (without its line end). False for a damaged line: not nine items, a date,
// time, pupil or level that cannot be one, or longer than kMistakeLongestLine.
bool SplitMistakeLine(QByteArrayView line, MistakeLineItems& items);

// True for a line of nothing but blanks (skipped without a word).
bool IsBlankMistakeLine(QByteArrayView line);

// The diagnosis of a stored key; an unknown key counts as Other.
MistakeKind MistakeKindOfKey(QByteArrayView key);

// One pupil at one level within a span of days.
struct MistakeRowTally {
    int pupilNumber = 0;
    int level = 0;
    MistakeTally counts{};
};

// One pupil, level and day, for comparing two sets of counts.
struct MistakeDayTally {
    int pupilNumber = 0;
    int level = 0;
    qint64 day = 0;  // Julian day
    MistakeTally counts{};
    friend bool operator==(const MistakeDayTally&, const MistakeDayTally&) = default;
};

class MistakeCounts {
public:
    // Counts whole lines: every line of `bytes` ends with a line feed (a CR before it is dropped).
    void AddLines(QByteArrayView bytes);
    // Counts one line given without its line end: blank lines are passed over, damaged ones counted.
    void AddLine(QByteArrayView line);
    // A line that could not be read (cut off, edited by hand).
    void AddDamagedLine() { ++damaged_; }
    // One mistake; false when the pupil or level is out of range.
    bool Add(int pupilNumber, int level, const QDate& date, MistakeKind kind, const QString& pupilName);
    void Clear();

    int DamagedLines() const { return damaged_; }
    qint64 Mistakes() const { return mistakes_; }
    // The name last written with the pupil's number ("" for a pupil never seen).
    QString PupilName(int pupilNumber) const;

    // Every pupil and level with mistakes from `first` to `last` (both included; an invalid date
    // leaves that end open), in no particular order.
    std::vector<MistakeRowTally> Rows(const QDate& first, const QDate& last) const;
    // One pupil's counts per level 0..levels within the span.
    std::vector<MistakeTally> PupilLevels(int pupilNumber, const QDate& first, const QDate& last, int levels) const;

    // Every pupil, level and day with its counts, in that order: two reads of the same lines give
    // the same list however the lines came in.
    std::vector<MistakeDayTally> Flattened() const;

private:
    struct Day {
        qint32 day;
        MistakeTally counts;
    };
    struct Row {
        int pupilNumber;
        int level;
        // Days in the order the lines came; a log is written in time order, so one entry per day.
        std::vector<Day> days;
    };
    struct Name {
        QByteArray raw;
        QString text;
    };

    Row& RowOf(int pupilNumber, int level);
    void Count(Row& row, qint32 day, int kindIndex);

    std::vector<Row> rows_;
    // Row of a pupil and level: the pupil's block of levels (its number + 1, 0 for none), then the
    // row + 1 in the block (0 for none). Blocks only for the pupils seen keep a small log small.
    const qint32* RowsOfPupil(int pupilNumber) const;
    std::vector<qint32> pupilBlock_;
    std::vector<qint32> levelRows_;
    std::vector<Name> names_;       // by pupil number
    int damaged_ = 0;
    qint64 mistakes_ = 0;
};

// Where the follower reads the log from: the file itself, or bytes in memory.
class MistakeLogSource {
public:
    virtual ~MistakeLogSource() = default;
    // What the file is (device and inode, any number that changes when the file is replaced) and
    // its length now; a missing file has length 0. False with `error` set when it cannot be looked at.
    virtual bool Look(quint64& identity, qint64& length, QString& error) = 0;
    // Reads up to `size` bytes at `offset`: the number read (0 at the end), or -1 with `error` set.
    virtual qint64 ReadAt(qint64 offset, char* buffer, qint64 size, QString& error) = 0;
};

// Follows a growing log: each Update reads only what was appended since the last one. The offset
// stops after the last whole line, so a line still being written is read again once it is whole.
// A file that was replaced, cut shorter or rewritten (its first or last bytes before the offset
// differ from what was read) is read afresh.
class MistakeLogFollower {
public:
    // False with `error` set when the source could not be read; the counts stay as they were.
    bool Update(MistakeLogSource& source, QString& error);
    void Reset();

    const MistakeCounts& Counts() const { return counts_; }
    // The bytes after the last whole line hold something: a line cut short, or one being written.
    bool TornTail() const { return torn_; }
    // Damaged lines and the torn tail: what the teacher's screen reports as unread.
    int UnreadLines() const { return counts_.DamagedLines() + (torn_ ? 1 : 0); }
    qint64 Offset() const { return offset_; }
    // How many times what was read had to be dropped and the file read again from its start.
    int Restarts() const { return restarts_; }

private:
    bool StillTheSameFile(MistakeLogSource& source, quint64 identity, qint64 length, QString& error);
    bool Remember(MistakeLogSource& source, QString& error);

    MistakeCounts counts_;
    bool started_ = false;
    quint64 identity_ = 0;
    qint64 offset_ = 0;
    // Inside a line too long to be one of ours that began before offset_: skipped to its end.
    bool skipping_ = false;
    bool torn_ = false;
    QByteArray head_;  // the first bytes of the file as read
    QByteArray tail_;  // the bytes just before offset_ as read
    int restarts_ = 0;
};
