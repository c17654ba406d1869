/*
 * Works out where the cabinet's camera goes for each move, as plain functions from one pose to
 * another. Zooming, dragging and wheeling turn pixels into metres with the camera's scale and end
 * in clamp, which applies the zoom, height and pan limits. A fling limits just its resting point,
 * and framing a stack applies no limits. The keyboard walk sorts indices of the placed stacks and
 * steps through that order.
 */
#include "app/core/honours/cabinet/cabinet_navigation.h"

#include <algorithm>
#include <cmath>

namespace qor {

// A scene 600 px high gives 336; 300 px would give 168 and is raised to 220, 800 px would give 448
// and is cut to 420.
double CabinetBounds::cardH() const { return std::clamp(0.56 * size.height(), 220.0, 420.0); }

CabinetPose CabinetBounds::opening() const {
  const CabinetCamera at{meta, size, CabinetPose{0, 0, minZoom, 0, 0}, true};
  return {minPanX(at, bays), meta.heightM() / 2, minZoom, 0, 0};
}

// Non-finite parts are replaced rather than passed on: zoom by the lowest, y by the middle of the
// bay, x by the left limit.
CabinetPose CabinetBounds::clamp(const CabinetPose& pose) const {
  const double z = std::isfinite(pose.zoom) ? std::clamp(pose.zoom, minZoom, kMaxZoom) : minZoom;
  const double mid = meta.heightM() / 2;
  const double s = camera(pose.copyWith({.zoom = z})).scale();
  double y = mid;
  // Within 0.01 of the lowest zoom the view stays centred in height, so a vertical drag there has
  // no effect.
  if (z > minZoom + 0.01 && s > 0 && std::isfinite(pose.y)) {
    // Half the view's height in metres. With a bay 2.2 m high and half = 0.5, y may run from 0.5
    // to 1.7.
    const double half = size.height() / s / 2;
    // min(half, mid) <= mid <= max(heightM - half, mid): the range is never reversed.
    y = std::clamp(pose.y, std::min(half, mid), std::max(meta.heightM() - half, mid));
  }
  // The pan limits of a camera at the incoming pose (its own zoom).
  const CabinetCamera incoming = camera(pose);
  const double lo = minPanX(incoming, bays);
  const double hi = maxPanX(incoming, bays);
  const double x = std::isfinite(pose.x) ? std::clamp(pose.x, lo, hi) : lo;
  return {x, y, z, 0, 0};
}

CabinetPose CabinetBounds::zoomed(const CabinetPose& pose, const QPointF& focal, double factor) const {
  const double s = camera(pose).scale();
  if (!(s > 0) || !std::isfinite(factor) || !(factor > 0)) return pose;
  const double fx = focal.x() - size.width() / 2;
  const double fy = focal.y() - size.height() / 2;
  // The world point under the focal pixel. With x = 1, a focal point 200 px right of the centre
  // and 400 px per metre, it is 1.5; at 800 px per metre the new centre is 1.5 - 200 / 800 = 1.25,
  // which leaves the point under the same pixel.
  const double ax = pose.x + fx / s;
  const double ay = pose.y + fy / s;
  // Limited before s2 is taken, so the focal point also holds when the zoom is cut short.
  const double z = std::clamp(pose.zoom * factor, minZoom, kMaxZoom);
  const double s2 = camera(pose.copyWith({.zoom = z})).scale();
  return clamp({ax - fx / s2, ay - fy / s2, z, 0, 0});
}

CabinetPose CabinetBounds::dragged(const CabinetPose& pose, const QPointF& delta) const {
  const double s = camera(pose).scale();
  if (!(s > 0)) return pose;
  // The centre moves against the pointer: 100 px to the right at 400 px per metre takes x down by
  // 0.25.
  return clamp(pose.copyWith({.x = pose.x - delta.x() / s, .y = pose.y - delta.y() / s}));
}

CabinetPose CabinetBounds::wheeled(const CabinetPose& pose, const QPointF& delta) const {
  const double s = camera(pose).scale();
  if (!(s > 0)) return pose;
  const double d = (std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y()) / s;
  return clamp(pose.copyWith({.x = pose.x + 1.5 * d}));
}

CabinetBounds::Fling CabinetBounds::fling(const CabinetPose& pose, double velocityX) const {
  const CabinetCamera cam = camera(pose);
  const double s = cam.scale();
  if (!(s > 0) || !std::isfinite(velocityX)) return {0, pose.x};
  const double v = -velocityX / s;
  // ln(0.08) is about -2.53, so the slide covers about 0.4 of the velocity: -800 px a second at
  // 400 px per metre gives v = 2 and a rest 0.79 m further right.
  const double rest = pose.x - v / std::log(0.08);
  return {v, std::clamp(rest, minPanX(cam, bays), maxPanX(cam, bays))};
}

CabinetPose CabinetBounds::poseFor(const PlacedStack& placed, double pieceHeightM) const {
  const double s2 = camera(CabinetPose{0, 0, kOpenZoom, 0, 0}).scale();
  if (!(s2 > 0)) return {placed.at.x(), placed.at.y(), kOpenZoom, 0, 0};
  // Moving the centre right puts the stack 190 px left of it; moving it down by half the card's
  // height lifts the stack above the card.
  const double dx = wide() ? 190 / s2 : 0;
  const double dy = wide() ? 0 : cardH() / 2 / s2;
  return {placed.at.x() + dx, placed.at.y() - 0.45 * pieceHeightM + dy, kOpenZoom, 0, 0};
}

QList<int> CabinetBounds::keyOrder(const QList<PlacedStack>& placed) {
  QList<int> order;
  order.reserve(placed.size());
  for (int i = 0; i < placed.size(); ++i) order.append(i);
  // Sorts indices, not stacks, so the results still point into `placed`; ties keep their list
  // order.
  std::stable_sort(order.begin(), order.end(), [&placed](int a, int b) {
    const PlacedStack& pa = placed.at(a);
    const PlacedStack& pb = placed.at(b);
    if (pa.row != pb.row) return pa.row > pb.row;
    return pa.at.x() < pb.at.x();
  });
  return order;
}

std::optional<int> CabinetBounds::keyStep(const QList<PlacedStack>& placed, const std::optional<QString>& focusId,
                                          bool forward) {
  const QList<int> order = keyOrder(placed);
  if (order.isEmpty()) return std::nullopt;
  // Without a focus, or with an id that is not found, b stays -1 and both directions lead to the
  // first stack.
  int b = -1;
  if (focusId) {
    for (int i = 0; i < order.size(); ++i)
      if (placed.at(order.at(i)).stack.id() == *focusId) b = i;
  }
  const int n = int(order.size());
  const int i = forward ? std::min(b + 1, n - 1) : std::max(b - 1, 0);
  return order.at(i);
}

bool CabinetBounds::keyPans(const CabinetPose& pose, double worldX) const {
  // In a view 2 m wide the camera pans from 0.7 m off centre; below 0.6 m the threshold is
  // negative and it pans every time.
  return std::abs(worldX - pose.x) > camera(pose).widthM() / 2 - 0.3;
}

QPointF cabinetHoverLook(const QPointF& local, const QSizeF& size) {
  if (!(size.width() > 0 && size.height() > 0)) return {};
  return {(local.x() / size.width() - 0.5) * 0.12, (local.y() / size.height() - 0.5) * 0.06};
}

}  // namespace qor
