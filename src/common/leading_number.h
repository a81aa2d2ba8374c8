#pragma once
#include <QStringView>

// Reads typed or stored text as a number the way the school's data has always been read: skip
// leading blanks, take an optional minus sign, digits and at most one decimal point as long as they
// form a number, ignore the rest. Empty or non-numeric text gives 0.
// The value is the double nearest to the decimal text, so "11.00" and "11" compare equal.
double LeadingNumber(QStringView text);

// The same rule, cut to a whole number (toward zero) and clamped to the int range.
int LeadingInt(QStringView text);
