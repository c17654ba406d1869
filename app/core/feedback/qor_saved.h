#pragma once

#include "lib/base/clock.h"
#include "lib/ui/motion/animated_value.h"
#include "lib/ui/motion/animation.h"

#include <QString>
#include <QWidget>

#include <chrono>

class QGraphicsOpacityEffect;

namespace qor {

// Confirms a save in place: over its child (usually a save button) it shows
// the label and a tick for 1.2 s each time the save counter goes up; another
// save while it shows keeps it 1.2 s from that save. A counter that stays or
// goes down shows nothing. The confirmation is announced as the label.
class QorSaved : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kShownFor{1200};

  QorSaved(QWidget* child, int counter = 0, QString label = QStringLiteral("Saved"), QWidget* parent = nullptr);

  // The counter after a save (or any rebuild); only a higher value shows.
  void setCounter(int counter);
  bool isShowing() const { return showing_; }
  double childOpacity() const { return childOpacity_.value(); }
  QWidget* child() const { return child_; }

 private:
  void setShowing(bool showing);

  QWidget* child_;
  QWidget* confirmation_;
  QGraphicsOpacityEffect* childFade_;
  QGraphicsOpacityEffect* confirmationFade_;
  // The child fades out and back over 150 ms; the confirmation fades in.
  AnimatedValue<double> childOpacity_;
  AnimatedValue<double> confirmationOpacity_;
  int counter_;
  QString label_;
  bool showing_ = false;
  TimerHandle timer_;
};

}  // namespace qor
