/*
 * Reads a spreadsheet's CSV in two steps: DecodeSpreadsheetText turns the bytes into text, and
 * SplitCsvRows cuts that text into rows of cells, each tagged with the file line where it starts.
 */
#include "install/spreadsheet_csv.h"

#include "common/cp932.h"

Result<QString> DecodeSpreadsheetText(const QByteArray& bytes)
{
    // With a byte-order mark the rest must be valid UTF-8; there is no CP932 fallback.
    static const QByteArray kBom("\xEF\xBB\xBF");
    if (bytes.startsWith(kBom)) {
        const QByteArray rest = bytes.mid(kBom.size());
        if (!IsValidUtf8(rest))
            return Result<QString>::Failure(QStringLiteral("UTF-8 の印が付いていますが、UTF-8 として読めません。"));
        return QString::fromUtf8(rest);
    }
    // Text that is valid UTF-8 is taken as UTF-8; only other bytes are tried as strict CP932.
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    auto text = DecodeCp932Strict(bytes);
    if (!text.ok())
        return Result<QString>::Failure(QStringLiteral("文字コードが UTF-8 でも Shift_JIS (CP932) でもありません。"));
    return text.value();
}

QList<CsvRow> SplitCsvRows(const QString& text)
{
    QList<CsvRow> rows;
    CsvRow row;
    QString cell;
    bool quoted = false;
    int line = 1;
    row.line = line;
    // Adds the open cell, drops the row if every cell is blank, and starts the next row at `line`,
    // which has already moved past the line end.
    const auto endRow = [&] {
        row.cells << cell;
        cell.clear();
        bool blank = true;
        for (const QString& c : row.cells)
            blank = blank && c.trimmed().isEmpty();
        if (!blank)
            rows << row;
        row = CsvRow{line, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one literal quote.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                // Line ends inside a quoted cell stay in the cell but still advance the count. CR
                // LF counts once, at its LF, so later rows keep correct line numbers.
                if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n')))
                    ++line;
                cell += c;
            }
            continue;
        }
        // A quote in the middle of an unquoted cell also opens quoting, so ab"c,d" reads as the
        // single cell abc,d.
        if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row.cells << cell;
            cell.clear();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is taken as one line end.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            ++line;
            endRow();
        } else {
            cell += c;
        }
    }
    // Closes a last row that has no line end after it.
    if (!cell.isEmpty() || !row.cells.isEmpty())
        endRow();
    return rows;
}
