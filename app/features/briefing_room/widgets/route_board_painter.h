#pragma once

#include "app/features/briefing_room/briefing_route.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

namespace qor {

// One distance mark under the whiteboard's profile.
struct RouteDistanceMark {
  double km = 0;
  QString text;  // "0 km" at the start, the whole number after
  bool operator==(const RouteDistanceMark&) const = default;
};

// The marks every 20 km above 60 km, every 10 km above 25 km, else every
// 5 km, from 0 up to the route's length; none for a route without length.
QList<RouteDistanceMark> routeDistanceMarks(double totalKm);

// The text of a key point's chip: "Finish", "<tag> Sprint", or the tag and
// "KOM", "HC" or "Cat <n>" for a climb.
QString pointChipText(const BoardKeyPoint& point);

// The fraction of the route two labels must be apart to share a label row
// on a route area `width` pixels wide.
double routeLabelGap(double width);

// The whiteboard's route drawn like a marker sketch: guide lines, the
// profile and its fill, the baseline with distance labels, lap marks, and
// the key points with leader lines up to their label rows. An immutable
// value made for one paint.
struct RouteBoardPainter {
  static constexpr auto kNoRoute = "Route not known \u2014 the slots and roles still work";

  WhiteboardRoute route;
  QList<BoardKeyPoint> keyPoints;  // laid out in label rows
  double rowHeight = 24;
  std::optional<QString> fontFamily;

  void paint(QPainter& p, const QSizeF& size) const;
  bool shouldRepaint(const RouteBoardPainter& old) const;

  // Dashes of 3.5 px every 7 px, 1.2 px wide; nothing for a zero length.
  static void dashed(QPainter& p, QPointF from, QPointF to, const QColor& colour);
  // Board text (12 px, 600, muted) with its top at `at`: left edge at x,
  // or centred on x, or ending at x.
  void label(QPainter& p, const QString& text, QPointF at, bool centred, bool rightAligned) const;
};

}  // namespace qor
