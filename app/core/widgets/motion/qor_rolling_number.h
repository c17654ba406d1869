#pragma once

#include "app/core/theme/qor_type.h"
#include "lib/ui/motion/animated_value.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace qor {

// An odometer: each digit of the number sits in its own slot and rolls
// through the digits in between to its new place (400 ms, standard easing).
// The number is padded on the left with blank slots to `minSlots`; a blank
// slot takes no width and fades in when a digit arrives. A negative number
// has a "−" before its slots. Assistive technology reads the plain number.
class QorRollingNumber : public QWidget {
  Q_OBJECT
 public:
  explicit QorRollingNumber(int value, std::optional<QorTextStyle> style = std::nullopt, int minSlots = 3,
                            QWidget* parent = nullptr);
  ~QorRollingNumber() override;

  void setValue(int value);
  int value() const { return value_; }

  // The characters of the slots, blanks included ("  7").
  QString slotText() const;
  int slotCount() const { return int(slots_.size()); }
  // Where slot i stands (a digit, fractional while rolling) and its opacity.
  double slotPosition(int i) const;
  double slotOpacity(int i) const;
  qreal slotWidth() const { return slotWidth_; }
  qreal slotHeight() const { return slotHeight_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Slot;
  void layoutSlots(bool animate);
  QFont font() const;
  qreal minusWidth() const;

  int value_;
  QorTextStyle style_;
  int minSlots_;
  qreal slotWidth_ = 0;
  qreal slotHeight_ = 0;
  std::vector<std::unique_ptr<Slot>> slots_;
};

}  // namespace qor
