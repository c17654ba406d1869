#include "app/core/widgets/snack_bar.h"

#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QLabel>

namespace qor {
namespace {

class SnackBarTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    clock.install();
    page.resize(480, 320);
    page.show();
  }
  VirtualClock clock;
  QWidget page;
};

TEST_F(SnackBarTest, PaintsItsBandAndTextInTheActivePalette) {
  showSnackBar(&page, QStringLiteral("Anna is blocked."));
  auto* bar = test::find<QLabel>(&page, "snack-bar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->text(), "Anna is blocked.");
  EXPECT_FALSE(bar->testAttribute(Qt::WA_SetPalette)) << "no palette of its own";
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*p);
    const QImage shot = bar->grab().toImage();
    EXPECT_EQ(shot.pixelColor(3, 3), p->surfaceLight());
    // Some pixel of the text is the palette's primary text colour.
    bool textSeen = false;
    for (int y = 0; y < shot.height() && !textSeen; ++y)
      for (int x = 0; x < shot.width() && !textSeen; ++x) textSeen = shot.pixelColor(x, y) == p->textPrimary();
    EXPECT_TRUE(textSeen) << (p->isDark() ? "dark" : "light");
    test::grabToPng(&page, p->isDark() ? "snack_bar_dark" : "snack_bar_light");
  }
}

TEST_F(SnackBarTest, GoesAfterFourSecondsAndANewOneReplacesTheOld) {
  showSnackBar(&page, QStringLiteral("One"));
  showSnackBar(&page, QStringLiteral("Two"));
  test::pumpEvents();
  const auto bars = page.findChildren<QLabel*>(QStringLiteral("snack-bar"));
  ASSERT_EQ(bars.size(), 1);
  EXPECT_EQ(bars.first()->text(), "Two");
  clock.advance(std::chrono::seconds(4));
  test::pumpEvents();
  EXPECT_FALSE(test::find<QLabel>(&page, "snack-bar"));
}

TEST_F(SnackBarTest, AFailureStandsOnTheErrorColourForEightSeconds) {
  showErrorSnackBar(&page, QStringLiteral("Only a league admin can do this."));
  test::pumpEvents();
  auto* bar = test::find<QLabel>(&page, "snack-bar");
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->text(), "Only a league admin can do this.");
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*p);
    EXPECT_EQ(bar->grab().toImage().pixelColor(3, 3), p->error()) << (p->isDark() ? "dark" : "light");
  }
  clock.advance(std::chrono::seconds(5));
  test::pumpEvents();
  EXPECT_TRUE(test::find<QLabel>(&page, "snack-bar")) << "longer than a plain message";
  clock.advance(std::chrono::seconds(3));
  test::pumpEvents();
  EXPECT_FALSE(test::find<QLabel>(&page, "snack-bar"));
}

}  // namespace
}  // namespace qor
