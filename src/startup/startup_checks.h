#pragma once
#include "common/result.h"

struct AppState;

// Settings that would only hurt a pupil in the middle of a run are refused at start-up, with the
// file and the level or role named, as a missing file is.

// A level in use whose 目標Time or 最低Time is outside 1..999 seconds: at 0 every run would end at
// its first tick; from 1000 a finished run could reach 5000 seconds and read as abandoned, and a
// huge value made the time limit overflow.
Status CheckCriteriaOfLevelsInUse(const AppState& app);

// A sound role that the program plays with no file named: the failure watch would end the program
// at the fourth answer.
Status CheckPlayedSoundRoles(const AppState& app);
