#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

#include <optional>

class QPainter;

namespace qor {

// The jersey's torso outline (the kit's 96 x 120 box) scaled to `size`.
QPainterPath torsoAt(const QSizeF& size);

// `a` mixed toward `b` by t (0 gives a, 1 gives b), alpha included.
QColor mixColor(const QColor& a, const QColor& b, double t);

// The welcome hero's backdrop: a base that warms into the team's deep
// colour with a glow behind the jersey, a sheen, a vignette, the jersey's
// floor shadow, a fade into the card at the bottom and a line along the top.
struct BackdropPainter {
  QColor deep;
  QColor glow;
  QColor accent;
  QColor base;
  double t = 1;

  void paint(QPainter& p, const QSizeF& size) const;
};

// The anonymous dark jersey before the turn, darkening as it turns edge-on,
// with a band of light sweeping across it.
struct SilhouettePainter {
  double sweep = 0;
  double edge = 0;

  void paint(QPainter& p, const QSizeF& size) const;
};

// Over the team's kit while it turns in: darkened edge-on, and a glint of
// light crossing it once.
struct GlintPainter {
  std::optional<double> position;
  double edge = 0;

  void paint(QPainter& p, const QSizeF& size) const;
};

}  // namespace qor
