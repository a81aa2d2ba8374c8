#pragma once
#include "common/result.h"
#include "hub/level_chart.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

struct AppState;
class ReportPrinter;

// Who a print is for: one pupil by number, the listed pupils of a grade group ("小５",
// "小学生全体", ...), or nobody (a blank sheet; for the report every listed pupil).
struct PrintAudience {
    int pupil = 0;
    QString group;
};

// The pupils of the audience in roster order; a group leaves out the teacher's line ("先生"). A pupil
// number the roster does not know, or a group
// nobody belongs to, is an error in Japanese.
Result<std::vector<int>> AudiencePupils(const AppState& app, const PrintAudience& audience, bool everyoneWhenEmpty);

struct WorksheetOrder {
    int level = 1;
    int count = 10;
    PrintAudience audience;
    bool aim = false;          // lean toward each pupil's mistakes of the last 30 days
    std::uint64_t seed = 0;    // the first sheet's; the n-th pupil's sheet has seed + n
};
// The counts the sheets come in.
bool IsSheetCount(int count);
// A seed from the clock for a print without one: small enough to copy from the footer.
std::uint64_t SeedFromClock(const QDateTime& now);

// Every sheet of the order with its key, one after the other.
Result<std::vector<DrawStep>> BuildWorksheetDocument(AppState& app, const WorksheetOrder& order,
                                                     const ChartSurface& surface);

// The parents' report of `month` for the audience (every listed pupil when it is empty): the score
// file is read whole, so an old month is reported as fully as a recent one.
Result<std::vector<DrawStep>> BuildReportDocument(AppState& app, const QDate& month, const PrintAudience& audience,
                                                  const ChartSurface& surface);

// A file name in the data folder that does not exist yet: stem + "_20261212_103000.pdf".
QString DatedPdfPath(const AppState& app, const QString& stem, const QDateTime& now);

// Sends the pages to the printer, or, when none is configured, to a PDF file in the data folder.
// Gives the message for the user (naming the printer or the file), or a Japanese error.
Result<QString> OutputPrint(const AppState& app, ReportPrinter& printer, const std::vector<DrawStep>& steps,
                            const QString& stem, const QString& what);
