#include "app/core/widgets/motion/qor_cross_fade.h"

#include "lib/ui/motion/motion.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

namespace qor {

using namespace std::chrono_literals;

class QorCrossFade::Overlay : public QWidget {
 public:
  Overlay(const QPixmap* picture, const Animation* fade, QWidget* parent)
      : QWidget(parent), picture_(picture), fade_(fade) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!fade_->isRunning() || picture_->isNull()) return;
    QPainter p(this);
    p.setOpacity(1.0 - CubicBezier::emphasizedAccelerate()(fade_->linearProgress()));
    p.drawPixmap(0, 0, *picture_);
  }

 private:
  const QPixmap* picture_;
  const Animation* fade_;
};

QorCrossFade::QorCrossFade(QWidget* host)
    : host_(host), overlay_(new Overlay(&picture_, &fade_, host)), fade_(host, [this] { onFrame(); }) {}

bool QorCrossFade::capture(QWidget* old) {
  duration_ = qorMotion(host_, kDuration);
  picture_ = old && duration_.count() > 0 && old->isVisible() ? old->grab() : QPixmap();
  return !picture_.isNull();
}

void QorCrossFade::start(QWidget* next) {
  if (picture_.isNull() || !next) {
    picture_ = QPixmap();
    return;
  }
  next_ = next;
  auto* effect = new QGraphicsOpacityEffect(next);
  effect->setOpacity(0);
  next->setGraphicsEffect(effect);
  overlay_->setGeometry(0, 0, picture_.width(), picture_.height());
  overlay_->raise();
  overlay_->show();
  fade_.start(duration_, CubicBezier::linear());
}

void QorCrossFade::onFrame() {
  if (next_) {
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(next_->graphicsEffect()))
      effect->setOpacity(CubicBezier::standard()(fade_.linearProgress()));
    if (!fade_.isRunning()) next_->setGraphicsEffect(nullptr);
  }
  overlay_->update();
  if (!fade_.isRunning()) {
    overlay_->hide();
    picture_ = QPixmap();
  }
}

}  // namespace qor
