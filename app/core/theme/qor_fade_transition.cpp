#include "app/core/theme/qor_fade_transition.h"

#include "lib/ui/motion/animation.h"
#include "lib/ui/motion/fade_effect.h"
#include "lib/ui/motion/motion.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

class FadeRun final : public routing::TransitionRun {
 public:
  FadeRun(QWidget* page, bool entering, std::function<void()> finished)
      : page_(page), entering_(entering), finished_(std::move(finished)), origin_(page->pos()) {
    // A page with an effect of its own keeps it; it then only moves.
    if (!page->graphicsEffect()) {
      effect_ = new FadeEffect(page);
      page->setGraphicsEffect(effect_);
    }
    show(0);
    // Linear progress: the curves are applied in show(), the leaving page's
    // read backwards.
    animation_.start(QorFadePageTransition::kDuration, CubicBezier::linear());
  }

  ~FadeRun() override { restore(); }

  void finish() override { complete(); }

 private:
  void frame() {
    if (!page_ || !animation_.isRunning()) {
      complete();
      return;
    }
    show(animation_.linearProgress());
  }

  void show(qreal t) {
    if (!page_) return;
    const qreal c = entering_ ? QorFadePageTransition::enterCurve(t) : QorFadePageTransition::exitCurve(1 - t);
    if (effect_) effect_->setOpacity(c);
    if (entering_) page_->move(origin_.x(), origin_.y() + int(std::lround((1 - c) * QorFadePageTransition::kRise)));
  }

  // Leaves the page in its normal look.
  void restore() {
    animation_.stop();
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
  // Owned by the run (not the page), so that a page deleted midway still
  // ends the run and reports it finished.
  Animation animation_{nullptr, [this] { frame(); }};
};

}  // namespace

qreal QorFadePageTransition::enterCurve(qreal v) {
  return CubicBezier::emphasizedDecelerate()(v);
}

qreal QorFadePageTransition::exitCurve(qreal v) {
  return CubicBezier::easeOut()(v);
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
