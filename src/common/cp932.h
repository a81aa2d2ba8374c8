#pragma once
#include "common/result.h"

#include <QByteArray>
#include <QString>

// The data files are written on Windows in its Japanese code page (CP932). This is the one place
// where their bytes become text and back. It uses iconv's CP932 table, which round-trips ～, －,
// ①, Ⅰ, 髙, 﨑 and half-width katakana (plain SHIFT_JIS does not).

// Decodes CP932 bytes. Bytes that are not CP932 become U+FFFD; the text is never lost as a whole.
QString DecodeCp932(const QByteArray& bytes);

// Strict variant: fails when the bytes are not valid CP932.
Result<QString> DecodeCp932Strict(const QByteArray& bytes);

// Encodes text as CP932. Characters that have a CP932 twin under another code point (〜 U+301C is
// written as ～ U+FF5E, − U+2212 as －, and so on) are mapped first; any other character that CP932
// cannot hold makes the whole call fail, naming the character, rather than writing "?" silently.
Result<QByteArray> EncodeCp932(const QString& text);

// The character CP932 holds in place of `c` (〜 U+301C gives ～ U+FF5E, and so on); `c` itself
// when it has no twin.
QChar Cp932Twin(QChar c);

// Encodes and cuts or pads with blanks to exactly `width` bytes, never splitting a double-byte
// character (a cut that would split one leaves a blank instead).
Result<QByteArray> EncodeCp932Fixed(const QString& text, int width);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(const QByteArray& bytes);
