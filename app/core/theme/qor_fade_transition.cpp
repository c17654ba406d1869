#include "app/core/theme/qor_fade_transition.h"

#include "app/core/utils/motion.h"
#include "lib/base/clock.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

using namespace std::chrono_literals;

constexpr auto kFrame = 16ms;

QEasingCurve cubic(QPointF c1, QPointF c2) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
  return curve;
}

class FadeRun final : public routing::TransitionRun {
 public:
  FadeRun(QWidget* page, bool entering, std::function<void()> finished)
      : page_(page), entering_(entering), finished_(std::move(finished)), origin_(page->pos()) {
    // A page with an effect of its own keeps it; it then only moves.
    if (!page->graphicsEffect()) {
      effect_ = new QGraphicsOpacityEffect(page);
      page->setGraphicsEffect(effect_);
    }
    start_ = clock().monotonic();
    show(0);
    timer_ = clock().periodic(kFrame, [this] { tick(); });
  }

  ~FadeRun() override { restore(); }

  void finish() override { complete(); }

 private:
  void tick() {
    if (!page_) {
      complete();
      return;
    }
    const auto elapsed = clock().monotonic() - start_;
    const qreal t = qreal(std::chrono::duration_cast<Micros>(elapsed).count()) /
                    qreal(std::chrono::duration_cast<Micros>(QorFadePageTransition::kDuration).count());
    if (t >= 1) {
      complete();
      return;
    }
    show(t);
  }

  void show(qreal t) {
    if (!page_) return;
    const qreal c = entering_ ? QorFadePageTransition::enterCurve(t) : QorFadePageTransition::exitCurve(1 - t);
    if (effect_) effect_->setOpacity(c);
    if (entering_) page_->move(origin_.x(), origin_.y() + int(std::lround((1 - c) * QorFadePageTransition::kRise)));
  }

  // Leaves the page in its normal look.
  void restore() {
    timer_.cancel();
    if (!page_) return;
    if (effect_ && page_->graphicsEffect() == effect_) page_->setGraphicsEffect(nullptr);
    effect_ = nullptr;
    if (entering_) page_->move(origin_);
  }

  void complete() {
    restore();
    if (!finished_) return;
    auto finished = std::move(finished_);
    finished_ = nullptr;
    finished();  // may destroy this run: nothing after it
  }

  QPointer<QWidget> page_;
  QPointer<QGraphicsOpacityEffect> effect_;
  bool entering_;
  std::function<void()> finished_;
  QPoint origin_;
  Micros start_{0};
  TimerHandle timer_;
};

}  // namespace

qreal QorFadePageTransition::enterCurve(qreal v) {
  static const QEasingCurve curve = cubic(QPointF(0.05, 0.7), QPointF(0.1, 1.0));
  return curve.valueForProgress(std::clamp<qreal>(v, 0, 1));
}

qreal QorFadePageTransition::exitCurve(qreal v) {
  static const QEasingCurve curve = cubic(QPointF(0, 0), QPointF(0.58, 1.0));
  return curve.valueForProgress(std::clamp<qreal>(v, 0, 1));
}

std::unique_ptr<routing::TransitionRun> QorFadePageTransition::start(const routing::TransitionRequest& request,
                                                                     std::function<void()> finished) {
  return qorFadePages(request.host, request.from, request.to, request.direction, std::move(finished));
}

std::unique_ptr<routing::TransitionRun> qorFadePages(QWidget* host, QWidget* from, QWidget* to,
                                                     routing::TransitionDirection direction,
                                                     std::function<void()> finished) {
  const bool entering = direction == routing::TransitionDirection::forward;
  // The page on top animates: the one coming in, or the one going away.
  QWidget* page = entering ? to : from;
  const QWidget* motionView = host ? host : page;
  if (!page || !from || !to || qorMotion(motionView, QorFadePageTransition::kDuration).count() == 0) {
    if (finished) finished();
    return nullptr;
  }
  return std::make_unique<FadeRun>(page, entering, std::move(finished));
}

}  // namespace qor
