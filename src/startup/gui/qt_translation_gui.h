#pragma once

// Qt's own texts (the Yes/No/OK of a message box, the file dialog of the CSV export) in Japanese,
// from Qt's translation "qtbase_ja" in Qt's translations folder (Debian: qt6-translations-l10n).
// Returns false when it is not there; the program then runs with Qt's English texts.
bool InstallJapaneseQtTranslation();
