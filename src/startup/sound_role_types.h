#pragma once
#include <QString>
#include <array>

// One sound role: up to 19 wave-file variants (base names without ".wav"), one picked at random
// when the role plays.
struct SoundCue {
    QString roleName;
    std::array<QString, 21> variants; // positions 1..20 used; 0 unused
    QString countText;                // number of variants read, as text; empty when never set
};

using SoundRoleTable = std::array<SoundCue, 11>; // roles 1..10; 0 unused
