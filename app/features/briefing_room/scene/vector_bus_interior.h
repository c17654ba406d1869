#pragma once

#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/briefing_room/scene/bus_palette.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <functional>

class QPainter;

namespace qor {

// The drawn bus is laid out on a design canvas of 1440 x 880 units, which
// every bus painter stretches to its paint size (x and y separately).
inline constexpr double kBusCanvasWidth = 1440;
inline constexpr double kBusCanvasHeight = 880;

enum class BusSide { left, right };

// The corridor of the drawn bus in one-point perspective: the screen plane
// (0, 0)-(1440, 880) at depth 0 and the bulkhead (330, 112)-(1110, 690) at
// depth 1; depths outside 0..1 extrapolate. Heights on a wall run from its
// ceiling line (0) to its floor line (1).
struct BusGeometry {
  struct Frame {
    double left = 0, top = 0, right = 0, bottom = 0;
  };
  static Frame at(double depth);
  static QPointF left(double depth, double height);
  static QPointF right(double depth, double height);
  static QPointF wallPoint(BusSide side, double depth, double height);
};

// A text style of the bus painters: size in canvas units, weight, absolute
// letter spacing and colour.
struct BusTextStyle {
  QString fontFamily;
  double size = 12;
  int weight = 700;
  double letterSpacing = 0;
  QColor color;

  QFont font() const;
};

// The drawing functions every bus painter shares.
namespace busdraw {

// The closed path p1 -> p2 -> p3 -> p4.
QPainterPath quad(QPointF p1, QPointF p2, QPointF p3, QPointF p4);
// The patch of a wall between two heights and two depths.
QPainterPath wall(BusSide side, double top, double bottom, double d0, double d1);
// Lays `text` out left to right at the style's size (no system text
// scaling) with the middle of its top edge at `topCentre`.
void text(QPainter& p, const QString& text, QPointF topCentre, const BusTextStyle& style);
// The width `text` takes in the style.
double textWidth(const QString& text, const BusTextStyle& style);
// The team's small shield in `rect`, filled with the primary, edged in the
// team colour, with the tag on it.
void paintCrest(QPainter& p, const QRectF& rect, const BusPalette& palette, const QString& tag,
                const QString& fontFamily);
// The line width of the crest's edge for a crest `width` wide.
double crestLineWidth(double width);
// Runs `draw` (in the painter's current coordinates) into a layer, blurs it
// with a gaussian of `sigma` units and lays it on the canvas. `bounds` is
// where the drawing reaches before the blur.
void paintBlurred(QPainter& p, double sigma, const QRectF& bounds, const std::function<void(QPainter&)>& draw);
// `a` blended toward `b` by t, alpha included.
QColor lerp(const QColor& a, const QColor& b, double t);
// The team's kit (front, shaded, full detail, no sponsors, the tag on the
// chest) in its nominal 96 x 120 box.
void paintKit(QPainter& p, const TeamIdentity& identity, const QString& fontFamily);

}  // namespace busdraw

// The drawn cabin: ceiling, floor, the walls with their windows, the lockers
// on the left (one a name, the team's kit in each) and the galley on the
// right, and the bulkhead with the team's crest and name. Static: it
// repaints only for a new palette or identity.
struct BusInteriorPainter {
  BusPalette palette;
  TeamIdentity identity;
  QStringList names;
  QString fontFamily;

  void paint(QPainter& p, QSizeF size) const;
  // Unless the palette is the same palette and the identity the same look;
  // names and font alone do not repaint.
  bool shouldRepaint(const BusInteriorPainter& old) const;

  // Where the lockers lie: the depths of locker i of n.
  static std::pair<double, double> lockerDepths(int i, int n);
  // The scale of a locker name on a plate `plate` (its bounding box) for a
  // laid-out width `textWidth`.
  static double nameScale(const QRectF& plate, double textWidth);
  // Locker i of n's span, in canvas units, from the rail straight down to the
  // collar of the kit under it.
  static QLineF railToCollar(int i, int n);
  // The left edge of the bulkhead's crest for a title `titleWidth` wide.
  static double crestLeft(double titleWidth) { return 720 - (titleWidth + 24) / 2; }
};

}  // namespace qor
