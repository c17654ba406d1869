#pragma once

#include <QWidget>

#include <optional>

namespace qor {

// The chip over an accepted decision. Outside a moment it reads "ACCEPTED";
// while a moment plays it follows the moment's clock: "PENDING" below 0.25,
// then "ACCEPTED" landing from 1.12 times its size to its size by 0.45.
// View keys "decision-chip-accepted" and "decision-chip-pending".
class DecisionChip : public QWidget {
  Q_OBJECT
 public:
  explicit DecisionChip(QWidget* parent = nullptr);

  // The moment's clock value, or none outside a moment.
  void setClock(std::optional<double> t);
  bool pending() const { return clock_ && *clock_ < 0.25; }
  // The scale the "ACCEPTED" chip is drawn at now.
  double scale() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<double> clock_;
};

}  // namespace qor
