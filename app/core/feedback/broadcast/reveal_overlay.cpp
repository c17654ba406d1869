/*
 * Covers the window with a dark backdrop and a scrollable reveal, both driven by the ticks of a
 * clock it does not own. Taps and keys only call onSkip_; the owner decides what that means, and
 * calls fadeOut() and deletes the layer itself. The fade works on the whole layer through a
 * graphics effect, apart from the backdrop's own opacity.
 */
#include "app/core/feedback/broadcast/reveal_overlay.h"

#include "app/core/feedback/broadcast/classification_reveal.h"
#include "app/core/feedback/qor_moment_controller.h"
#include "lib/ui/motion/fade_effect.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono_literals;

namespace qor {

namespace {

constexpr CubicBezier kBackdropCurve{0.16, 1.0, 0.3, 1.0};

}  // namespace

RevealOverlay::RevealOverlay(RevealData data, QorMomentController* clock, std::function<void()> onSkip, QWidget* window)
    : QWidget(window), clock_(clock), onSkip_(std::move(onSkip)), fade_(this, 1.0, [this] { applyFade(); }) {
  setObjectName(QStringLiteral("result-reveal"));
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoMousePropagation);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  content_ = new QWidget;
  // Without a clock the reveal stands at its final state, and no ticks are connected.
  reveal_ = new ClassificationReveal(std::move(data), clock ? clock->value() : 1.0, content_);
  auto* column = new QVBoxLayout(content_);
  column->addStretch(1);
  column->addWidget(reveal_);
  column->addStretch(1);
  scroll_->setWidget(content_);
  content_->setAutoFillBackground(false);  // setWidget turns it on; the backdrop shows through

  if (clock) connect(clock, &QorMomentController::ticked, this, [this] { onTick(); });
  // The layer is in no layout, so it follows the window's size through this filter.
  window->installEventFilter(this);
  // The scroll area, content and reveal must exist by now, because resizeEvent uses all three.
  setGeometry(window->rect());
  // A child added to a window that is already visible stays hidden until it is shown.
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
}

double RevealOverlay::backdropOpacity() const {
  const double t = clock_ ? clock_->value() : 1.0;
  // Four times the clock's value: at 0.1 the curve is read at 0.4, and from 0.25 on it is at its
  // end, leaving the backdrop at 0.86.
  return 0.86 * kBackdropCurve(std::clamp(4 * t, 0.0, 1.0));
}

void RevealOverlay::onTick() {
  reveal_->setProgress(clock_->value());
  update();
}

void RevealOverlay::fadeOut() {
  if (fading_) return;
  fading_ = true;
  // ResultRevealGate deletes the layer after its kFadeOut, also 250 ms; a longer fade here would
  // be cut off.
  fade_.setTarget(0.0, 250ms);
  applyFade();
}

void RevealOverlay::applyFade() {
  const double opacity = fade_.value();
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
  if (opacity >= 1) {
    // Removing the effect also deletes it, and spares a fully opaque layer the detour through an
    // offscreen image.
    if (effect) setGraphicsEffect(nullptr);
    return;
  }
  if (!effect) {
    effect = new FadeEffect(this);
    setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
}

bool RevealOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  // The window still has to handle its own events, so nothing is held back.
  return false;
}

void RevealOverlay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Narrow windows get a thin frame, wider ones room around the reveal.
  const bool narrow = width() < 600;
  const int pad = narrow ? 8 : 48;
  scroll_->setGeometry(rect());
  content_->layout()->setContentsMargins(pad, pad, pad, pad);
  reveal_->setMinimumHeight(0);
  // For a window 800 px high this gives 776 when narrow and 704 otherwise; the floor of 0 covers
  // windows lower than the margin.
  content_->setMinimumHeight(std::max(0, height() - (narrow ? 24 : 96)));
}

void RevealOverlay::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
    event->accept();
    if (onSkip_) onSkip_();
    return;
  }
  event->ignore();
}

void RevealOverlay::mousePressEvent(QMouseEvent* event) {
  event->accept();  // so the release, the tap, comes here
}

void RevealOverlay::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (onSkip_) onSkip_();
}

void RevealOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QColor backdrop(Qt::black);
  backdrop.setAlphaF(float(backdropOpacity()));
  p.fillRect(rect(), backdrop);
}

}  // namespace qor
