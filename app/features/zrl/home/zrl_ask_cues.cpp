/*
 * Gives a rider two cues when first asked about a round: a pulse with its moment on the answer
 * buttons and an entrance for the card. Both claim a key in the moment ledger, so each cue plays
 * once even when the views are rebuilt. The pulse claims its key when it is made, the arrival when
 * it is first shown.
 */
#include "app/features/zrl/home/zrl_ask_cues.h"

#include "app/core/feedback/qor_pulse.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/moments/qor_moments.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/cubic_bezier.h"
#include "lib/ui/motion/motion.h"

#include <QVBoxLayout>

namespace qor {

QString zrlAskPulseKey(const QString& eventId) {
  return moment::zrlAsk.onceKey(eventId);
}

// The "card:" part keeps this key apart from the pulse's, so one cue does not use up the other.
QString zrlAskArrivalKey(const QString& eventId) {
  return moment::zrlAsk.onceKey(QStringLiteral("card:") + eventId);
}

ZrlAskPulse::ZrlAskPulse(QString eventId, bool asked, QWidget* child, QWidget* parent)
    : QWidget(parent), eventId_(std::move(eventId)) {
  setObjectName(QStringLiteral("zrl-ask-pulse"));
  // The claim is taken once, as the view is made: a rebuilt card is a new
  // view, and the ledger already holds the key then.
  if (asked) pulse_ = MomentLedger::instance().claimOnce(zrlAskPulseKey(eventId_));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QorPulse(child, pulse_, 1, 1.04, this));
}

void ZrlAskPulse::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!pulse_ || fired_) return;
  // Set before firing, so neither hiding and showing the view nor a failed moment fires it again.
  fired_ = true;
  try {
    QorMoments::fire(this, moment::zrlAsk);
  } catch (const std::exception& e) {
    log(u"ZrlAskPulse", QStringLiteral("moment: ") + errorText(e));
  }
}

ZrlAskArrival::ZrlAskArrival(QString eventId, bool asked, QWidget* child, QWidget* parent)
    : QorEntranceHost(child, parent), eventId_(std::move(eventId)), asked_(asked) {
  setObjectName(QStringLiteral("zrl-ask-arrival"));
  animation_ = std::make_unique<Animation>(this, [this] { frame(); });
}

// Defined here because the header only declares Animation, and the unique_ptr needs the full type
// to delete it.
ZrlAskArrival::~ZrlAskArrival() = default;

bool ZrlAskArrival::isArriving() const {
  return animation_->isRunning();
}

void ZrlAskArrival::showEvent(QShowEvent* event) {
  QorEntranceHost::showEvent(event);
  if (checked_) return;
  checked_ = true;
  // The claim comes last in the test, so a rider who is not asked leaves the key unused. It
  // precedes the motion check, so reduced motion still uses it up.
  if (!asked_ || !MomentLedger::instance().claimOnce(zrlAskArrivalKey(eventId_))) return;
  if (!qorAnimate(this)) return;  // reduced motion: the card is simply there
  animation_->start(std::chrono::milliseconds(kDuration), CubicBezier::emphasizedDecelerate());
  // Puts the card in its starting pose at once instead of waiting for the first tick.
  frame();
}

void ZrlAskArrival::frame() {
  if (!animation_->isRunning()) {
    rest();
    return;
  }
  const double v = animation_->progress();
  // At progress 0.25 the card sits 12 px above its place; at 1 the offset is 0.
  setFrame(v, 1, -(1 - v) * 16);
}

}  // namespace qor
