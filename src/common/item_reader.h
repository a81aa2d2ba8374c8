#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

// One item of a comma-separated data file.
struct TextItem {
    QString text;        // without surrounding blanks and without quotes
    bool quoted = false; // the item was written in double quotes
    bool isDate = false; // the item was written as #yyyy-mm-dd#
    QDate date;          // valid when isDate
    int line = 0;        // 1-based line number where the item starts
};

// Splits the text of a data file into items: commas and line ends (CR LF, LF or CR) separate items,
// blanks around an unquoted item are dropped, an item in double quotes may hold commas (the quote
// ends at the closing quote or, when it is never closed, at the end of the line), and an item
// written as #yyyy-mm-dd# is a date. Blank lines hold no items; a comma before a line end leaves an
// empty item, so "a,b,,\r\n" holds four items.
QList<TextItem> SplitItems(QStringView text);

// Reads items one after another, as the sequential file input of the data files always has.
class ItemReader {
public:
    explicit ItemReader(QStringView text) : items_(SplitItems(text)) {}
    explicit ItemReader(QList<TextItem> items) : items_(std::move(items)) {}

    bool AtEnd() const { return pos_ >= items_.size(); }
    // The next item; an empty item once the end is reached.
    TextItem Next();
    // Text of the next item (empty at the end).
    QString NextText() { return Next().text; }
    qsizetype Remaining() const { return items_.size() - pos_; }
    qsizetype Size() const { return items_.size(); }

private:
    QList<TextItem> items_;
    qsizetype pos_ = 0;
};
