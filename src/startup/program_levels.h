#pragma once

// The levels this program offers; their criteria rows must allow a run.
constexpr int kLevelsInUse = 2;
