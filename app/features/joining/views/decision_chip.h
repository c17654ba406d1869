#pragma once

#include <QWidget>

#include <optional>

namespace qor {

class QorMomentClockWatch;

// The chip over an accepted decision. Outside a moment it reads "ACCEPTED";
// inside a playing moment it follows the moment's clock on every tick:
// "PENDING" below 0.25, then "ACCEPTED" landing from 1.12 times its size to
// its size by 0.45. View keys "decision-chip-accepted" and
// "decision-chip-pending".
class DecisionChip : public QWidget {
  Q_OBJECT
 public:
  explicit DecisionChip(QWidget* parent = nullptr);

  // The clock value of the moment around the chip, or none outside a moment.
  std::optional<double> clock() const;
  bool pending() const;
  // The scale the "ACCEPTED" chip is drawn at now.
  double scale() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void onClock();

  QorMomentClockWatch* watch_ = nullptr;
  bool shownPending_ = false;
};

}  // namespace qor
