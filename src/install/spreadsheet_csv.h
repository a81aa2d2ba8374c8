#pragma once
#include "common/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A CSV file as a spreadsheet saves it: UTF-8 with or without a byte-order mark, or the Windows
// Japanese code page (CP932); cells separated by commas, a cell in double quotes may hold commas,
// line ends and doubled quotes; rows end with CR LF, LF or CR.
struct CsvRow {
    int line = 0;  // the line of the file where the row starts, from 1
    QStringList cells;
};

// The text of the bytes; fails when they are neither UTF-8 nor CP932.
Result<QString> DecodeSpreadsheetText(const QByteArray& bytes);

// The rows of the text; rows whose cells are all blank are left out.
QList<CsvRow> SplitCsvRows(const QString& text);
