#pragma once
#include "startup/program_levels.h"

#include <QString>

struct AppState;


// The address of the explanation movie in the program folder: "file:///" + folder + "/ケタワザ.swf".
// A folder that already starts with "/" (this system's absolute paths) is not given a fourth slash.
QString ExplanationMovieUrl(const QString& appFolder);

// Fills the level tables for the hub: two timed levels, "レベル１" and "レベル２", with the
// explanation movie on level 1. Showing the hub is left to the caller's navigator.
void PrepareLevelList(AppState& app);
