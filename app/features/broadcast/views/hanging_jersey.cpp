#include "app/features/broadcast/views/hanging_jersey.h"

#include "app/core/photoreal/jersey_art.h"

#include <QPainter>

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

QPointF HangingJersey::hook() {
  return JerseyArt::instance().hook();
}

HangingJersey::HangingJersey(const TeamIdentity& identity, bool focused, QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  art_ = JerseyArt::instance().hanger(identity, false, focused, std::nullopt, this);
  art_->setObjectName(QStringLiteral("podium-jersey-art"));
  art_->setAttribute(Qt::WA_TransparentForMouseEvents);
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
  art_->setGeometry(rect());
  veilView_->setGeometry(rect());
  veilView_->raise();
}

}  // namespace qor::broadcast
