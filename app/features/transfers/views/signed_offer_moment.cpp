/*
 * Shows a signed offer card for a short while, then shrinks its height and opacity together and
 * calls the owner back. Three triggers lead to foldAway(): the hold timer, a press seen by the
 * application-wide event filter, and a scroll of the nearest enclosing scroll area. From there
 * fold_ drives applyFold(), and the size methods multiply the body's height by fold(), so the
 * surrounding layout closes the gap step by step.
 */
#include "app/features/transfers/views/signed_offer_moment.h"

#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/features/transfers/views/contract_signed_moment.h"
#include "app/features/transfers/views/offer_card.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/motion/motion.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QScrollBar>
#include <QResizeEvent>

namespace qor {

SignedOfferMoment::SignedOfferMoment(TransferOffer offer, std::function<void()> done, QWidget* parent)
    : QWidget(parent), done_(std::move(done)), fold_(this, [this] { applyFold(); }) {
  setObjectName(QStringLiteral("signed-") + offer.id);
  const QString rider = offer.riderDisplayName.value_or(QStringLiteral("The rider"));
  const QString team = offer.fromClubName.value_or(QStringLiteral("your team"));
  auto* content = new ContractSignedMoment(rider, team, offer.liveSeasons(), false);
  // Empty handlers give the card no action buttons, and passing content puts it in its signed
  // form.
  auto* card = new OfferCard(offer, true, {}, content);
  QorSmallMoment::Options o;
  o.spec = moment::contractSigned;
  o.active = true;
  o.announce = QStringLiteral("Contract signed. ") + ContractSignedMoment::line(rider, team, offer.liveSeasons());
  o.ribbonRadius = 14;
  // Laid out by hand at its full height: the entry clips it while folding,
  // so it collapses towards its top edge.
  body_ = new QorSmallMoment(card, o, this);
  setGraphicsEffect(new FadeEffect(this));
  hold_ = clock().singleShot(std::chrono::duration_cast<Micros>(kHold), [this] { foldAway(); });
  // After the first frame: a press that opened this entry must not fold it.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The entry may already be folding when this queued call runs. foldAway() has then done
        // its unhook(), and hooking now would leave the filter on the application until
        // destruction.
        if (isVisible() && !folding_) hook();
      },
      Qt::QueuedConnection);
}

SignedOfferMoment::~SignedOfferMoment() {
  unhook();
}

double SignedOfferMoment::fold() const {
  // folding_ stays true after the end, so folded_ has to be tested first. During the fold a
  // progress of 0.25 gives 0.75.
  if (folded_) return 0;
  if (!folding_) return 1;
  return 1 - fold_.progress();
}

void SignedOfferMoment::hook() {
  qApp->installEventFilter(this);
  hooked_ = true;
}

// Can run twice, from foldAway() and again from the destructor; the checks on the link and on
// hooked_ let the second run pass without effect.
void SignedOfferMoment::unhook() {
  hold_ = TimerHandle();
  if (scrollLink_) QObject::disconnect(scrollLink_);
  scroll_.clear();
  if (hooked_) qApp->removeEventFilter(this);
  hooked_ = false;
}

// Runs on show and on every reparenting, because the enclosing scroll area can differ each time.
// An unchanged bar returns early, which keeps a single connection per bar.
void SignedOfferMoment::followScroll() {
  QScrollBar* bar = nullptr;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
      bar = area->verticalScrollBar();
      break;
    }
  if (bar == scroll_) return;
  if (scrollLink_) QObject::disconnect(scrollLink_);
  scroll_ = bar;
  if (bar) scrollLink_ = connect(bar, &QScrollBar::valueChanged, this, [this] { foldAway(); });
}

void SignedOfferMoment::foldAway() {
  if (folding_ || !isVisible()) return;
  folding_ = true;
  unhook();
  // Without motion fold_ never starts, so the end state is applied in one step and done_ runs
  // before foldAway() returns.
  if (qorAnimate(this)) {
    fold_.start(kFold, CubicBezier::emphasizedAccelerate());
  } else {
    folded_ = true;
    applyFold();
  }
}

void SignedOfferMoment::applyFold() {
  // A call that finds the animation stopped during a fold marks its end.
  if (folding_ && !fold_.isRunning()) folded_ = true;
  const double value = fold();
  if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect())) effect->setOpacity(value);
  updateGeometry();
  if (folded_ && !doneCalled_) {
    // Set before the callback, so a nested applyFold() cannot call it a second time.
    doneCalled_ = true;
    if (done_) done_();
  }
}

int SignedOfferMoment::bodyHeight(int width) const {
  return body_->hasHeightForWidth() ? body_->heightForWidth(width) : body_->sizeHint().height();
}

QSize SignedOfferMoment::sizeHint() const {
  // A body 200 high at fold 0.25 asks for 50.
  return {body_->sizeHint().width(), int(bodyHeight(width()) * fold())};
}

QSize SignedOfferMoment::minimumSizeHint() const {
  return {0, int(bodyHeight(width()) * fold())};
}

bool SignedOfferMoment::hasHeightForWidth() const {
  return true;
}

int SignedOfferMoment::heightForWidth(int width) const {
  return int(bodyHeight(width) * fold());
}

void SignedOfferMoment::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  body_->setGeometry(0, 0, width(), bodyHeight(width()));
}

bool SignedOfferMoment::eventFilter(QObject* watched, QEvent* event) {
  // The press is only observed: the base result is returned, so it still reaches the widget it was
  // meant for.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) foldAway();
  return QWidget::eventFilter(watched, event);
}

void SignedOfferMoment::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  followScroll();
}

bool SignedOfferMoment::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange) followScroll();
  return QWidget::event(event);
}

}  // namespace qor
