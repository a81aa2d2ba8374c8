/*
 * Holds one page of drawing steps and repaints them on white whenever they are replaced or
 * cleared; Surface gives the widget's size in points.
 */
#include "hub/chart_widget.h"

#include "hub/gui/chart_painter_gui.h"

#include <QPainter>

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::SetSteps(std::vector<DrawStep> steps)
{
    steps_ = std::move(steps);
    update();
}

void ChartWidget::Clear()
{
    steps_.clear();
    update();
}

ChartSurface ChartWidget::Surface(double basePointSize) const
{
    // Points are 1/72 inch, so at 96 DPI a 960-pixel width becomes 720 points.
    const double pointsPerDot = 72.0 / logicalDpiY();
    return {width() * pointsPerDot, height() * pointsPerDot, basePointSize};
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PaintDrawSteps(painter, QRectF(rect()), steps_);
}
