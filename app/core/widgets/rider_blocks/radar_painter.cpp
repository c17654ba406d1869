/*
 * Draws a radar chart in layers: grid rings and axes, then the filled and outlined value shape
 * with its dots, then the labels on top. Axes, shape and labels are all placed by pointAt(), which
 * turns an axis index and a radius into a point, so they stay in line with each other.
 */
#include "app/core/widgets/rider_blocks/radar_painter.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace qor {

namespace {

// Space kept free outside the outer ring for the labels; kLabelOut centres them halfway into it.
constexpr double kLabelRoom = 28;
constexpr double kLabelOut = 14;
constexpr double kGridWidth = 0.8;
constexpr double kShapeWidth = 2;
constexpr double kDotRadius = 2.5;
constexpr double kFill = 0.22;

QPolygonF ring(QSizeF size, int count, const std::function<double(int)>& radius) {
  QPolygonF polygon;
  for (int j = 0; j < count; ++j) polygon << RadarPainter::pointAt(size, count, j, radius(j));
  return polygon;
}

}  // namespace

double RadarPainter::outerRadius(QSizeF size) {
  // A 200 x 160 area gives 80 - 28 = 52. When the shorter side is 56 px or less the result is not
  // positive and paint() draws nothing.
  return std::min(size.width(), size.height()) / 2 - kLabelRoom;
}

QPointF RadarPainter::pointAt(QSizeF size, int count, int axis, double r) {
  // Axis 0 points straight up and the others follow clockwise, as y grows downwards: of four axes,
  // axis 1 points right. The max() keeps a count of 0 from becoming the divisor.
  const double theta = axis * 2 * std::numbers::pi / std::max(count, 1) - std::numbers::pi / 2;
  return {size.width() / 2 + r * std::cos(theta), size.height() / 2 + r * std::sin(theta)};
}

double RadarPainter::radiusOf(int value, double outer) {
  // Values are clamped first, so 130 lands on the outer ring; 60 with an outer radius of 50 gives
  // 30.
  return std::clamp(value, 0, 100) * outer / 100.0;
}

void RadarPainter::paint(QPainter& painter, QSizeF size) const {
  const int n = int(values.size());
  const double outer = outerRadius(size);
  // Fewer than three points enclose no area.
  if (n < 3 || outer <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  painter.setPen(QPen(QorColors::borderSubtle(), kGridWidth));
  painter.setBrush(Qt::NoBrush);
  for (int step = 1; step <= 4; ++step) {
    const double r = outer * step / 4;
    painter.drawPolygon(ring(size, n, [r](int) { return r; }));
  }
  const QPointF centre(size.width() / 2, size.height() / 2);
  for (int j = 0; j < n; ++j) painter.drawLine(centre, pointAt(size, n, j, outer));

  const QPolygonF shape = ring(size, n, [&](int j) { return radiusOf(values[j], outer); });
  painter.setPen(Qt::NoPen);
  painter.setBrush(qorWithOpacity(color, kFill));
  painter.drawPolygon(shape);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(color, kShapeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolygon(shape);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  for (const QPointF& p : shape) painter.drawEllipse(p, kDotRadius, kDotRadius);

  const QFont font = QorType::captionStyle().font;
  const QFontMetricsF metrics(font);
  painter.setFont(font);
  painter.setPen(QorColors::textMuted());
  // Labels beyond the last value are ignored, and an axis without a label stays bare.
  for (int j = 0; j < n && j < labels.size(); ++j) {
    const QPointF at = pointAt(size, n, j, outer + kLabelOut);
    const double w = metrics.horizontalAdvance(labels[j]);
    const double h = metrics.height();
    painter.drawText(QRectF(at.x() - w / 2 - 2, at.y() - h / 2, w + 4, h), Qt::AlignCenter, labels[j]);
  }
  painter.restore();
}

}  // namespace qor
