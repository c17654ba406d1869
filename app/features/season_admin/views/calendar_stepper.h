#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace qor {

class QorTextLine;

// A whole number with a minus and a plus button, as the season builder's
// forms show it: the label, "−", the value and its unit, "+". It keeps no
// value of its own: `onChanged` is given value ∓ step and the owner sets
// the new value. Minus is enabled while value − step is at least `min`,
// plus while value + step is at most `max`; both are off without
// `onChanged` (or while the owner disables the stepper). View keys: the
// label followed by "-minus", "-value" and "-plus".
class CalendarStepper : public QWidget {
  Q_OBJECT
 public:
  CalendarStepper(QString label, int value, int min, int max, int step, QString suffix,
                  std::function<void(int)> onChanged, QWidget* parent = nullptr);

  void setRange(int value, int min, int max);
  int value() const { return value_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void refresh();

  QString label_;
  int value_;
  int min_;
  int max_;
  int step_;
  QString suffix_;
  std::function<void(int)> onChanged_;
  QAbstractButton* minus_ = nullptr;
  QAbstractButton* plus_ = nullptr;
  QorTextLine* valueText_ = nullptr;
};

}  // namespace qor
