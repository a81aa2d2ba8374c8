#pragma once
#include "hub/level_chart.h"
#include "printing/parent_report.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

struct AppState;

// The lines of one level's part of the report, in plain Japanese ("練習した回数　12回（先月 8回）").
QStringList LevelReportLines(const LevelMonthFigures& f);
// The line for a pupil with no record in the month.
QString NoRunsLine(const QDate& month);
// The mistake part: the most frequent diagnosis and one line of advice, or that there was none.
QStringList MistakeReportLines(const PupilMonthReport& report);

// One A4 page per pupil: school, pupil, month, each touched level with its figures and a small chart
// of its points day by day, and the mistake part. `printed` is the date in the footer.
void AppendParentReport(std::vector<DrawStep>& steps, const ChartSurface& surface, const AppState& app,
                        const PupilMonthReport& report, const QDate& printed);
