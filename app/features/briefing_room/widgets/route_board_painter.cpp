#include "app/features/briefing_room/widgets/route_board_painter.h"

#include "app/core/theme/qor_type.h"
#include "app/features/briefing_room/scene/bus_palette.h"
#include "app/features/briefing_room/widgets/briefing_props.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

QColor withOpacity(QColor c, double opacity) {
  c.setAlphaF(float(c.alphaF() * opacity));
  return c;
}

}  // namespace

QList<RouteDistanceMark> routeDistanceMarks(double totalKm) {
  QList<RouteDistanceMark> marks;
  if (!(totalKm > 0) || !std::isfinite(totalKm)) return marks;
  const double step = totalKm > 60 ? 20 : totalKm > 25 ? 10 : 5;
  for (double d = 0; d <= totalKm + 0.01; d += step)
    marks.append({d, d == 0 ? QStringLiteral("0 km") : QString::number(int(std::lround(d)))});
  return marks;
}

QString pointChipText(const BoardKeyPoint& point) {
  switch (point.kind) {
    case BoardPointKind::finish:
      return QStringLiteral("Finish");
    case BoardPointKind::sprint:
      return point.tag + QStringLiteral(" Sprint");
    case BoardPointKind::kom:
      break;
  }
  if (!point.category) return point.tag + QStringLiteral(" KOM");
  if (*point.category == u"HC") return point.tag + QStringLiteral(" HC");
  return point.tag + QStringLiteral(" Cat ") + *point.category;
}

double routeLabelGap(double width) { return width > 0 ? std::max(100.0 / width, 0.07) : 0.07; }

void RouteBoardPainter::dashed(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
  const QPointF d = to - from;
  const double length = std::hypot(d.x(), d.y());
  if (!(length > 0)) return;
  const QPointF unit = d / length;
  p.save();
  p.setPen(QPen(colour, 1.2, Qt::SolidLine, Qt::FlatCap));
  for (double at = 0; at < length; at += 7) {
    const double end = std::min(at + 3.5, length);
    p.drawLine(from + unit * at, from + unit * end);
  }
  p.restore();
}

void RouteBoardPainter::label(QPainter& p, const QString& text, QPointF at, bool centred, bool rightAligned) const {
  QFont font = QorType::font(12, 600);
  if (fontFamily) font.setFamily(*fontFamily);
  font.setPixelSize(12);
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(text);
  double x = at.x();
  if (centred) x -= width / 2;
  else if (rightAligned) x -= width;
  p.save();
  p.setFont(font);
  p.setPen(BusPalette::inkMuted());
  p.drawText(QPointF(x, at.y() + metrics.ascent()), text);
  p.restore();
}

void RouteBoardPainter::paint(QPainter& p, const QSizeF& size) const {
  const double w = size.width();
  const double plot = size.height() - 18;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (route.points.isEmpty()) {
    label(p, QString::fromUtf8(kNoRoute), QPointF(w / 2, plot / 2), true, false);
    p.restore();
    return;
  }
  // Guide lines at 56.5 %, 71 % and 85.5 % of the plot.
  p.setPen(QPen(withOpacity(BusPalette::inkMuted(), 0.08), 1));
  for (int i = 1; i <= 3; ++i) {
    const double y = (0.42 + i * 0.58 / 4) * plot;
    p.drawLine(QPointF(0, y), QPointF(w, y));
  }
  if (route.points.size() >= 2) {
    QPainterPath line;
    line.moveTo(route.points.front().x() * w, route.points.front().y() * plot);
    for (qsizetype i = 1; i < route.points.size(); ++i) line.lineTo(route.points[i].x() * w, route.points[i].y() * plot);
    QPainterPath area = line;
    area.lineTo(route.points.back().x() * w, plot);
    area.lineTo(0, plot);
    area.closeSubpath();
    QLinearGradient fill(QPointF(0, 0.4 * plot), QPointF(0, plot));
    fill.setColorAt(0, withOpacity(BusPalette::inkBlue(), 0.14));
    fill.setColorAt(1, BusPalette::inkBlueFill());
    p.fillPath(area, fill);
    p.setPen(QPen(BusPalette::inkBlue(), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
  }
  p.setPen(QPen(withOpacity(BusPalette::inkBlack(), 0.45), 1.2));
  p.drawLine(QPointF(0, plot), QPointF(w, plot));
  for (const RouteDistanceMark& mark : routeDistanceMarks(route.totalKm))
    label(p, mark.text, QPointF(mark.km / route.totalKm * w, plot + 3), mark.km != 0, false);
  for (qsizetype i = 0; i < route.lapLines.size(); ++i) {
    const double x = route.lapLines[i] * w;
    dashed(p, QPointF(x, 0.4 * plot), QPointF(x, plot), withOpacity(BusPalette::inkMuted(), 0.6));
    label(p, QStringLiteral("LAP ") + QString::number(i + 2), QPointF(x - 4, 0.4 * plot), false, true);
  }
  for (const BoardKeyPoint& point : keyPoints) {
    const QColor colour = pointColor(point.kind);
    const QPointF at(point.x * w, point.y * plot);
    dashed(p, QPointF(at.x(), point.row * rowHeight + rowHeight), at, withOpacity(colour, 0.7));
    p.setPen(QPen(colour, 2.5));
    p.setBrush(Qt::white);
    p.drawEllipse(at, 5.5, 5.5);
  }
  p.restore();
}

bool RouteBoardPainter::shouldRepaint(const RouteBoardPainter& old) const {
  return !(route == old.route) || keyPoints != old.keyPoints || rowHeight != old.rowHeight ||
         fontFamily != old.fontFamily;
}

}  // namespace qor
