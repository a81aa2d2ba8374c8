#pragma once
#include <QByteArray>
#include <QString>

// Text order of a sorted list box on a Japanese Windows PC: the CP932 bytes compared as unsigned
// bytes, with ASCII letters compared without case. That is JIS order, which puts the common kanji
// in reading order (UTF-16 order puts them by radical).

// The bytes to compare. A character that CP932 cannot hold (only a replacement character can reach
// here from a CP932 file) sorts after every CP932 character.
QByteArray Cp932OrderKey(const QString& text);

// <0, 0 or >0 as `a` comes before, with or after `b`.
int Cp932Compare(const QString& a, const QString& b);
