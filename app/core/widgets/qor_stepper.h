#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace qor {

class QorStateText;

// A whole number picked one step at a time: the label, a "Fewer" button
// (enabled while the value is above the lowest), the value in bold and a
// "More" button (enabled while it is below the highest). Each press moves
// the value by one and reports it; the owner may also set it. Keys are
// "<prefix>-minus", "<prefix>-value" and "<prefix>-plus".
class QorStepper : public QWidget {
  Q_OBJECT
 public:
  QorStepper(const QString& label, int lowest, int highest, int value, const QString& keyPrefix,
             QWidget* parent = nullptr);

  int value() const { return value_; }
  // Clamped to the range; reports nothing.
  void setValue(int value);
  void setLocked(bool locked);

 Q_SIGNALS:
  void valueChanged(int value);

 private:
  void step(int by);
  void refresh();

  int lowest_;
  int highest_;
  int value_;
  bool locked_ = false;
  QorStateText* label_ = nullptr;
  QLabel* shown_ = nullptr;
  QPushButton* minus_ = nullptr;
  QPushButton* plus_ = nullptr;
};

}  // namespace qor
