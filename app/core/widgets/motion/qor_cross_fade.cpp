/*
 * Blends a picture of an outgoing child with the live incoming one. capture() grabs the old child
 * and fixes the duration, then start() puts a graphics effect on the new child and lays the
 * overlay in the host. Both read their opacity and offset from the fade on each paint, so one
 * animation drives the two sides. When it ends, onFrame() removes the effect, hides the overlay
 * and drops the picture.
 */
#include "app/core/widgets/motion/qor_cross_fade.h"

#include "lib/ui/motion/motion.h"

#include <QGraphicsEffect>
#include <QPainter>

#include <algorithm>

namespace qor {

using namespace std::chrono_literals;

class QorCrossFade::Overlay : public QWidget {
 public:
  Overlay(const QorCrossFade* fade, QWidget* parent) : QWidget(parent), fade_(fade) {
    setObjectName(QStringLiteral("cross-fade-outgoing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!fade_->isRunning() || fade_->picture_.isNull()) return;
    QPainter p(this);
    p.setOpacity(fade_->outgoingOpacity());
    p.drawPixmap(QPointF(fade_->outgoingOffset(), 0), fade_->picture_);
  }

 private:
  const QorCrossFade* fade_;
};

// The incoming child drawn at its opacity and offset, as one picture so that
// overlapping grandchildren fade together.
class QorCrossFade::Incoming : public QGraphicsEffect {
 public:
  Incoming(const QorCrossFade* fade, QObject* parent) : QGraphicsEffect(parent), fade_(fade) {}
  // A new frame: the offset, and with it the area drawn, may have moved.
  void step() {
    updateBoundingRect();
    update();
  }

 protected:
  QRectF boundingRectFor(const QRectF& rect) const override {
    // Covers the resting place and the shifted one: a child 200 wide with shift 0.06 starts 12
    // pixels off, so the area spans 0 to 212.
    return rect | rect.translated(fade_->incomingOffset(), 0);
  }
  void draw(QPainter* painter) override {
    const double opacity = fade_->incomingOpacity();
    if (opacity <= 0) return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull()) return;
    // The offset is in the child's own pixels; the picture is in the device's.
    const QTransform world = painter->worldTransform();
    // Subtracting two mapped points cancels the translation and leaves the scale: at scale 2 an
    // offset of 6 becomes 12.
    const double dx = world.map(QPointF(fade_->incomingOffset(), 0)).x() - world.map(QPointF(0, 0)).x();
    painter->save();
    // The pixmap is already in device coordinates; the painter's transform would apply twice.
    painter->setWorldTransform(QTransform());
    painter->setOpacity(painter->opacity() * opacity);
    painter->drawPixmap(QPointF(offset) + QPointF(dx, 0), pixmap);
    painter->restore();
  }

 private:
  const QorCrossFade* fade_;
};

QorCrossFade::QorCrossFade(QWidget* host) : QorCrossFade(host, Style{}) {}

QorCrossFade::QorCrossFade(QWidget* host, Style style)
    : host_(host), style_(style), overlay_(new Overlay(this, host)), fade_(host, [this] { onFrame(); }) {}

QorCrossFade::~QorCrossFade() {
  // The effect reads this fade while it draws: it goes with it.
  release();
}

void QorCrossFade::release() {
  // Only this class's own effect is removed, and next_ reads null once the child is deleted.
  if (next_ && dynamic_cast<Incoming*>(next_->graphicsEffect())) next_->setGraphicsEffect(nullptr);
}

bool QorCrossFade::capture(QWidget* old) {
  duration_ = qorMotion(host_, style_.duration);
  // The old child must still be visible here. A null picture is how start() learns that there is
  // nothing to fade.
  picture_ = old && duration_.count() > 0 && old->isVisible() ? old->grab() : QPixmap();
  return !picture_.isNull();
}

void QorCrossFade::start(QWidget* next, double shift) {
  if (picture_.isNull() || !next) {
    // A swap that shows at once also ends one still under way.
    if (fade_.isRunning()) fade_.finish();
    picture_ = QPixmap();
    return;
  }
  // The effect would otherwise stay on the child of the previous swap.
  if (next_ != next) release();
  next_ = next;
  shift_ = shift;
  if (!dynamic_cast<Incoming*>(next->graphicsEffect())) next->setGraphicsEffect(new Incoming(this, next));
  const QSizeF size = picture_.deviceIndependentSize();
  overlay_->setGeometry(0, 0, int(size.width()), int(size.height()));
  // stackUnder() works between siblings only, so a child with another parent gets the overlay
  // raised instead.
  if (style_.outgoingOnTop || next->parentWidget() != host_)
    overlay_->raise();
  else
    overlay_->stackUnder(next);
  overlay_->show();
  fade_.start(duration_, CubicBezier::linear());
  onFrame();
}

double QorCrossFade::incomingOpacity() const {
  // Clamped because a style's curve may overshoot 0..1. The offsets are left unclamped, so a slide
  // can overshoot.
  return fade_.isRunning() ? std::clamp(style_.in(fade_.linearProgress()), 0.0, 1.0) : 1.0;
}

double QorCrossFade::outgoingOpacity() const {
  return fade_.isRunning() ? std::clamp(1.0 - style_.out(fade_.linearProgress()), 0.0, 1.0) : 0.0;
}

double QorCrossFade::incomingOffset() const {
  if (!fade_.isRunning() || !next_) return 0;
  // Runs from the full shift to 0, whereas the outgoing offset runs from 0 to the full shift.
  return shift_ * next_->width() * (1.0 - style_.in(fade_.linearProgress()));
}

double QorCrossFade::outgoingOffset() const {
  if (!fade_.isRunning()) return 0;
  return shift_ * picture_.deviceIndependentSize().width() * style_.out(fade_.linearProgress());
}

void QorCrossFade::onFrame() {
  if (!fade_.isRunning()) {
    // Setting the effect to null deletes it, so the child draws directly again.
    release();
  } else if (auto* effect = next_ ? dynamic_cast<Incoming*>(next_->graphicsEffect()) : nullptr) {
    effect->step();
  }
  overlay_->update();
  if (!fade_.isRunning()) {
    overlay_->hide();
    picture_ = QPixmap();
  }
}

}  // namespace qor
