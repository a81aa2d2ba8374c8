/*
 * Loads the per-level criteria file into the criteria table. The file's bytes are read and
 * decoded, and ParseLevelCriteria deals the values out twelve to a row. StoreValue then turns each
 * value, by its position in the row, into a clamped whole number, a float or a kept item.
 */
#include "results/criteria_table.h"

#include "common/item_reader.h"
#include "common/leading_number.h"
#include "common/result.h"
#include "common/text_file.h"
#include "startup/app_state.h"

#include <cmath>
#include <limits>

namespace {

// A whole-number field takes the leading number rounded as the file's old reader did (to the
// nearest, halves to even), held within the field's range.
template <class Int>
Int WholeField(const QString& text)
{
    // nearbyint follows the current rounding mode, which is nearest-even by default: "2.5" gives 2
    // and "3.5" gives 4.
    const double v = std::nearbyint(LeadingNumber(text));
    // Clamping comes before the cast, because converting a double outside Int's range is
    // undefined: 40000 for an int16 field gives 32767.
    if (v >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (v <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(v);
}

void StoreValue(LevelCriteria& row, int field, const QString& text)
{
    switch (field) {
    case 0: row.targetTime = WholeField<std::int32_t>(text); break;
    case 1: row.lowestPassTime = WholeField<std::int32_t>(text); break;
    case 2: row.clearPoints = WholeField<std::int32_t>(text); break;
    case 3: row.clearCount = WholeField<std::int16_t>(text); break;
    case 4: row.pointMultiplier = static_cast<float>(LeadingNumber(text)); break;
    case 5: row.overuseCount = VariantValue::FromItem(text); break;
    case 6: row.overusePoints = VariantValue::FromItem(text); break;
    case 7: row.passWindowDays = VariantValue::FromItem(text); break;
    case 8: row.overuseWindowDays = VariantValue::FromItem(text); break;
    case 9: row.spare10 = VariantValue::FromItem(text); break;
    case 10: row.spare11 = VariantValue::FromItem(text); break;
    case 11: row.spare12 = VariantValue::FromItem(text); break;
    default: break;
    }
}

} // namespace

CriteriaParse ParseLevelCriteria(QStringView text, CriteriaTable& table)
{
    CriteriaParse result;
    ItemReader reader(text);
    // Starts below zero so that the first pass of the loop fills row 0, the header line.
    int row = -1;
    while (!reader.AtEnd()) {
        ++row;
        if (row >= static_cast<int>(table.size())) {
            // The table holds levels up to 100; a longer file is read up to there.
            result.surplusValues = static_cast<int>(reader.Remaining());
            break;
        }
        LevelCriteria& target = table[static_cast<std::size_t>(row)];
        for (int field = 0; field < kCriteriaValuesPerRow; ++field) {
            // The flag is set but the field is still stored, so a short row overwrites all twelve
            // of its fields. Example: 30 values fill rows 0 and 1, row 2 takes the last 6, and its
            // remaining 6 fields read at the end of the text; rowsRead is then 3.
            if (reader.AtEnd())
                result.lastRowShort = true;
            StoreValue(target, field, reader.NextText());
        }
        result.rowsRead = row + 1;
    }
    return result;
}

Status LoadLevelCriteria(AppState& app)
{
    const QString path = app.paths.dataFolder + QStringLiteral("タイム回数データ.txt");
    auto bytes = ReadWholeFile(path);
    if (!bytes.ok())
        return Status::Failure(bytes.error());
    ParseLevelCriteria(DecodeDataText(bytes.value()), app.criteria);
    return {};
}
