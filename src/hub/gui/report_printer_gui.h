#pragma once
#include "hub/report_printer.h"

// The system printer through Qt's printing, and PDF files through the same painting.
// `documentName` is the title the printer queue and the PDF file carry.
class QtReportPrinter final : public ReportPrinter {
public:
    explicit QtReportPrinter(QString documentName = QStringLiteral("成績グラフ")) : documentName_(std::move(documentName)) {}
    QString PrinterName() const override;
    Status Print(const std::vector<DrawStep>& steps) override;
    Status WritePdf(const QString& path, const std::vector<DrawStep>& steps) override;

private:
    QString documentName_;
};
