#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

class QPainter;

namespace qor {

// A radar of n ratings (0-100): four grid rings and the spokes in the
// palette's subtle border colour, the shape through the ratings filled at
// 22 % and outlined 2 px in the colour, a dot on every corner and each
// axis's label just outside the outer ring. The first axis points straight
// up, the others follow clockwise. Rider and team radars share it.
struct RadarPainter {
  QList<int> values;
  QStringList labels;
  QColor color;

  void paint(QPainter& painter, QSizeF size) const;
  // Whether a painter that replaces `previous` draws anything else.
  bool shouldRepaint(const RadarPainter& previous) const {
    return values != previous.values || color != previous.color || labels != previous.labels;
  }

  // Half the shorter side less the room for the labels (28 px).
  static double outerRadius(QSizeF size);
  // The point at distance `r` from the centre on axis `axis` of `count`.
  static QPointF pointAt(QSizeF size, int count, int axis, double r);
  // Where a rating sits on its axis: the rating clamped to 0..100 of the outer radius.
  static double radiusOf(int value, double outer);
};

}  // namespace qor
