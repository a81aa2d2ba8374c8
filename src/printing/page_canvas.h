#pragma once
#include "hub/level_chart.h"

#include <QString>
#include <cstdint>
#include <vector>

// Lays out printed pages in points from the top left of the printable area, and keeps them as the
// drawing steps that the chart print already paints (positions as fractions of the area), so that
// one painter serves the screen, the printer and PDF files.
class PageCanvas {
public:
    PageCanvas(std::vector<DrawStep>& steps, const ChartSurface& surface) : steps_(steps), s_(surface) {}

    double Width() const { return s_.widthPt; }
    double Height() const { return s_.heightPt; }

    void Text(double x, double y, const QString& text, double size, std::uint32_t colour = 0)
    {
        DrawStep d;
        d.kind = DrawStep::Kind::Text;
        d.x1 = x / s_.widthPt;
        d.y1 = y / s_.heightPt;
        d.text = text;
        d.size = size;
        d.colour = colour;
        steps_.push_back(d);
    }
    void Line(double x1, double y1, double x2, double y2, std::uint32_t colour = 0)
    {
        TwoPoints(DrawStep::Kind::Line, x1, y1, x2, y2, colour);
    }
    void Box(double x, double y, double w, double h, std::uint32_t colour = 0)
    {
        Line(x, y, x + w, y, colour);
        Line(x + w, y, x + w, y + h, colour);
        Line(x + w, y + h, x, y + h, colour);
        Line(x, y + h, x, y, colour);
    }
    void FilledRect(double x1, double y1, double x2, double y2, std::uint32_t colour)
    {
        TwoPoints(DrawStep::Kind::Rect, x1, y1, x2, y2, colour);
    }
    // A step between two corners, kept as fractions of the page.
    void TwoPoints(DrawStep::Kind kind, double x1, double y1, double x2, double y2, std::uint32_t colour)
    {
        DrawStep d;
        d.kind = kind;
        d.x1 = x1 / s_.widthPt;
        d.y1 = y1 / s_.heightPt;
        d.x2 = x2 / s_.widthPt;
        d.y2 = y2 / s_.heightPt;
        d.colour = colour;
        steps_.push_back(d);
    }
    void Point(double x, double y, double diameter, std::uint32_t colour)
    {
        DrawStep d;
        d.kind = DrawStep::Kind::Point;
        d.x1 = x / s_.widthPt;
        d.y1 = y / s_.heightPt;
        d.size = diameter;
        d.colour = colour;
        steps_.push_back(d);
    }
    void NewPage()
    {
        DrawStep d;
        d.kind = DrawStep::Kind::NewPage;
        steps_.push_back(d);
    }

private:
    std::vector<DrawStep>& steps_;
    ChartSurface s_;
};
