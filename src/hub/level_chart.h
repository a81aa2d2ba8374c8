#pragma once
#include "hub/panel_figures.h"
#include "results/store/score_store.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct AppState;

// The charts of the graph and report panel as a list of drawing steps. Positions are fractions of
// the surface's width and height; sizes are in points. The same steps are painted on the screen,
// on the printer and into a PDF.
struct DrawStep {
    enum class Kind { Text, Line, Point, NewPage, Rect };   // Rect: filled, corners x1,y1 and x2,y2
    Kind kind = Kind::Text;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // Text and Point use x1, y1 (a text's top left)
    QString text;
    std::uint32_t colour = 0;                // 0xRRGGBB
    double size = 6;                         // Text: font size; Point: diameter
};

// The surface the steps are laid out for, in points.
struct ChartSurface {
    double widthPt = 0;
    double heightPt = 0;
    double basePointSize = 6;
};
// An A4 portrait page inside margins of 10 mm.
constexpr double kA4MarginPt = 28.3465;
inline ChartSurface A4Surface()
{
    return {595.2756 - 2 * kA4MarginPt, 841.8898 - 2 * kA4MarginPt, 6};
}

constexpr int kChartSlowestSeconds = 1800;   // runs this slow or slower are left out

// Numbers of one level's chart for one pupil, from one read of the score file.
struct ChartRuns {
    struct Run {
        int seconds = 0;
        double playDate = 0;
        bool personalBest = false;
    };
    std::vector<Run> pupilRuns;     // in record order
    std::int64_t pupilSum = 0;
    int pupilMax = 0;
    int scaleTop = 10;              // seconds at the top of the chart
    int schoolCount = 0;
    std::int64_t schoolSum = 0;
    int schoolBest = 0;             // 0 when nobody has a run
};
ChartRuns CollectChartRuns(const AppState& app, const std::vector<ScoreRecordFields>& records, int pupil, int level);

// The summary lines beside a chart.
QStringList ChartSummaryLines(const ChartRuns& runs, const PanelFigures& figures);

// One chart and its summary in the band whose top is at `bandTop` (a fraction of the height).
void AppendLevelChart(std::vector<DrawStep>& steps, const AppState& app, const ChartRuns& runs,
                      const PanelFigures& figures, int pupil, int level, double bandTop, const ChartSurface& surface);

// The line above the bands of a printed page: school, pupil and the date of printing.
QString ChartPrintHeading(const AppState& app, int pupil, const QDate& printed);

// The whole drawing for `pupils` (each from a fresh page) and the chosen `levels`: three bands to a
// page, at 0.05, 0.35 and 0.65 of its height. Levels above levelCount end a pupil's charts. With a
// valid `printed` date (the print, not the screen) every page starts with ChartPrintHeading.
std::vector<DrawStep> BuildPanelReport(const AppState& app, const std::vector<ScoreRecordFields>& records,
                                       const std::vector<int>& pupils, const std::vector<int>& levels,
                                       int pointsOrder, const QString& gradeGroup, const ChartSurface& surface,
                                       const QDate& printed = {});
// Pages in a drawing.
int PageCount(const std::vector<DrawStep>& steps);
// The steps of the last page, which is what the screen shows.
std::vector<DrawStep> LastPage(const std::vector<DrawStep>& steps);
