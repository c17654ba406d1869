#pragma once

#include "app/core/kit/kit_colour.h"
#include "app/core/kit/kit_enums.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The outlines and slots of the flat jersey in its nominal box: 96 units
// wide, 120 high, y downwards. Every painter of the kit draws on these.
namespace qor::kitshape {

constexpr double kWidth = 96;
constexpr double kHeight = 120;

QPainterPath torsoPath(KitSide side = KitSide::front);
QPainterPath bodyPath(KitSide side);
QPainterPath collarPath(KitSide side);
QPainterPath leftSleevePath();
QPainterPath rightSleevePath();
QRectF chestSlot();
QRectF backSlot();

// A turned rectangle: its centre, size and angle (radians).
struct TurnedSlot {
  double angle = 0;
  QPointF centre;
  QSizeF size;
};
TurnedSlot sleeveLogoSlot(KitSide side);
// The upright rectangle around the turned sleeve logo slot.
QRectF sleeveSlot(KitSide side);

// Appends the collar arc from `from` to `to`, dipping downwards.
void arcDown(QPainterPath& path, QPointF from, QPointF to, double radius);

}  // namespace qor::kitshape

namespace qor {

inline QColor toQColor(const KitRgb& c) {
  return QColor(c.r, c.g, c.b, c.a);
}
inline KitRgb toKitRgb(const QColor& c) {
  return KitRgb{c.red(), c.green(), c.blue(), c.alpha()};
}
// The contrast ratio of two colours (alpha ignored).
inline double kitContrast(const QColor& a, const QColor& b) {
  return contrastRatio(toKitRgb(a), toKitRgb(b));
}
// White unless black contrasts more.
inline QColor kitOnColor(const QColor& c) {
  return toQColor(onColour(toKitRgb(c)));
}

}  // namespace qor
