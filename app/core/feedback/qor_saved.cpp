/*
 * Stacks a confirmation over the child and swaps the two by opacity. setCounter() decides whether
 * a save happened and holds the timer; setShowing() switches the layers, and the timer calls it
 * again to switch back. The two animated opacities write into fade effects that exist only once
 * the constructor body has run, so neither value may change before that.
 */
#include "app/core/feedback/qor_saved.h"

#include "app/core/feedback/qor_tick.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/a11y/live_region.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/motion/motion.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QStackedLayout>

using namespace std::chrono_literals;

namespace qor {

QorSaved::QorSaved(QWidget* child, int counter, QString label, QWidget* parent)
    : QWidget(parent),
      child_(child),
      childOpacity_(this, 1.0, [this] { childFade_->setOpacity(childOpacity_.value()); }),
      confirmationOpacity_(this, 1.0, [this] { confirmationFade_->setOpacity(confirmationOpacity_.value()); }),
      counter_(counter),
      label_(std::move(label)) {
  using namespace ui;
  confirmation_ = new QWidget(this);
  confirmation_->setObjectName(QStringLiteral("saved-confirmation"));
  auto* text = new QLabel(label_, confirmation_);
  text->setTextFormat(Qt::PlainText);
  QorType::bodyStyle(QorColors::legible(QorColors::success()), 700).applyTo(text);
  Row{Stretch{}, text, Space{QorSpace::s4},
      align(new QorTick(QorColors::legible(QorColors::success()), 16, confirmation_), Qt::AlignVCenter), Stretch{}}
      .into(confirmation_);
  // The confirmation lies over the child while it shows, so clicks must pass through it.
  confirmation_->setAttribute(Qt::WA_TransparentForMouseEvents);
  confirmationFade_ = new FadeEffect(confirmation_);
  confirmationFade_->setOpacity(1);
  confirmation_->setGraphicsEffect(confirmationFade_);
  confirmation_->hide();

  child_->setParent(this);
  childFade_ = new FadeEffect(child_);
  childFade_->setOpacity(1);
  // A widget holds one graphics effect: one that the child already had is replaced and deleted by
  // Qt.
  child_->setGraphicsEffect(childFade_);

  auto* stack = new QStackedLayout(this);
  stack->setStackingMode(QStackedLayout::StackAll);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(child_);
  stack->addWidget(confirmation_);
}

void QorSaved::setCounter(int counter) {
  const bool saved = counter > counter_;
  // The value is stored even when it falls, so the next rise counts from there: 5, then 2, then 3
  // shows the confirmation at 3.
  counter_ = counter;
  if (!saved) return;
  // Without the cancel the older timer would hide a newer save early: with saves at 0 and 800 ms
  // it would fire at 1200 ms, not 2000 ms.
  timer_.cancel();
  setShowing(true);
  timer_ = clock().singleShot(kShownFor, [this] { setShowing(false); });
}

void QorSaved::setShowing(bool showing) {
  // A save during the confirmation stops here: no new fade, tick or announcement, only the later
  // end set by setCounter().
  if (showing_ == showing) return;
  showing_ = showing;
  childOpacity_.setTarget(showing ? 0.0 : 1.0, qorMotion(this, 150ms));
  // On the way back the confirmation vanishes at once, while the child takes its fade to return.
  confirmation_->setVisible(showing);
  if (showing) {
    // The value still rests at 1 from the last showing, so it must jump to 0 for the fade to be
    // seen.
    confirmationOpacity_.jumpTo(0.0);
    confirmationOpacity_.setTarget(1.0, qorMotion(this, 150ms), CubicBezier::emphasizedDecelerate());
    confirmation_->raise();
    // Each confirmation draws its tick anew.
    for (QorTick* tick : confirmation_->findChildren<QorTick*>()) tick->restart();
    announce(this, label_);
  }
}

}  // namespace qor
