#pragma once

constexpr int kMaxPupils = 10000;    // pupil numbers 0..9999
constexpr int kMaxLevels = 101;      // level numbers 1..100; 0 unused
