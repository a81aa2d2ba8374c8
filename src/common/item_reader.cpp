/*
 * Splits data-file text into TextItems in one pass over the characters, counting lines as it goes
 * so each item knows where it starts. ItemReader then hands the items out in order.
 */
#include "common/item_reader.h"

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

QDate ParseDateLiteral(QStringView inner)
{
    // #yyyy-mm-dd#; a single-digit month or day is accepted as well.
    const QStringView body = inner.mid(1, inner.size() - 2);
    const auto parts = body.split(u'-');
    if (parts.size() != 3)
        return {};
    bool okY = false, okM = false, okD = false;
    const int y = parts[0].trimmed().toInt(&okY);
    const int m = parts[1].trimmed().toInt(&okM);
    const int d = parts[2].trimmed().toInt(&okD);
    if (!okY || !okM || !okD)
        return {};
    // An out-of-range month or day gives an invalid QDate, and the caller keeps the item as plain
    // text.
    return QDate(y, m, d);
}

} // namespace

QList<TextItem> SplitItems(QStringView text)
{
    QList<TextItem> items;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int line = 1;

    while (i < n) {
        // Skip blanks before an item.
        while (i < n && IsBlank(text[i]))
            ++i;
        if (i >= n)
            break;
        const QChar c = text[i];
        if (IsLineEnd(c)) {
            // CR LF is one line end, so the line count rises once.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            ++i;
            ++line;
            continue;
        }

        TextItem item;
        item.line = line;
        if (c == u'"') {
            ++i;
            const qsizetype start = i;
            // An unclosed quote stops at the line end, so it cannot swallow the following lines.
            while (i < n && text[i] != u'"' && !IsLineEnd(text[i]))
                ++i;
            item.text = text.mid(start, i - start).toString();
            item.quoted = true;
            if (i < n && text[i] == u'"')
                ++i;
            // Anything after the closing quote up to the separator is dropped.
            while (i < n && text[i] != u',' && !IsLineEnd(text[i]))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u',' && !IsLineEnd(text[i]))
                ++i;
            QStringView raw = text.mid(start, i - start);
            while (!raw.isEmpty() && IsBlank(raw.back()))
                raw.chop(1);
            item.text = raw.toString();
            if (raw.size() >= 2 && raw.front() == u'#' && raw.back() == u'#') {
                const QDate d = ParseDateLiteral(raw);
                if (d.isValid()) {
                    item.isDate = true;
                    item.date = d;
                    // The date is rewritten with two-digit month and day, so a one-digit month
                    // reads back zero-padded.
                    item.text = d.toString(u"yyyy-MM-dd");
                }
            }
        }
        items.append(item);

        if (i < n && text[i] == u',') {
            ++i;
            // A comma followed (after blanks) by a line end or the end of the text leaves an empty item.
            qsizetype j = i;
            while (j < n && IsBlank(text[j]))
                ++j;
            if (j >= n || IsLineEnd(text[j])) {
                TextItem empty;
                empty.line = line;
                items.append(empty);
                // Stopping at the line end leaves it for the next pass to count.
                i = j;
            }
        }
    }
    return items;
}

TextItem ItemReader::Next()
{
    if (AtEnd())
        return {};
    // At the end pos_ does not move, so every further call gives an empty item.
    return items_[pos_++];
}
