/*
 * Replays a slice of drawing steps onto a painter. Each step's fractional coordinates are mapped
 * into the target area and its point sizes into device pixels. The whole-list overload paints
 * every step, and NewPage steps draw nothing, so a caller can split pages at them.
 */
#include "hub/gui/chart_painter_gui.h"

#include "startup/gui/screen_gui.h"

#include <QPaintDevice>
#include <QPainter>

void PaintDrawSteps(QPainter& painter, const QRectF& area, const std::vector<DrawStep>& steps,
                    std::vector<DrawStep>::const_iterator begin, std::vector<DrawStep>::const_iterator end)
{
    (void)steps;
    // Device pixels per point; with no device it assumes 96 DPI, about 1.33.
    const double dotsPerPoint = painter.device() ? painter.device()->logicalDpiY() / 72.0 : 96.0 / 72.0;
    auto at = [&](double fx, double fy) { return QPointF(area.left() + fx * area.width(), area.top() + fy * area.height()); };
    // Painter state is saved and restored so pen, brush, font and antialiasing do not leak back to
    // the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (auto it = begin; it != end; ++it) {
        const DrawStep& s = *it;
        const QColor colour = Rgb(s.colour);
        switch (s.kind) {
        case DrawStep::Kind::Text: {
            QFont font = GothicFont(s.size);
            painter.setFont(font);
            painter.setPen(colour);
            const QPointF p = at(s.x1, s.y1);
            // The text box reaches the area's right edge and is twice the font height tall;
            // TextDontClip lets longer text spill past it.
            painter.drawText(QRectF(p, QSizeF(area.right() - p.x() + 1, s.size * dotsPerPoint * 2)),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s.text);
            break;
        }
        case DrawStep::Kind::Line:
            // Lines are half a point wide but never thinner than one pixel.
            painter.setPen(QPen(colour, std::max(1.0, 0.5 * dotsPerPoint)));
            painter.drawLine(at(s.x1, s.y1), at(s.x2, s.y2));
            break;
        case DrawStep::Kind::Point: {
            // size is the dot's diameter in points, so the radius is half of it.
            const double r = s.size * dotsPerPoint / 2;
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(at(s.x1, s.y1), r, r);
            break;
        }
        case DrawStep::Kind::Rect:
            // normalized() accepts the two corners in any order.
            painter.fillRect(QRectF(at(s.x1, s.y1), at(s.x2, s.y2)).normalized(), colour);
            break;
        case DrawStep::Kind::NewPage:
            break;
        }
    }
    painter.restore();
}

void PaintDrawSteps(QPainter& painter, const QRectF& area, const std::vector<DrawStep>& steps)
{
    PaintDrawSteps(painter, area, steps, steps.begin(), steps.end());
}
