#include "app/features/broadcast/views/hanging_jersey.h"

#include "app/core/team_identity/kit/kit_swatch.h"

#include <QPainter>
#include <QPainterPath>

namespace qor::broadcast {

class HangingJersey::Veil : public QWidget {
 public:
  explicit Veil(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
  double opacity = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (opacity <= 0) return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, std::clamp(static_cast<int>(opacity * 255 + 0.5), 0, 255)));
  }
};

HangingJersey::HangingJersey(const TeamIdentity& identity, bool focused, QWidget* parent)
    : QWidget(parent), focused_(focused) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  kit_ = new KitSwatch(identity, KitSwatchSize::l, QString(), identity.name(), identity.tag(), this);
  kit_->setMinimumSize(0, 0);
  kit_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  kit_->setAttribute(Qt::WA_TransparentForMouseEvents);
  veilView_ = new Veil(this);
}

void HangingJersey::setVeil(double opacity) {
  opacity = std::clamp(opacity, 0.0, 1.0);
  if (opacity == veil_) return;
  veil_ = opacity;
  veilView_->opacity = opacity;
  veilView_->update();
}

void HangingJersey::resizeEvent(QResizeEvent*) {
  const int shoulders = static_cast<int>(height() * 0.2);
  kit_->setGeometry(0, shoulders, width(), height() - shoulders);
  veilView_->setGeometry(rect());
}

void HangingJersey::paintEvent(QPaintEvent*) {
  // The hanger: a hook at the hook point and the bar down to the shoulders.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF hook(width() * kHook.x(), height() * kHook.y());
  const double shoulders = height() * 0.22;
  QPen pen(focused_ ? QColor::fromRgba(0xFFD9DEE5) : QColor::fromRgba(0xFF8A929C), std::max(1.5, width() * 0.02));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QPainterPath bar;
  bar.moveTo(width() * 0.12, shoulders);
  bar.lineTo(hook);
  bar.lineTo(width() * 0.88, shoulders);
  p.drawPath(bar);
  const double r = height() * 0.04;
  p.drawArc(QRectF(hook.x() - r, hook.y() - 2 * r, 2 * r, 2 * r), -90 * 16, 270 * 16);
}

}  // namespace qor::broadcast
