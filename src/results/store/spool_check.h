#pragma once
#include <QByteArray>
#include <QDate>

// Which of the records waiting on this PC ("未送信成績.dat") can be runs that this program kept, and
// so may go into the shared score file. The spool is a plain file in the program folder: a damaged
// disk, another program or a copy of something else in its place must not become records that every
// PC then counts. A record is taken only when it is what the writer makes of a run:
//   - a whole-day date from 2000-01-01 to tomorrow (a PC whose clock runs a little ahead);
//   - a time of day of whole seconds, as the writer cuts it;
//   - pupil 0..9999, level 1..100, seconds 0..99999;
//   - the writer's text fields: a school code of printable text (five blanks when there is none),
//     five blanks, and "0" with four blanks.
// The reserved bytes are not looked at: the writer leaves in them whatever its work buffer held.
bool CanBeSpooledRun(const char* record44, const QDate& today);

// The bytes of one spool file sorted out: the records that can be runs, in their order, and the
// rest with a trailing part of a record (a write cut short), byte for byte as they were.
struct SortedSpool {
    QByteArray runs;
    QByteArray rejected;
    int rejectedRecords = 0;
    int tornBytes = 0;
};
SortedSpool SortSpooledBytes(const QByteArray& bytes, const QDate& today);
