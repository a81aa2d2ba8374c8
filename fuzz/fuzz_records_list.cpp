// The records manager's list and the CSV export of any score file: one line and one row per record
// of a level other than 0, in record order, whatever the bytes of the records.
#include "fuzz_support.h"
#include "platform/clock.h"
#include "results/criteria_table.h"
#include "results/store/score_file.h"
#include "startup/app_state.h"
#include "teacher/records_export.h"
#include "teacher/records_list.h"

#include <QtEndian>

#include <cstdlib>
#include <memory>

namespace {

AppState& State()
{
    static FuzzClock clock;
    static const std::unique_ptr<AppState> app = [] {
        auto a = std::make_unique<AppState>();
        a->clock = &clock;
        a->schoolCode = QStringLiteral("01234");
        a->schoolName = QStringLiteral("ケタワザ塾");
        a->paths.dataFolder = FuzzScratch() + QStringLiteral("list/");
        QDir().mkpath(a->paths.dataFolder);
        ParseLevelCriteria(QStringLiteral("h,h,h,h,h,h,h,h,h,h,h,h\n"
                                          "60,90,100,5,1,20,400,7,1,,,\n"
                                          "80,120,100,5,1.5,3,40,30,2,,,\n"),
                           a->criteria);
        a->roster.pupilNameByNumber[12] = QStringLiteral("山田,\"太郎\"");
        a->roster.gradeShortByNumber[12] = QStringLiteral("小３");
        return a;
    }();
    return *app;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AppState& app = State();
    const QByteArray bytes = FuzzBytes(data, size);
    FuzzWrite(ScoreFilePath(app), bytes);
    const auto list = BuildRecordsList(app);
    if (!list.ok())
        return 0;
    const qsizetype whole = bytes.size() / kScoreRecordSize * kScoreRecordSize;
    std::vector<int> expected;
    for (qsizetype at = 0; at < whole; at += kScoreRecordSize) {
        if (qFromLittleEndian<qint16>(bytes.constData() + at + 18) != 0)
            expected.push_back(int(at / kScoreRecordSize) + 1);
    }
    const RecordsList& rows = list.value();
    if (rows.Size() != int(expected.size()))
        std::abort();
    for (int line = 0; line < rows.Size(); ++line) {
        // Each row is the record it names, its line can be made, and the record it was read from
        // still matches it.
        if (rows.RecordNumber(line) != expected[size_t(line)])
            std::abort();
        const QByteArray bytes44 = bytes.mid(qsizetype(expected[size_t(line)] - 1) * kScoreRecordSize, kScoreRecordSize);
        if (rows.Line(line).isEmpty() || !rows.StillShows(line, bytes44))
            std::abort();
    }
    const auto read = ReadScoreFileBytes(app);
    if (!read.ok() || read.value() != bytes.left(whole))
        std::abort();   // the export did not read the file as it is
    const CsvText csv = RecordsCsv(app, read.value());
    // A header and one row per listed record; the only name here holds no line break.
    if (csv.rows != int(expected.size()) || csv.bytes.count("\r\n") != qsizetype(expected.size()) + 1)
        std::abort();
    return 0;
}
