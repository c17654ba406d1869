#pragma once

#include "app/features/race_plan/models/plan_dial.h"
#include "lib/ui/motion/animated_value.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace qor {

class QorTextLine;

// One team dial: its icon, label and state text over five steps. Editable
// (with `onChanged`) it is a row of five 44-high steps (tapping the chosen
// step clears the own value) and the dial's hint; read-only it is a bar of
// five segments. `planValue` is the step that applies without an own value
// (drawn fainter, "(plan)"). The fill moves to a new step on the frame ticker.
// Keys: prefix-dial, prefix-dial-label, prefix-dial-1..5.
class PlanDialControl : public QWidget {
  Q_OBJECT
 public:
  using OnChanged = std::function<void(std::optional<int>)>;

  struct Options {
    PlanDial dial = PlanDial::aggression;
    std::optional<int> value;
    OnChanged onChanged;  // none: read-only
    QString unsetLabel = QStringLiteral("Not set");
    std::optional<int> planValue;
    QString keyPrefix = QStringLiteral("dial");
  };

  explicit PlanDialControl(Options options, QWidget* parent = nullptr);

  // Shows a new own value (the owner's model changed) without rebuilding.
  void setValue(std::optional<int> value);
  std::optional<int> value() const { return options_.value; }
  bool editable() const { return bool(options_.onChanged); }
  int effectiveStep() const { return options_.value.value_or(options_.planValue.value_or(0)); }
  // The state text: the step's label, "<label> (plan)" or the unset label.
  QString stateText() const;
  // Whether the steps are wide enough to carry their labels.
  bool stepsCarryLabels() const;
  // The fill drawn now, in steps (0..5).
  double shownFill() const { return fill_.value(); }
  void finishMotion() { fill_.jumpTo(effectiveStep()); }

  QSize sizeHint() const override;
  int heightForWidth(int width) const override { Q_UNUSED(width); return sizeHint().height(); }
  bool hasHeightForWidth() const override { return true; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class DialStep;
  void layoutSteps();
  void tap(int step);
  QRect stepsRect() const;

  Options options_;
  QorTextLine* state_ = nullptr;
  QList<QWidget*> steps_;
  AnimatedValue<double> fill_;
};

}  // namespace qor
