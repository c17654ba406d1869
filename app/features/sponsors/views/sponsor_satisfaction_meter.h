#pragma once

#include "app/features/sponsors/models/sponsor_contract.h"
#include "app/features/sponsors/models/sponsor_satisfaction.h"
#include "lib/ui/motion/animated_value.h"

#include <QColor>
#include <QWidget>

namespace qor {

// The colour of a satisfaction band: success while the sponsor is content,
// warning while it worries, error when it is failing.
QColor satisfactionColor(SatisfactionBand band);

// "SATISFACTION" with the score at the right over a bar filled to it, which
// fills from empty on the frame ticker (at once while motion is reduced);
// under them the line that says what the score is measured on. A score with
// a note was not measured: a dash and the note, no bar. A departed deal's
// number and bar are muted whatever the band.
class SponsorSatisfactionMeter : public QWidget {
  Q_OBJECT
 public:
  SponsorSatisfactionMeter(const SponsorSatisfaction& satisfaction, SponsorStatus status, QWidget* parent = nullptr);

  // The value drawn now, 0..1.
  double shownFraction() const { return fill_.value(); }
  QColor meterColor() const;
  // Shows the filled bar at once (pictures of the meter).
  void finishMotion();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  SponsorSatisfaction satisfaction_;
  SponsorStatus status_;
  QWidget* bar_ = nullptr;
  AnimatedValue<double> fill_;
  bool started_ = false;
};

}  // namespace qor
