#pragma once
#include <QString>

// "Version" followed by major.minor.revision, as the version box shows it.
inline QString VersionText()
{
    return QStringLiteral("Version%1.%2.%3").arg(KETAWAZA_VERSION_MAJOR).arg(KETAWAZA_VERSION_MINOR).arg(KETAWAZA_VERSION_PATCH);
}
