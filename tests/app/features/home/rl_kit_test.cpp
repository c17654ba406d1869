/*
 * Checks small pieces of the home's drawing kit without a window or backend: the colour of a table
 * position, the row of recent places and the yes/no answer button. The zone tests call plain
 * functions with numbers. The widget tests build the widget directly and read its state back.
 */
#include "app/core/theme/qor_colors.h"
#include "app/features/home/views/rl_form_squares.h"
#include "app/features/home/views/rl_zone_color.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

TEST(RlZoneColor, PromotionFirstThenRelegationAndNoZoneBelowOne) {
  const QColor up = QorColors::success();
  const QColor down = QorColors::error();
  const struct {
    qint64 position, relegation, field, promotion;
    std::optional<QColor> expected;
  } cases[] = {
      {1, 0, 10, 3, up},   {3, 0, 10, 3, up},         {4, 0, 10, 3, std::nullopt},
      {9, 2, 10, 0, down}, {10, 2, 10, 0, down},      {8, 2, 10, 0, std::nullopt},
      {1, 2, 0, 0, std::nullopt},                     // no field: nobody goes down
      {3, 2, 4, 3, up},                               // overlapping zones: promoted
      {0, 2, 10, 3, std::nullopt}, {-1, 2, 1, 0, std::nullopt},  // no position, no zone
  };
  for (const auto& c : cases)
    EXPECT_EQ(rlZoneColor(c.position, c.relegation, c.field, c.promotion), c.expected)
        << c.position << " " << c.relegation << " " << c.field << " " << c.promotion;
}

TEST(RlZoneColor, TheFieldIsTheRulesTeamsElseTheRows) {
  EXPECT_EQ(rlZoneField(12, 8), 12);
  // Zero or a negative team count means the rules give none, so the number of rows is used.
  EXPECT_EQ(rlZoneField(0, 8), 8);
  EXPECT_EQ(rlZoneField(-3, 8), 8);
}

TEST(RlFormSquares, KeepsTheLastPlacesAndReadsThemOut) {
  const RlFormSquares few({4, 1, 12}, 5, 24);
  EXPECT_EQ(few.kept(), (QList<int>{4, 1, 12}));
  EXPECT_EQ(few.accessibleName(), QStringLiteral("stage places 4, 1, 12"));
  // The width is for five squares and four gaps, 132 pixels, although only three places are known,
  // so it does not change as results come in.
  EXPECT_EQ(few.sizeHint(), QSize(5 * 24 + 4 * 3, 24));
  const RlFormSquares many({1, 2, 3, 4, 5, 6, 7}, 3, 20);
  EXPECT_EQ(many.kept(), (QList<int>{5, 6, 7}));
  EXPECT_EQ(RlFormSquares({}, 3, 20).accessibleName(), QStringLiteral("no stages raced"));
}

}  // namespace
}  // namespace qor

#include "app/features/home/views/rl_page_title.h"

#include <QPushButton>

namespace qor {
namespace {

TEST(RlAnswerButton, SelectedAndDisabledKeepsItsFilledLookAndAClickKeepsTheAnswer) {
  int pressed = 0;
  RlAnswerButton chosen(QStringLiteral("I can"), 0xe5ca, QorColors::success(), true, false, [&] { ++pressed; });
  chosen.button()->click();
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(chosen.button()->isChecked());
  RlAnswerButton other(QStringLiteral("I can't"), 0xe5cd, QorColors::error(), false, false, [&] { ++pressed; });
  // A checkable Qt button toggles itself when clicked, so the widget has to put the unchecked
  // state back.
  other.button()->click();
  EXPECT_FALSE(other.button()->isChecked());  // the answer decides, not the click
  // An empty callback is what disables the button.
  RlAnswerButton locked(QStringLiteral("I can"), 0xe5ca, QorColors::success(), true, false, {});
  EXPECT_FALSE(locked.button()->isEnabled());
  EXPECT_TRUE(locked.button()->isChecked());
}

}  // namespace
}  // namespace qor
