#pragma once
// The roster's plain types live beside the process-wide record that holds them.
#include "startup/roster_types.h"
