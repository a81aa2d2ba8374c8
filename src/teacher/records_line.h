#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <QString>
#include <cstdint>
#include <limits>
#include <vector>

struct AppState;

// One record of the records manager's list, held as numbers: what its line shows and a checksum
// of the rest. The line's text is made only when it is shown, so a list of millions of records
// costs 24 bytes a record and no text.
struct RecordRow {
    static constexpr std::int32_t kNoDay = std::numeric_limits<std::int32_t>::min();   // not a date
    static constexpr std::uint32_t kNoClock = 0x1FFFF;   // the time of day is not one
    static constexpr std::uint32_t kOwnSchool = 1u << 17;

    std::int32_t record = 0;   // record number, from 1
    std::int32_t day = 0;      // the whole days of playDate, or kNoDay
    std::int32_t seconds = 0;
    std::int16_t pupil = 0;
    std::int16_t level = 0;
    std::uint32_t clock = 0;   // seconds since midnight (or kNoClock), with kOwnSchool
    std::uint32_t check = 0;   // of all 44 bytes: tells a record from another that lists alike

    bool operator==(const RecordRow&) const = default;
};
static_assert(sizeof(RecordRow) == 24);

// Makes the lines of the list from rows. It holds what the lines need besides the record (names and
// grades of the roster, the school's name and code) as they were when the list was read, so a line
// reads the same whenever it is shown.
class RecordLineMaker {
public:
    RecordLineMaker() = default;
    explicit RecordLineMaker(const AppState& app);

    // The row of record `record` from its 44 bytes.
    RecordRow RowOf(std::int32_t record, const char* bytes44) const;
    // Appends the rows of `count` records that follow each other, the first of them `firstRecord`;
    // records of level 0 are not listed.
    void AppendRows(const char* records, qint64 count, std::int32_t firstRecord, std::vector<RecordRow>& rows) const;
    // "   5 2009/04/06　 10:30:00ﾚﾍﾞﾙ1　   63秒 　  12 山田太郎　　 小３++ケタワザ塾"
    QString Line(const RecordRow& row) const;

private:
    const QString& PupilPart(int pupil) const;
    const QString& DatePart(std::int32_t day) const;

    std::vector<QString> names_;
    std::vector<QString> grades_;
    QString schoolName_;
    QByteArray ownCode_;   // empty: no record is this school's
    // Parts built once and kept: a pupil's name column and grade, the last date shown.
    mutable std::vector<QString> pupilParts_;
    mutable QString unknownPupil_;
    mutable std::int32_t lastDay_ = RecordRow::kNoDay;
    mutable QString lastDate_;
};
