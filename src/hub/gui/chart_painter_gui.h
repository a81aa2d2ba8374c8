#pragma once
#include "hub/level_chart.h"

#include <QRectF>
#include <vector>

class QPainter;

// Paints drawing steps into `area` of the painter's device: positions are fractions of the area,
// sizes points of the device. A NewPage step is left to the caller.
void PaintDrawSteps(QPainter& painter, const QRectF& area, const std::vector<DrawStep>& steps,
                    std::vector<DrawStep>::const_iterator begin, std::vector<DrawStep>::const_iterator end);
void PaintDrawSteps(QPainter& painter, const QRectF& area, const std::vector<DrawStep>& steps);
