#pragma once

#include "app/core/theme/qor_type.h"
#include "app/core/widgets/motion/qor_number_format.h"
#include "lib/ui/motion/animation.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace qor {

class QorDelta;

// A number that counts from the value it shows to each new value over
// 600 ms (standard easing), set with tabular digits so it does not jitter.
// At rest it always shows the exact final text; assistive technology reads
// the final text only. With `showDelta` every change is marked by a fresh
// badge after the number that pops and settles.
struct QorCountUpOptions {
  QorNumberFormat format = qorFormatWhole;
  std::optional<QorTextStyle> style;  // the body style when absent
  std::optional<int> from;            // start of the first count; none starts at the value
  bool showDelta = false;
  QString textKey;  // object name of the number's text
  std::optional<QorNumberFormat> deltaFormat;
};

class QorCountUp : public QWidget {
  Q_OBJECT
 public:
  using Options = QorCountUpOptions;

  explicit QorCountUp(int value, Options options = {}, QWidget* parent = nullptr);

  // A different value counts on from the value shown at this moment.
  void setValue(int value);
  int value() const { return end_; }
  // What the number shows now.
  QString text() const;
  double shownValue() const;
  bool isCounting() const { return controller_.isRunning(); }
  // The badge of the last change; none without one.
  QorDelta* delta() const { return delta_; }
  int changeSerial() const { return serial_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  class NumberText;
  QorTextStyle style() const;
  void run();

  Options options_;
  double begin_;
  int end_;
  std::optional<int> lastChange_;
  int serial_ = 0;
  bool started_ = false;
  Animation controller_;
  NumberText* number_;
  QHBoxLayout* row_;
  QPointer<QorDelta> delta_;
};

}  // namespace qor
