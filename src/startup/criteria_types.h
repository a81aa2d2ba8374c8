#pragma once
#include "common/variant_value.h"

#include <array>
#include <cstdint>

// One row of the per-level criteria, fields in file order.
struct LevelCriteria {
    std::int32_t targetTime = 0;
    std::int32_t lowestPassTime = 0;
    std::int32_t clearPoints = 0;
    std::int16_t clearCount = 0;
    float pointMultiplier = 0.0f;
    VariantValue overuseCount;
    VariantValue overusePoints;
    VariantValue passWindowDays;
    VariantValue overuseWindowDays;
    VariantValue spare10;
    VariantValue spare11;
    VariantValue spare12;
};

// Rows 0..100 indexed by level; row 0 takes the header line.
using CriteriaTable = std::array<LevelCriteria, 101>;
