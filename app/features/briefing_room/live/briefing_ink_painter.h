#pragma once

#include "app/features/briefing_room/live/briefing_ink.h"
#include "app/features/briefing_room/scene/bus_palette.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace qor {

// The colour of a marker: the four fixed inks, and the team's own ink that
// reads on the whiteboard.
QColor inkColor(InkColor color, const BusPalette& palette);

// The drag being drawn: the tool's mode and its raw points (fractions).
struct InkPreview {
  InkMode mode = InkMode::pen;
  QList<QPointF> points;
};

// What one repaint of an ink layer draws. `now` is the monotonic time that
// the laser segments fade against.
struct InkScene {
  const QList<InkStroke>& strokes;
  const QList<PenStroke>& lasers;
  const std::optional<InkPreview>& preview;
  const BusPalette& palette;
  InkColor color = InkColor::black;
  Micros now{0};
  QString fontFamily;
};

// Paints the lasting strokes in list order, then the drag preview at 70 %,
// (pen, arrow and circle only), then every laser segment still visible at `scene.now`, on a canvas of
// `size` (fractions scale to it). Points that are not finite are skipped.
void paintInk(QPainter& painter, QSizeF size, const InkScene& scene);

// One stroke in `color` (the marker's own 92 % is applied here; a text is
// drawn in the colour as given).
void paintInkStroke(QPainter& painter, QSizeF size, InkTool tool, const QList<QPointF>& points,
                    const std::optional<QString>& text, const QColor& color, const QString& fontFamily,
                    bool preview = false);

// The width of the marker line on a canvas of `size`.
double inkMarkerWidth(QSizeF size);
// The width of a laser segment's core on a canvas of `size`.
double inkLaserWidth(QSizeF size);

}  // namespace qor
