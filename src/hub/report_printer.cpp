/*
 * Sends a panel report either to the configured printer or, when no printer name is set, to a new
 * dated PDF in the data folder, and turns the outcome into a user message.
 */
#include "hub/report_printer.h"

#include "platform/clock.h"
#include "startup/app_state.h"

#include <QDir>
#include <QFileInfo>

QString PanelReportPdfPath(const AppState& app, const QDateTime& now)
{
    const QString stem = app.paths.dataFolder + QStringLiteral("成績グラフ_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = stem + QStringLiteral(".pdf");
    // The stamp has one-second resolution, so two reports in the same second take "_2", "_3" and
    // so on. The first name that does not exist is kept.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".pdf");
    return path;
}

Result<QString> OutputPanelReport(const AppState& app, ReportPrinter& printer, const std::vector<DrawStep>& steps)
{
    const QString printerName = printer.PrinterName();
    // A printer name decides the route. The PDF is written only when the name is empty, never as a
    // fallback after a failed print.
    if (!printerName.isEmpty()) {
        const Status printed = printer.Print(steps);
        if (!printed.ok())
            return Result<QString>::Failure(QStringLiteral("プリンター「%1」で印刷できませんでした。\n%2").arg(printerName, printed.error()));
        return Result<QString>(QStringLiteral("プリンター「%1」に印刷しました。").arg(printerName));
    }
    // The time comes from app.clock, not the system clock.
    const QString path = PanelReportPdfPath(app, app.clock->Now());
    const Status written = printer.WritePdf(path, steps);
    if (!written.ok())
        return Result<QString>::Failure(QStringLiteral("グラフをPDFファイルに保存できませんでした。\n%1\n%2").arg(QDir::toNativeSeparators(path), written.error()));
    return Result<QString>(QStringLiteral("プリンターが設定されていないため、グラフをPDFファイルに保存しました。\n%1").arg(QDir::toNativeSeparators(path)));
}
