#include "app/features/broadcast/views/stinger_host.h"

#include "app/core/feedback/qor_moment_controller.h"
#include "app/core/widgets/overlay/session_overlays.h"
#include "app/features/broadcast/views/broadcast_stinger.h"

#include <QEvent>

namespace qor::broadcast {

StingerHost::StingerHost(QWidget* window, QColor color, QString kicker, QString title, std::function<void()> onCut,
                         std::function<void()> onDone)
    : QWidget(window),
      window_(window),
      c_(new QorMomentController(std::chrono::milliseconds(kDurationMs), this)),
      onCut_(std::move(onCut)),
      onDone_(std::move(onDone)) {
  setObjectName(QStringLiteral("stinger"));
  // Only the band takes taps; the rest of the layer lets them through.
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
  picture_ = new BroadcastStinger(std::move(color), std::move(kicker), std::move(title), [this] { skip(); }, this);
  window->installEventFilter(this);
  setGeometry(window->rect());
  picture_->setGeometry(rect());
  connect(c_, &QorMomentController::ticked, this, [this] { onTick(); });
  // The band belongs to the session it plays in: a sign-out runs it to its end.
  holdForSession(this, [this] { skip(); });
  connect(c_, &QorMomentController::completed, this, [this] {
    if (done_) return;
    done_ = true;
    if (onDone_) onDone_();
  });
  show();
  raise();
}

void StingerHost::start() {
  c_->start();
}

void StingerHost::skip() {
  c_->finish();
}

void StingerHost::onTick() {
  const double t = c_->value();
  picture_->setAnimation(t);
  if (t >= kCut && onCut_) {
    onCut_();
    // The page the navigation opened lies beneath the band.
    raise();
  }
}

bool StingerHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) {
    setGeometry(window_->rect());
    picture_->setGeometry(rect());
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qor::broadcast
