#pragma once
#include <cstdint>

// Background colour (0xRRGGBB) of the name screen and the student hub for the month of the start:
// orange in January and February, light green in spring and December, teal in summer, brown in
// autumn.
std::uint32_t SeasonColourForMonth(int month);
