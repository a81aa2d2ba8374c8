#pragma once
#include <QByteArray>
#include <QString>

// The text of a local page, decoded the way the pupil's browser would: a charset named in a meta tag
// is honoured; a page that names none is UTF-8 when its bytes are valid UTF-8, CP932 otherwise.
QString DecodePageText(const QByteArray& bytes);

// The charset a page declares in <meta charset=...> or <meta http-equiv content="...charset=...">,
// in lower case; empty when none is declared.
QString DeclaredPageCharset(const QByteArray& bytes);

// Turns a page address (a plain path with "/" or "\" separators, or a file: URL) into a local path.
QString PageAddressToPath(const QString& address);
