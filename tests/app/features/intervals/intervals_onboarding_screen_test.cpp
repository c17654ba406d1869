/*
 * Checks the onboarding screen on its own in a test window, without going through the router. The
 * fixture loads the demo league and turns reduced motion on, and the test signs in before it
 * places the screen. One screen is then looked at in a narrow and a wide window, with a picture
 * grabbed at both sizes.
 */
#include "app/features/intervals/screens/intervals_onboarding_screen.h"
#include "app/features/intervals/views/intervals_connect_card.h"
#include "app/features/onboarding/views/onboarding_step_indicator.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class IntervalsOnboardingScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    setPlatformReduceMotionForTesting(true);
    loadDemoLeague();
  }
  // The window closes before the league is left, while the data behind its widgets is still
  // loaded. Passing nullopt ends the motion override, which would otherwise outlast this test.
  void TearDown() override {
    settle();
    closeWindow();
    setPlatformReduceMotionForTesting(std::nullopt);
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
};

TEST_F(IntervalsOnboardingScreenTest, TheFifthStepOffersTheCardOverThePhotoOfTheWindowClass) {
  signInAs("newcomer@demo.qorvane.test");
  openWindow({500, 900});
  auto* screen = place(new IntervalsOnboardingScreen);
  auto* card = shown<IntervalsConnectCard>(QStringLiteral("onboarding-intervals-card"));
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(waitFor([&] { return card->phase() == IntervalsConnectCard::Phase::notConnected; }));
  settle();
  EXPECT_EQ(screen->photoAsset(), QString::fromLatin1(IntervalsOnboardingScreen::kMobilePhoto));
  // The indicator counts from zero, so the fifth step is 4.
  EXPECT_EQ(shown<OnboardingStepIndicator>(QStringLiteral("onboarding-step-indicator"))->current(), 4);
  EXPECT_TRUE(textOf(QStringLiteral("onboarding-intervals-why")).startsWith(QStringLiteral("Your fitness, form and power profile")));
  EXPECT_NE(shown(QStringLiteral("iv-skip-btn")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("iv-title")), nullptr);
  grabAsShown(QStringLiteral("intervals_onboarding_500"));
  // The same screen is resized, not rebuilt, so the photo has to follow the window's width while
  // it is shown.
  window->resize(1280, 900);
  settle();
  EXPECT_EQ(screen->photoAsset(), QString::fromLatin1(IntervalsOnboardingScreen::kDesktopPhoto));
  grabAsShown(QStringLiteral("intervals_onboarding_1280"));
}

}  // namespace
}  // namespace qor::test
