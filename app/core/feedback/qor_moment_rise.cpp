/*
 * Turns the moment clock into the child's opacity and offset. The watch calls onClock, which reads
 * value() afresh and hands the resulting frame to the entrance host.
 */
#include "app/core/feedback/qor_moment_rise.h"

#include "app/core/feedback/qor_moment_clock.h"
#include "app/core/feedback/qor_moment_clock_watch.h"

namespace qor {

QorMomentRise::QorMomentRise(QWidget* child, double begin, double end, QWidget* parent)
    : QorEntranceHost(child, parent), begin_(begin), end_(end) {
  setObjectName(QStringLiteral("moment-rise"));
  watch_ = new QorMomentClockWatch(this, [this] { onClock(); });
}

double QorMomentRise::value() const {
  // The watch may call back while it is being made, before watch_ is set.
  const auto t = watch_ ? watch_->value() : std::nullopt;
  if (!t) return 1;
  return valueAt(*t, begin_, end_);
}

double QorMomentRise::valueAt(double t, double begin, double end) {
  return qorMomentInterval(t, begin, end, CubicBezier::emphasizedDecelerate());
}

void QorMomentRise::onClock() {
  const double v = value();
  // At v = 0.25 the child is a quarter opaque and 0.75 * 8 = 6 px below its place.
  setFrame(v, 1, (1 - v) * kLift);
}

}  // namespace qor
