/*
 * Paints a road line and four riders whose places follow from the phase alone. The whole part of
 * the phase decides which role each rider has, and the fraction how far it has moved within that
 * role. The end of each role meets the start of the next, so no rider jumps when a cycle ends.
 */
#include "app/core/widgets/paceline_painter.h"

#include "app/core/widgets/bike_rider_painter.h"
#include "lib/ui/motion/cubic_bezier.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace qor {

namespace {
double ease(double u) {
  static constexpr CubicBezier easeInOut(0.42, 0.0, 0.58, 1.0);
  return easeInOut(std::clamp(u, 0.0, 1.0));
}
}  // namespace

QPointF PacelinePainter::placeOf(int role, double f) {
  if (role == 3) {
    if (f < 0.25) return {90, ease(f / 0.25)};
    if (f < 0.8) return {(1 - ease((f - 0.25) / 0.55)) * 90, 1};
    return {0, 1 - ease((f - 0.8) / 0.2)};
  }
  // Holds still until 0.25 and has arrived by 0.8. Role 1 at 0.525 is halfway, e = 0.5, so x = 45.
  const double e = f < 0.25 ? 0 : f >= 0.8 ? 1 : ease((f - 0.25) / 0.55);
  return {(role + e) * 30, 0};
}

void PacelinePainter::paint(QPainter& p, double w, double h) const {
  const double s = h / 36;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(line_, 1));
  p.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
  p.restore();
  const int k = int(std::floor(phase_));
  const double f = phase_ - k;
  struct Rider {
    int c;
    QPointF place;
  };
  std::array<Rider, 4> riders{};
  for (int c = 0; c < 4; ++c) riders[size_t(c)] = {c, placeOf((c + k) % 4, f)};
  // The most lifted rider is painted first, so the riders on the line cover it where they overlap.
  std::stable_sort(riders.begin(), riders.end(),
                   [](const Rider& a, const Rider& b) { return a.place.y() > b.place.y(); });
  for (const Rider& r : riders) {
    const double lift = r.place.y();
    paintBikeRider(p, QPointF(r.place.x() * s, (16 - 16 * lift) * s), color_, (1 - 0.15 * lift) * s,
                   r.c * 1.3 + phase_ * 4 * std::numbers::pi, 1 - 0.45 * lift);
  }
}

}  // namespace qor
