#pragma once

#include "app/core/lineups/lineup_records.h"

#include <QPushButton>
#include <QWidget>

#include <functional>

namespace qor {

// An answer as a button (at least 96 x 44): its icon and label; filled with
// the answer's colour when selected, outlined in it otherwise; disabled
// without a tap callback. Read as a checkable button with its state.
class AnswerButton : public QPushButton {
  Q_OBJECT
 public:
  AnswerButton(StageAvailability answer, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
  StageAvailability answer() const { return answer_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  StageAvailability answer_;
};

// The effective answer as a small tinted chip: icon and label in the
// answer's legible colour.
class AvailabilityChip : public QWidget {
  Q_OBJECT
 public:
  explicit AvailabilityChip(StageAvailability answer, QWidget* parent = nullptr);
  StageAvailability answer() const { return answer_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  StageAvailability answer_;
};

}  // namespace qor
