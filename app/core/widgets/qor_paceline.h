#pragma once

#include "lib/base/clock.h"
#include "lib/ui/motion/animation.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace qor {

class QorTextLine;

// The app's loading animation: four riders taking turns at the front. It
// appears only after 600 ms, so quick loads never flash it, rides ten
// 1.2 s cycles and then stands in line. With motion reduced it appears
// after the same wait standing still, with the label and "…" under it.
class QorPaceline : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWaitMs = 600;
  static constexpr int kTotalMs = 12'600;

  QorPaceline(double size, QColor color, QString label = QStringLiteral("Loading"), QWidget* parent = nullptr);

  // The animation's value 0..1 (the wait ends at 600 / 12 600).
  double value() const;
  bool isWaiting() const;
  // The riders' cycles: 0 when motion is reduced, else 0..10.
  double phase() const;
  bool reducedMotion() const { return reduced_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();

  double size_;
  QColor color_;
  QString label_;
  bool started_ = false;
  bool reduced_ = false;
  bool reachedWait_ = false;
  Animation animation_;
  TimerHandle wait_;
  QWidget* waiting_ = nullptr;
  QWidget* drawing_ = nullptr;
  QorTextLine* caption_ = nullptr;
};

}  // namespace qor
