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
  const auto t = watch_->value();
  if (!t) return 1;
  return qorMomentInterval(*t, begin_, end_, CubicBezier::emphasizedDecelerate());
}

void QorMomentRise::onClock() {
  const double v = value();
  setFrame(v, 1, (1 - v) * 8);
}

}  // namespace qor
