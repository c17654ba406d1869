#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>

class QPainter;

namespace qor::broadcast {

// One light streak on the stinger's band.
struct Streak {
  double y = 0;          // height as a fraction of the window
  double length = 0;     // px
  double thickness = 0;  // px
  double alpha = 0;      // 0..1
  double gap = 0;        // px from the band's edge
  bool operator==(const Streak&) const = default;
};

// The app's 26 streaks, drawn once from a generator seeded with 11, so every
// stinger of every run shows the same ones.
const QList<Streak>& streaks();

// The stinger's slanted band at progress t: it sweeps in from the left over
// the first 27 %, rests, and its trailing edge crosses the window in the last
// 30 %, with streaks on it and feathered edges while it moves.
struct BandPainter {
  double t = 0;
  QColor color;
  void paint(QPainter& p, QSizeF size) const;
};

// The WCAG relative luminance of a colour (0 black .. 1 white).
double relativeLuminance(const QColor& color);

}  // namespace qor::broadcast
