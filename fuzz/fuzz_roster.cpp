// The roster file, with the grade rules applied to every listed pupil.
#include "common/text_file.h"
#include "fuzz_support.h"
#include "selection/roster.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto tables = std::make_unique<RosterTables>();
    const QString text = DecodeDataText(FuzzBytes(data, size));
    for (bool flagged : {false, true})
        ParseRoster(text, 2026, flagged, *tables, [](const ListedPupil& p) {
            (void)PassesFilter(QStringLiteral("小学生全体"), p.gradeNumber);
            (void)GradeShortLabel(p.gradeNumber);
        });
    return 0;
}
