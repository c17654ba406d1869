#pragma once

#include "app/core/kit/v3/kit_v3.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRandomGenerator>

#include <functional>
#include <optional>

class QPainter;

namespace qor {

// The seeded random source of the pattern art. Every consumer takes its
// draws in a fixed order; another order paints another picture, so saved
// kits keep their look only while this generator and that order stay.
class KitV3Random {
 public:
  explicit KitV3Random(quint32 seed) : gen_(seed) {}
  // Uniform in [0, 1).
  double draw() { return gen_.generateDouble(); }
  // An integer in [0, bound).
  int below(int bound) { return int(gen_.bounded(bound)); }
  int coin() { return below(2); }
  double rr(double a, double b) { return a + (b - a) * draw(); }

 private:
  QRandomGenerator gen_;
};

// Pattern art of one generated kit in the design frame: 240 units wide,
// y downwards, centre line x 120, body (56, 30)-(184, 236), and every pattern
// covers at least the overdraw rectangle (-40, -40)-(280, 290). Everything
// follows from the kit: the same kit gives the same picture everywhere.
// Made for one picture or one question and then dropped; works on the
// sanitised kit, so stored values out of range never reach a loop.
class KitV3PatternArt {
 public:
  explicit KitV3PatternArt(const KitV3& kit);

  const KitV3& kit() const { return kit_; }

  // Paints the pattern on the canvas as the caller set it up (transform and
  // clip) and leaves its state as found. `tiny` is the smallest level of
  // detail; only halftone, houndstooth and tiedye read it.
  void paint(QPainter& p, bool tiny) const;

  // What lies under a design-frame point, whether the art there is too busy
  // for a bare mark, and the colours of thin lines over the ground.
  QColor groundAt(QPointF point) const;
  bool busyAt(QPointF point) const;
  QList<QColor> linesOver() const;

  // One filled area of a shape-list pattern; painted in list order and
  // hit-tested from the end.
  struct Shape {
    QPainterPath path;
    QColor color;
  };
  // The shape list of the kit's pattern (splash, panels, camo, polygons,
  // waves; empty for the others), built on first use and kept.
  const QList<Shape>& shapes() const;

  // One brush stroke: its centre line is y(x) = y + slope * (x - 120).
  struct BrushStroke {
    double y = 0;
    double slope = 0;
    double width = 0;
    QColor color;
  };
  QList<BrushStroke> brushStrokes() const;

  // Colour roles: ground is the first colour, primary the second; c2, c3 as
  // the kit gives them; cyc(i) is primary, c2, c3 by i modulo 3.
  QColor ground() const;
  QColor primary() const;
  QColor c2() const;
  QColor c3() const;
  QColor cyc(int i) const;

  // A fresh source on every call, seeded with seed * 31 + pattern index * 7919.
  KitV3Random rng() const;

  // A closed, smooth, irregular blob of n points.
  static QPainterPath wobbly(KitV3Random& rng, QPointF centre, int n, double r, double jitter);
  // The point in a frame turned by `radians` about the pivot, relative to the pivot.
  static QPointF unrotate(QPointF point, QPointF pivot, double radians);
  // Saves, moves to the pivot, turns, runs the step (which draws relative to
  // the pivot) and restores.
  static void rotated(QPainter& p, QPointF pivot, const std::function<void(QPainter&)>& step, double radians);
  // Rounds halves away from zero, as every density count does.
  static int roundCount(double v);

  // Shared geometry that the painting and the measures both read.
  static const QList<QColor>& spectrum();
  QPointF fadeDir() const;
  QList<QColor> fadeCols() const;
  QList<double> hoopYs() const;
  struct RetroBand {
    double from = 0;
    double to = 0;
    QColor color;
  };
  QList<RetroBand> retroBands() const;
  double scalesTop() const;
  double sideEdge(double y) const;
  double pixelProb(double y) const;
  double halftoneCov(bool primaryLayer, double y) const;
  int waveCount() const;
  double waveY(int i, double x) const;

 private:
  QList<Shape> makeShapes() const;

  // Scattered and stroked patterns.
  void paintContours(QPainter& p) const;
  void paintBrush(QPainter& p) const;
  void paintSpeed(QPainter& p) const;
  void paintPixel(QPainter& p) const;
  void paintMarble(QPainter& p) const;
  void paintTiedye(QPainter& p, bool tiny) const;
  void paintStars(QPainter& p) const;
  void paintMap(QPainter& p) const;

  KitV3 kit_;
  mutable std::optional<QList<Shape>> shapes_;
};

}  // namespace qor
