/*
 * Turns one linear run of the animation, started on the first show, into a wait followed by an
 * eased rise, so a later index needs only a longer run.
 */
#include "app/core/widgets/motion/qor_rise_in.h"

#include "lib/ui/motion/motion.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace qor {

std::chrono::milliseconds qorRiseDuration(int index) {
  return 30ms * index + 250ms;
}

double qorRiseValue(int index, double linear) {
  if (linear >= 1) return 1;
  const double total = double(qorRiseDuration(index).count());
  // For index 2 the total is 310 ms and begin is 60 / 310, about 0.19; until then t is clamped to
  // 0.
  const double begin = 30.0 * index / total;
  const double t = std::clamp((linear - begin) / (1 - begin), 0.0, 1.0);
  return CubicBezier::emphasizedDecelerate()(t);
}

QorRiseIn::QorRiseIn(int index, QWidget* child, QWidget* parent)
    : QorEntranceHost(child, parent), index_(index), animation_(this, [this] {
        const double v = qorRiseValue(index_, animation_.linearProgress());
        setFrame(v, 1, (1 - v) * 8);
      }) {
  setObjectName(QStringLiteral("qor-rise-in"));
}

void QorRiseIn::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  if (index_ >= 8 || !qorAnimate(this)) return;
  animation_.start(qorRiseDuration(index_), CubicBezier::linear());
}

}  // namespace qor
