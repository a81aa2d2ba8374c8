#pragma once
#include <QString>

// A criteria field that keeps what the file held: a number when the text is numeric, otherwise the
// text, and empty when the field is empty. Where a number is needed, text counts as 0.
struct VariantValue {
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0.0;
    QString text;

    static VariantValue FromItem(const QString& itemText);
    bool IsEmpty() const { return kind == Kind::Empty; }
    double AsNumber() const { return kind == Kind::Number ? number : 0.0; }
    // The text as it is written back to the file and shown in lists.
    QString ToString() const;
};
