/*
 * Folds a child away by fading it and lowering the wrapper's maximum height from one animation.
 * setLeaving(true) queues startLeaving() on a zero timer, which installs the fade and starts the
 * run; onFrame() applies each step and, at the end, sets gone_ and calls the callback.
 */
#include "app/core/feedback/qor_leave.h"

#include "lib/ui/motion/fade_effect.h"

#include <QGraphicsOpacityEffect>

#include <cmath>

namespace qor {

QorLeave::QorLeave(QWidget* child, bool leaving, std::function<void()> onGone, QWidget* parent)
    : QWidget(parent), child_(child), onGone_(std::move(onGone)), controller_(this, [this] { onFrame(); }) {
  setObjectName(QStringLiteral("leave"));
  // The child must not be null; from here on this wrapper owns it.
  child->setParent(this);
  setSizePolicy(child->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  setLeaving(leaving);
}

double QorLeave::value() const {
  // Tested first, because a finished animation is no longer running and would read as 1 below.
  if (gone_) return 0;
  if (!controller_.isRunning()) return 1;
  return 1 - controller_.progress();
}

void QorLeave::setLeaving(bool leaving) {
  if (leaving == leaving_ || gone_) return;
  leaving_ = leaving;
  child_->setAttribute(Qt::WA_TransparentForMouseEvents, leaving);
  if (!leaving) return;
  frameEnd_ = clock().singleShot(Micros(0), [this] { startLeaving(); });
}

void QorLeave::startLeaving() {
  if (gone_ || controller_.isRunning()) return;
  fade_ = new FadeEffect(child_);
  // The child takes ownership of the effect.
  child_->setGraphicsEffect(fade_);
  controller_.start(kDuration, kLeaveCurve);  // instant with motion reduced
}

void QorLeave::onFrame() {
  const double v = controller_.isRunning() ? 1 - controller_.progress() : 0.0;
  if (fade_) fade_->setOpacity(std::max(0.0, v));
  // A child 80 px high at v 0.25 is limited to 20 px.
  setMaximumHeight(v >= 1 ? QWIDGETSIZE_MAX : int(std::ceil(childHeight(width()) * std::max(0.0, v))));
  updateGeometry();
  if (controller_.isRunning() || gone_) return;
  // Set before the callback, so code it runs already sees the row as gone.
  gone_ = true;
  if (onGone_) onGone_();
}

int QorLeave::childHeight(int width) const {
  return child_->hasHeightForWidth() ? child_->heightForWidth(width) : child_->sizeHint().height();
}

void QorLeave::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The child keeps its full height: folding clips it from the bottom up.
  child_->setGeometry(0, 0, width(), childHeight(width()));
}

QSize QorLeave::sizeHint() const {
  const QSize s = child_->sizeHint();
  return {s.width(), int(std::ceil(s.height() * value()))};
}

QSize QorLeave::minimumSizeHint() const {
  // A zero minimum lets the parent's layout follow the fold right down.
  return {child_->minimumSizeHint().width(), 0};
}

}  // namespace qor
