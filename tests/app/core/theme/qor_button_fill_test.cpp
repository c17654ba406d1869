/*
 * Checks the custom fill of a button, both as a value kept on the widget and as a change to a
 * button style that picks a readable label colour.
 */
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_styles.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(QorButtonFill, AButtonKeepsItsFillUntilItGoesBackToTheAccent) {
  QPushButton button;
  EXPECT_FALSE(qorButtonFill(&button));
  qorSetButtonFill(&button, QColor("#d32f2f"));
  EXPECT_EQ(qorButtonFill(&button), QColor("#d32f2f"));
  qorSetButtonFill(&button, std::nullopt);
  EXPECT_FALSE(qorButtonFill(&button));
}

// The label takes whichever of black and white has the higher contrast on the fill.
TEST(QorButtonFill, TheLabelReadsOnTheFill) {
  const QorButtonStyle filled = QorStyles::button(QorButtonKind::filled);
  // On the yellow #ffeb3b black reaches a contrast of about 17 and white only about 1.2, so black
  // is expected.
  const std::pair<const char*, QColor> cases[] = {
      {"#b71c1c", Qt::white}, {"#212121", Qt::white}, {"#ffcdd2", Qt::black}, {"#ffeb3b", Qt::black}};
  for (const auto& [fill, label] : cases) {
    const QorButtonStyle s = filled.withFill(QColor(fill));
    EXPECT_EQ(s.background, QColor(fill)) << fill;
    EXPECT_EQ(s.foreground, label) << fill;
    EXPECT_EQ(s.labelColor(QStyle::State_Enabled), label) << fill;
    // A custom fill leaves the disabled look alone.
    EXPECT_EQ(s.disabledBackground, filled.disabledBackground) << fill;
  }
}

}  // namespace
}  // namespace qor
