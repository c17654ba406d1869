#pragma once

#include "app/core/widgets/motion/qor_entrance_host.h"
#include "lib/ui/motion/animation.h"

#include <QVariant>

namespace qor {

// Pops its child when the value it shows changes: over 400 ms the child
// grows to 1.15 in the first 40 % and settles back in the rest (standard
// easing each way). An equal value does not pop; with `popOnMount` it also
// pops once when first shown. Never with motion reduced. Made by QorMicro::pop.
class QorPop : public QorEntranceHost {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kDuration{400};

  QorPop(QWidget* child, QVariant value, bool popOnMount = false, QWidget* parent = nullptr);

  void setValue(const QVariant& value);
  bool isPopping() const { return controller_.isRunning(); }
  // The child's scale at linear progress v of a pop.
  static double scaleAt(double v);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void pop();

  QVariant value_;
  bool popOnMount_;
  bool mounted_ = false;
  Animation controller_;
};

}  // namespace qor
