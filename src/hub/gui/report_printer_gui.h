#pragma once
#include "hub/report_printer.h"

// The system printer through Qt's printing, and PDF files through the same painting.
class QtReportPrinter final : public ReportPrinter {
public:
    QString PrinterName() const override;
    Status Print(const std::vector<DrawStep>& steps) override;
    Status WritePdf(const QString& path, const std::vector<DrawStep>& steps) override;
};
