#pragma once
#include <QByteArray>
#include <QString>

// How a stored record's fields read as text in the teacher's lists, the change record and the
// export.

// The date as Windows' Japanese short date form writes it, "2009/04/06"; empty for a damaged value.
QString RecordDateText(double playDate);
// The time of day, "10:30:00" (hours without a leading zero); empty for a damaged value.
QString RecordClockText(double playClock);
// The same with a two-digit hour, "09:05:00", for the export.
QString RecordClockText24(double playClock);
// A five-byte text field decoded from CP932, without the blanks or zero bytes that pad it.
QString RecordFieldText(const QByteArray& bytes);
