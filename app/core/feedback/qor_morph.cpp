/*
 * Cross-fades between two children while its own size hint moves from one child's size to the
 * other's. setFlag starts two animations over the same duration: switch_ drives opacity and scale
 * through onFrame, and size_ drives sizeHint and the children's positions. At rest the other child
 * is hidden and neither carries a graphics effect.
 */
#include "app/core/feedback/qor_morph.h"

#include "app/core/widgets/motion/qor_entrance_host.h"
#include "lib/ui/motion/motion.h"

namespace qor {

namespace {

QPointF sizeOf(const QWidget* w) {
  const QSize s = w->sizeHint();
  return {double(s.width()), double(s.height())};
}

}  // namespace

QorMorph::QorMorph(bool flag, QWidget* whenFalse, QWidget* whenTrue, QWidget* parent)
    : QWidget(parent),
      flag_(flag),
      whenFalse_(whenFalse),
      whenTrue_(whenTrue),
      switch_(this, [this] { onFrame(); }),
      size_(this, sizeOf(flag ? whenTrue : whenFalse), [this] {
        // Each step makes the parent layout ask for sizeHint again. Placing the children here as
        // well keeps them right when the layout does not resize this widget.
        updateGeometry();
        place(whenFalse_);
        place(whenTrue_);
      }) {
  setObjectName(QStringLiteral("morph"));
  whenFalse->setParent(this);
  whenTrue->setParent(this);
  (flag ? whenFalse : whenTrue)->hide();
}

QSize QorMorph::sizeHint() const {
  const QPointF s = size_.value();
  return {qRound(s.x()), qRound(s.y())};
}

void QorMorph::setFlag(bool flag) {
  if (flag == flag_) return;
  flag_ = flag;
  QWidget* incoming = shown();
  QWidget* outgoing = flag ? whenFalse_ : whenTrue_;
  incoming->show();
  incoming->raise();  // the outgoing child lies under the incoming one
  outgoing->show();
  const auto duration = qorMotion(this, kDuration);
  size_.setTarget(sizeOf(incoming), duration, CubicBezier::standard());
  switch_.start(duration, CubicBezier::linear());
}

void QorMorph::onFrame() {
  QWidget* incoming = shown();
  QWidget* outgoing = flag_ ? whenFalse_ : whenTrue_;
  // The outgoing child stays visible until the switch has stopped. Resetting its look before
  // hiding it lets the next switch start without an old effect.
  if (!switch_.isRunning()) {
    setLook(incoming, 1);
    setLook(outgoing, 1);
    outgoing->hide();
    return;
  }
  const double p = switch_.linearProgress();
  setLook(incoming, CubicBezier::emphasizedDecelerate()(p));
  setLook(outgoing, 1 - CubicBezier::emphasizedAccelerate()(p));
}

void QorMorph::setLook(QWidget* child, double v) {
  auto* effect = qobject_cast<QorEntranceEffect*>(child->graphicsEffect());
  if (v >= 1) {
    if (effect) child->setGraphicsEffect(nullptr);
    return;
  }
  if (!effect) {
    effect = new QorEntranceEffect(child);
    child->setGraphicsEffect(effect);
  }
  // At v = 0.5 the child is half opaque at scale 0.96.
  effect->setFrame(v, 0.92 + 0.08 * v, 0);
}

void QorMorph::setFillsWidth(bool fill) {
  fill_ = fill;
  place(whenFalse_);
  place(whenTrue_);
}

void QorMorph::place(QWidget* child) {
  if (!child) return;
  // Centre-right: a narrower child keeps to the right edge.
  QSize s = child->sizeHint().boundedTo(size());
  if (fill_) s.setWidth(width());
  // In a view 100 px wide a 60 px child starts at x = 40.
  child->setGeometry(width() - s.width(), (height() - s.height()) / 2, s.width(), s.height());
}

void QorMorph::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place(whenFalse_);
  place(whenTrue_);
}

}  // namespace qor
