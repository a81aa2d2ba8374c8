#pragma once

class QCoreApplication;

// Loads the toolkit's own Japanese translation (its standard buttons, the file dialog, the
// overwrite question), so that no dialog of the program reads English whatever the system's
// language. Returns false when the translation is not installed; the dialogs then stay in English.
// Later calls do nothing.
bool InstallQtTranslations(QCoreApplication& app);
