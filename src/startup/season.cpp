#include "startup/season.h"

std::uint32_t SeasonColourForMonth(int month)
{
    if (month >= 1 && month <= 2)
        return 0xFF8000; // RGB(255,128,0)
    if (month >= 3 && month <= 5)
        return 0xC0FFC0; // RGB(192,255,192)
    if (month >= 6 && month <= 8)
        return 0x00C0C0; // RGB(0,192,192)
    if (month >= 9 && month <= 11)
        return 0xC04000; // RGB(192,64,0)
    // December shares the spring colour.
    return 0xC0FFC0;
}
