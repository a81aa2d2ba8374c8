#pragma once
#include "common/result.h"
#include "hub/level_chart.h"

#include <QDateTime>
#include <QString>
#include <vector>

struct AppState;

// Where the panel's printed report goes: the system printer when one is configured, otherwise a
// PDF file. The real one paints with Qt's printing; a test fakes it.
class ReportPrinter {
public:
    virtual ~ReportPrinter() = default;
    // The printer a report would go to; empty when none is configured.
    virtual QString PrinterName() const = 0;
    // Prints the steps on A4 portrait pages; a NewPage step starts the next sheet.
    virtual Status Print(const std::vector<DrawStep>& steps) = 0;
    // Writes the same pages as a PDF file at `path`.
    virtual Status WritePdf(const QString& path, const std::vector<DrawStep>& steps) = 0;
};

// A file name in the data folder that does not exist yet, dated by `now`:
// "成績グラフ_20261212_103000.pdf" (with "_2", "_3", ... when that name is taken).
QString PanelReportPdfPath(const AppState& app, const QDateTime& now);

// Sends the report to the printer, or to a PDF file in the data folder when there is no printer.
// Gives the message to show the user (where the report went), or a Japanese error.
Result<QString> OutputPanelReport(const AppState& app, ReportPrinter& printer, const std::vector<DrawStep>& steps);
