#pragma once

#include "app/core/widgets/motion/living_painter.h"
#include "lib/base/notifier.h"
#include "lib/ui/motion/frame_ticker.h"

#include <QWidget>

#include <optional>

namespace qor {

// The living background: a slowly moving procedural scene (LivingPainter)
// tinted with an accent, filling its box and taking no input. Its clock
// runs only while the app is resumed and motion is not reduced; a still
// scene keeps its last frame, and a clock that starts again continues from
// where it stood. It repaints at most about 30 times a second.
class QorLivingBackground : public QWidget, private FrameClient {
  Q_OBJECT
 public:
  explicit QorLivingBackground(std::optional<QColor> accent = std::nullopt, QWidget* parent = nullptr);
  ~QorLivingBackground() override;

  void setAccent(std::optional<QColor> accent);
  // The scene time in seconds.
  ValueNotifier<double>& sceneTime() { return sceneTime_; }
  bool isRunning() const;
  // The painter for the palette and date at this moment.
  LivingPainter painter() const;

  // Reads the reduce-motion setting again (the view's surroundings changed).
  void refreshMotion();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void onFrame(Micros now) override;
  void sync();

  std::optional<QColor> accent_;
  ValueNotifier<double> sceneTime_{0.0};
  bool ticking_ = false;
  Micros started_{0};
  Micros lastNotified_{0};
  Micros lastElapsed_{0};
  Micros offset_{0};
  bool resumed_ = true;
  bool reduced_ = false;
};

}  // namespace qor
