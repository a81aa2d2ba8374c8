#pragma once
#include "drill/drill_run.h"

// Fills the hooks left empty with the program's own sound cues, the mistake log and
// RecordRunResult: what the drill screen is given by the program.
DrillHooks WithStandardRoutines(DrillHooks hooks);
