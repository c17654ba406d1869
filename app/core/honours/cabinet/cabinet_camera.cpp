/*
 * Projects cabinet positions in metres onto the screen and spreads trophy stacks over the bays.
 * scale() is the base that the other projections build on, and g() shrinks things with depth when
 * perspective is on.
 */
#include "app/core/honours/cabinet/cabinet_camera.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor {

CabinetPose CabinetPose::copyWith(const Changes& c) const {
  return {c.x.value_or(x), c.y.value_or(y), c.zoom.value_or(zoom), c.lookX.value_or(lookX), c.lookY.value_or(lookY)};
}

// t isn't clamped: 0 gives this pose, 1 gives b, and values beyond that extrapolate.
CabinetPose CabinetPose::lerp(const CabinetPose& b, double t) const {
  const auto mix = [t](double from, double to) { return from + (to - from) * t; };
  return {mix(x, b.x), mix(y, b.y), mix(zoom, b.zoom), mix(lookX, b.lookX), mix(lookY, b.lookY)};
}

size_t qHash(const CabinetPose& p, size_t seed) {
  return qHashMulti(seed, p.x, p.y, p.zoom, p.lookX, p.lookY);
}

double CabinetCamera::scale() const {
  const double h = meta.heightM();
  // Written as a negation so that NaN is caught as well as zero. A height of 2 m in a 1020 px view
  // gives 500 px per metre at zoom 1.
  if (!(h > 0)) return 0;
  return size.height() / (h * 1.02) * pose.zoom;
}

double CabinetCamera::widthM() const {
  const double s = scale();
  return s > 0 ? size.width() / s : 0;
}

double CabinetCamera::g(double depth) const {
  if (!perspective) return 1;
  // Zooming in brings the eye closer: at zoom 2 it is 1.6 away, so a depth of 1.6 halves the size.
  const double d = 3.2 / pose.zoom;
  return d / (depth + d);
}

QPointF CabinetCamera::eye() const {
  return perspective ? QPointF(pose.x + pose.lookX, pose.y + pose.lookY) : QPointF(pose.x, pose.y);
}

QPointF CabinetCamera::toScreen(const QPointF& p, double depth) const {
  const double k = scale() * g(depth);
  const QPointF e = eye();
  return {size.width() / 2 + k * (p.x() - e.x()), size.height() / 2 + k * (p.y() - e.y())};
}

QRectF CabinetCamera::rectOf(const QRectF& r, double depth) const {
  return QRectF(toScreen(r.topLeft(), depth), toScreen(r.bottomRight(), depth));
}

double CabinetCamera::yawAt(double worldX) const {
  if (!perspective) return 0;
  return std::atan2(worldX - eye().x(), 3.2 / pose.zoom) * 180.0 / std::numbers::pi;
}

int cabinetBays(qsizetype stacks, const CabinetMeta& meta) {
  const int per = meta.perBay();
  if (per < 1) return 2;
  // Rounds up: 7 stacks at 3 per bay need 3 bays.
  const qsizetype bays = (stacks + per - 1) / per;
  return int(std::max<qsizetype>(2, bays));
}

QList<PlacedStack> layoutStacks(const QList<TrophyStack>& stacks, const CabinetMeta& meta) {
  QList<PlacedStack> placed;
  if (meta.perBay() < 1 || stacks.isEmpty()) return placed;
  placed.reserve(stacks.size());
  const double bayW = meta.bayWidthM();
  const double h = meta.heightM();
  qsizetype next = 0;
  // Every bay holds perBay() >= 1 slots, so each pass places at least one stack.
  for (int bay = 0; next < stacks.size(); ++bay) {
    // Fills the last row of slots first, then works towards row 0.
    for (qsizetype r = meta.slots.size() - 1; r >= 0 && next < stacks.size(); --r) {
      for (const QPointF& slot : meta.slots.at(r)) {
        if (next >= stacks.size()) break;
        placed.append(PlacedStack{stacks.at(next++), int(r), QPointF(slot.x() * bayW + bay, slot.y() * h)});
      }
    }
  }
  return placed;
}

// With a 2 m view and 5 bays the limits are 0.85 and 4.15. A 12 m view makes both 2.5, pinning the
// camera to the middle.
double minPanX(const CabinetCamera& camera, int bays) {
  return std::min(camera.widthM() / 2 - 0.15, bays / 2.0);
}

double maxPanX(const CabinetCamera& camera, int bays) {
  return std::max(bays - camera.widthM() / 2 + 0.15, bays / 2.0);
}

}  // namespace qor
