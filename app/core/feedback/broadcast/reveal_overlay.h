#pragma once

#include "app/core/feedback/broadcast/reveal_data.h"
#include "lib/ui/motion/animated_value.h"

#include <QWidget>

#include <functional>

class QScrollArea;

namespace qor {

class ClassificationReveal;
class QorMomentController;

// The full-window layer that plays a classification reveal over the app: a
// darkening backdrop and the reveal centred in a scrollable area. It takes
// the keyboard focus; a tap anywhere (key "result-reveal"), Escape or Enter
// calls `onSkip`. It follows the reveal's clock and fades out when asked.
class RevealOverlay : public QWidget {
  Q_OBJECT
 public:
  RevealOverlay(RevealData data, QorMomentController* clock, std::function<void()> onSkip, QWidget* window);

  ClassificationReveal* reveal() const { return reveal_; }
  // The backdrop's opacity now: it darkens over the first quarter.
  double backdropOpacity() const;
  // Fades the whole layer out over 250 ms (at once with motion reduced).
  void fadeOut();
  bool isFading() const { return fading_; }
  double layerOpacity() const { return fade_.value(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void onTick();
  void applyFade();

  QorMomentController* clock_;
  std::function<void()> onSkip_;
  QScrollArea* scroll_;
  QWidget* content_;
  ClassificationReveal* reveal_;
  AnimatedValue<double> fade_;
  bool fading_ = false;
};

}  // namespace qor
