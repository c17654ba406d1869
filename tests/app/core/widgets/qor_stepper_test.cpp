// The kit's number stepper: presses move the value by one inside its range,
// its buttons turn off at the ends and while locked, the owner's value is set
// quietly.
#include "app/core/widgets/qor_stepper.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qor {
namespace {

// The steppers in these tests get "days" as their last argument, and their parts are found by
// names that begin with it. A name that matches no child gives null.
QAbstractButton* button(QorStepper& s, const char* which) {
  return s.findChild<QAbstractButton*>(QStringLiteral("days-") + QLatin1String(which));
}
// Reads the label, so that the number on screen is checked apart from value().
QString shown(QorStepper& s) {
  return s.findChild<QLabel*>(QStringLiteral("days-value"))->text();
}

TEST(QorStepperTest, PressesStayInsideTheRangeAndTheEndsTurnTheirButtonOff) {
  QorStepper stepper(QStringLiteral("Days"), 1, 3, 2, QStringLiteral("days"));
  QSignalSpy changed(&stepper, &QorStepper::valueChanged);
  button(stepper, "plus")->click();
  EXPECT_EQ(stepper.value(), 3);
  EXPECT_EQ(shown(stepper), QStringLiteral("3"));
  EXPECT_FALSE(button(stepper, "plus")->isEnabled());
  button(stepper, "plus")->click();  // off: nothing
  EXPECT_EQ(stepper.value(), 3);
  button(stepper, "minus")->click();
  button(stepper, "minus")->click();
  EXPECT_EQ(stepper.value(), 1);
  EXPECT_FALSE(button(stepper, "minus")->isEnabled());
  EXPECT_TRUE(button(stepper, "plus")->isEnabled());
  // From 2 the presses give 3, nothing, 2 and 1: four clicks but three signals, since click() on a
  // disabled button does nothing.
  ASSERT_EQ(changed.size(), 3);
  EXPECT_EQ(changed.last().first().toInt(), 1);

  // 9 is cut to the upper end, 3. The value does change from 1 to 3, yet no signal follows, so an
  // owner that sets it in answer to valueChanged() starts no loop.
  stepper.setValue(9);
  EXPECT_EQ(stepper.value(), 3) << "clamped";
  EXPECT_EQ(changed.size(), 3) << "the owner's value is set quietly";

  stepper.setLocked(true);
  EXPECT_FALSE(button(stepper, "minus")->isEnabled());
  EXPECT_FALSE(button(stepper, "plus")->isEnabled());
  stepper.setLocked(false);
  // Unlocking goes back to the rule of the range: the value is 3, so there is room to go down
  // again.
  EXPECT_TRUE(button(stepper, "minus")->isEnabled());
}

TEST(QorStepperTest, AStartOutsideTheRangeIsClamped) {
  QorStepper stepper(QStringLiteral("Days"), 1, 14, 0, QStringLiteral("days"));
  EXPECT_EQ(stepper.value(), 1);
  EXPECT_FALSE(button(stepper, "minus")->isEnabled());
}

}  // namespace
}  // namespace qor
