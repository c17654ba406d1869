/*
 * Decides whether a result gets its reveal and takes the overlay through its life: decide,
 * showReveal, onComplete or skip, then leave. The one timer_ carries whichever step comes next, so
 * setting a new step replaces the wait for the last. The wrapped view sits in the layout
 * throughout and is not touched by any of this.
 */
#include "app/core/feedback/broadcast/result_reveal_gate.h"

#include "app/core/feedback/broadcast/reveal_overlay.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "lib/ui/motion/motion.h"

#include <QVBoxLayout>

namespace qor {

ResultRevealGate::ResultRevealGate(std::optional<RevealData> data, bool enabled, QWidget* child, QWidget* parent)
    : QWidget(parent),
      data_(std::move(data)),
      enabled_(enabled),
      child_(child),
      animation_(new QorMomentController(kRevealDuration, this)) {
  setObjectName(QStringLiteral("result-reveal-gate"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child) layout->addWidget(child);
  connect(animation_, &QorMomentController::completed, this, [this] { onComplete(); });
}

ResultRevealGate::~ResultRevealGate() {
  timer_.cancel();
  // The overlay is a child of the window, not of the gate, and would otherwise outlive the
  // animation and the skip callback it uses.
  delete overlay_.data();  // at once, without the fade
}

void ResultRevealGate::setData(std::optional<RevealData> data) {
  const bool otherKey = (data ? data->onceKey : QString()) != (data_ ? data_->onceKey : QString());
  data_ = std::move(data);
  // Data under the same key is kept for later use but does not start a second reveal.
  if (!otherKey) return;
  decided_ = false;
  if (isVisible()) decide();
}

void ResultRevealGate::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  decide();
}

void ResultRevealGate::decide() {
  if (decided_) return;
  // Leaves decided_ false, so a gate that is disabled or has no rows yet can still decide at a
  // later show, and no key is claimed for it.
  if (!enabled_ || !data_ || data_->rows.isEmpty()) return;
  decided_ = true;
  if (!MomentLedger::instance().claimOnce(data_->onceKey)) return;
  // Without motion the key stays claimed: the reveal never plays later either.
  if (!qorAnimate(this)) return;
  timer_ = clock().singleShot(Micros(0), [this] { showReveal(); });
}

void ResultRevealGate::showReveal() {
  QWidget* host = window();
  if (!host || host == this || !data_) return;
  leaving_ = false;
  animation_->seek(0);
  overlay_ = new RevealOverlay(
      *data_, animation_, [this] { skip(); }, host);
  QorMoments::fire(this, moment::resultReveal, data_->announce());
  animation_->start();
}

void ResultRevealGate::onComplete() {
  if (!overlay_ || leaving_) return;
  timer_ = clock().singleShot(kLeaveAfter, [this] { leave(); });
}

void ResultRevealGate::skip() {
  if (!overlay_ || leaving_) return;
  if (!animation_->isRunning() && animation_->value() >= 1) {
    leave();
    return;
  }
  timer_.cancel();
  animation_->finish();  // the final state: every row, final times, the full caption
  // If finish() reports completion, onComplete has just set a timer of its own; only the one below
  // should remain.
  timer_.cancel();
  timer_ = clock().singleShot(kLeaveAfter, [this] { leave(); });
}

void ResultRevealGate::leave() {
  if (leaving_) return;
  leaving_ = true;
  timer_.cancel();
  if (!overlay_) return;
  overlay_->fadeOut();
  timer_ = clock().singleShot(kFadeOut, [this] { delete overlay_.data(); });
}

}  // namespace qor
