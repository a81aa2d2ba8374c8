#pragma once
#include "hub/level_chart.h"

#include <QWidget>
#include <vector>

// The panel's drawing surface: replays the drawing steps of one page on a white background.
class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(QWidget* parent = nullptr);
    void SetSteps(std::vector<DrawStep> steps);
    void Clear();
    const std::vector<DrawStep>& Steps() const { return steps_; }
    // The surface the steps are laid out for, in points.
    ChartSurface Surface(double basePointSize) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<DrawStep> steps_;
};
