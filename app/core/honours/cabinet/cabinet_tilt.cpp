/*
 * Smooths accelerometer samples into look offsets and emits them as a signal. cabinetTiltLook asks
 * the support hook first, and only on a yes builds a stream and hands it to the accelerometer
 * hook, whose source then calls feed.
 */
#include "app/core/honours/cabinet/cabinet_tilt.h"

#include <algorithm>
#include <cmath>

namespace qor {

QPointF CabinetTiltFilter::next(const QPointF& s) {
  // A sample that is no number would poison the baseline for good: dropped.
  if (!std::isfinite(s.x()) || !std::isfinite(s.y())) return smoothed_;
  ++count_;
  if (count_ <= 5) {
    // Each sample weighs half, so the latest count most: 0, 0, 0, 0, 3 gives 1.5.
    baseline_ = baseline_ ? (*baseline_ + s) / 2 : s;
    return {};
  }
  const QPointF d = s - *baseline_;
  const QPointF target(std::clamp(-d.x() / 3, -1.0, 1.0) * 0.04, std::clamp(d.y() / 3, -1.0, 1.0) * 0.02);
  // With d.x() = 1.5 the target is -0.02, and the first step from 0 reaches -0.003.
  smoothed_ += (target - smoothed_) * 0.15;
  return smoothed_;
}

void CabinetLookStream::feed(const QPointF& sample) { Q_EMIT look(filter_.next(sample)); }

std::function<bool()>& cabinetTiltSupported() {
  // Returned by reference, so assigning to the call's result replaces the hook.
  static std::function<bool()> supported = [] { return false; };
  return supported;
}

std::function<void(CabinetLookStream&)>& cabinetAccelerometer() {
  static std::function<void(CabinetLookStream&)> connect = [](CabinetLookStream&) {};
  return connect;
}

std::unique_ptr<CabinetLookStream> cabinetTiltLook() {
  if (!cabinetTiltSupported() || !cabinetTiltSupported()()) return nullptr;
  auto stream = std::make_unique<CabinetLookStream>();
  if (cabinetAccelerometer()) cabinetAccelerometer()(*stream);
  return stream;
}

}  // namespace qor
