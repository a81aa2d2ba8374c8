/*
 * Sends drawing steps to the system printer or to a PDF file on A4 portrait pages with equal
 * margins. Both paths set the page layout, open a painter and pass the steps to PaintPages.
 * PaintPages paints each run between NewPage steps and starts a new page between runs. A failure
 * comes back as a Status carrying a Japanese message.
 */
#include "hub/gui/report_printer_gui.h"

#include "hub/gui/chart_painter_gui.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

QPageLayout A4Layout()
{
    // Margins are given in points and converted to millimetres at 25.4 mm per 72 points.
    const double mm = kA4MarginPt * 25.4 / 72.0;
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(mm, mm, mm, mm),
                       QPageLayout::Millimeter);
}

// Paints the pages through `painter`, turning the page with `newPage`; false when a page could not
// be started.
template <class NewPage>
bool PaintPages(QPainter& painter, const QRectF& area, const std::vector<DrawStep>& steps, NewPage&& newPage)
{
    // from marks the first step of the current page; each NewPage step closes it, so n NewPage
    // steps give n + 1 pages, and the last may be empty.
    auto from = steps.begin();
    for (auto it = steps.begin(); it != steps.end(); ++it) {
        if (it->kind != DrawStep::Kind::NewPage)
            continue;
        PaintDrawSteps(painter, area, steps, from, it);
        if (!newPage())
            return false;
        from = it + 1;
    }
    // Steps after the last NewPage, or every step when there is none, form the final page.
    PaintDrawSteps(painter, area, steps, from, steps.end());
    return true;
}

QPrinterInfo ChosenPrinter()
{
    // Falls back to the first listed printer when there is no default; a null result means no
    // printer was found.
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty())
            info = all.first();
    }
    return info;
}

} // namespace

QString QtReportPrinter::PrinterName() const
{
    const QPrinterInfo info = ChosenPrinter();
    return info.isNull() ? QString() : info.printerName();
}

Status QtReportPrinter::Print(const std::vector<DrawStep>& steps)
{
    const QPrinterInfo info = ChosenPrinter();
    if (info.isNull())
        return Status::Failure(QStringLiteral("プリンターが見つかりません。"));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageLayout(A4Layout());
    printer.setDocName(documentName_);
    QPainter painter;
    if (!painter.begin(&printer))
        return Status::Failure(QStringLiteral("プリンターを開けませんでした。"));
    // The paint area is the printable rectangle in device pixels at the printer's resolution.
    const QRectF area(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const bool pages = PaintPages(painter, area, steps, [&] { return printer.newPage(); });
    // end() is called before the results are judged, so the job is closed either way; a failed
    // page turn or a printer error state also fails.
    if (!painter.end() || !pages || printer.printerState() == QPrinter::Error)
        return Status::Failure(QStringLiteral("印刷の途中でエラーが起きました。"));
    return {};
}

Status QtReportPrinter::WritePdf(const QString& path, const std::vector<DrawStep>& steps)
{
    {
        // The writer lives in its own scope so it is destroyed, finishing the file, before the
        // size check below.
        QPdfWriter writer(path);
        writer.setPageLayout(A4Layout());
        // At 300 dots per inch, one point is about 4.17 pixels for PaintDrawSteps.
        writer.setResolution(300);
        writer.setTitle(documentName_);
        writer.setCreator(QStringLiteral("ケタワザ筆算"));
        QPainter painter;
        if (!painter.begin(&writer))
            return Status::Failure(QStringLiteral("ファイルを作れません。"));
        const QRectF area(QPointF(0, 0), writer.pageLayout().paintRectPixels(writer.resolution()).size());
        const bool pages = PaintPages(painter, area, steps, [&] { return writer.newPage(); });
        if (!painter.end() || !pages) {
            // A partly written file is removed on failure.
            QFile::remove(path);
            return Status::Failure(QStringLiteral("ファイルに書き込めませんでした。"));
        }
    }
    // The writer reports no write error of its own: a file that is not there or is empty failed.
    QFile written(path);
    if (!written.exists() || written.size() == 0) {
        QFile::remove(path);
        return Status::Failure(QStringLiteral("ファイルに書き込めませんでした。"));
    }
    return {};
}
