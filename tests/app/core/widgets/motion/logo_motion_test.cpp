/*
 * Checks a logo animation that plays once, turns into a static logo and then reports that it is
 * done. The report is what a caller waits for, so it is counted after a normal end, a key press, a
 * missing image and a player told not to animate. The tests take one more 16 ms step before they
 * count it. The last test covers the flag and the motion setting that decide whether the logo may
 * move.
 */
#include "app/core/widgets/motion/logo_motion.h"
#include "app/core/config/app_flags.h"
#include "tests/app/core/widgets/motion/motion_fixture.h"

#include <QTest>

namespace qor {
namespace {

using namespace std::chrono_literals;

class LogoMotionTest : public test::MotionTest {};

TEST_F(LogoMotionTest, PlaysItsFramesAtThirtyAFrameThenStandsStill) {
  int done = 0;
  QWidget window;
  window.resize(400, 400);
  auto* player = new LogoMotionPlayer(
      QString::fromLatin1(LogoMotionPlayer::kRouteAsset), 80, true, [&] { ++done; }, &window);
  player->move(160, 160);
  window.show();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->objectName(), QStringLiteral("logo-motion-playing"));
  EXPECT_EQ(player->frameCount(), 72);
  ASSERT_NE(player->stage(), nullptr);
  // The stage is 3 x 80 = 240 px and exists only during play; it is null again once the logo
  // stands still.
  EXPECT_EQ(player->stage()->size(), QSize(240, 240)) << "three times the logo, overflowing its box";
  step(1200ms);
  // At 30 frames a second, 1.2 s is frame 36, give or take one at a frame boundary. The next step
  // brings the clock to 2.5 s, past the 2.4 s end.
  EXPECT_NEAR(player->frameIndex(), 36, 1);
  test::grabToPng(&window, QStringLiteral("logo-motion-playing"));
  step(1300ms);
  EXPECT_FALSE(player->isPlaying()) << "72 frames take 2.4 s";
  EXPECT_EQ(player->objectName(), QStringLiteral("logo-motion-static"));
  EXPECT_EQ(player->stage(), nullptr);
  step(16ms);
  EXPECT_EQ(done, 1);
  step(5s);
  EXPECT_EQ(done, 1) << "once";
  test::grabToPng(&window, QStringLiteral("logo-motion-static"));
}

TEST_F(LogoMotionTest, AKeyPressSkipsToTheEndAndStillReachesTheApp) {
  int done = 0;
  QWidget window;
  auto* player = new LogoMotionPlayer(
      QString::fromLatin1(LogoMotionPlayer::kIntroAsset), 64, true, [&] { ++done; }, &window);
  window.show();
  window.activateWindow();
  step(300ms);
  ASSERT_TRUE(player->isPlaying());
  // The key goes to the window, not to the player, so the player has to notice keys that are not
  // sent to it.
  QTest::keyClick(&window, Qt::Key_A);
  EXPECT_FALSE(player->isPlaying());
  step(16ms);
  EXPECT_EQ(done, 1);
}

TEST_F(LogoMotionTest, AMissingLogoOrNoAnimationShowsTheStaticLogoAndIsDone) {
  int missingDone = 0, stillDone = 0;
  // One has no image to play, the other has one but is told not to animate. Both must still
  // report, or whoever waits for the logo would wait forever.
  LogoMotionPlayer missing(QStringLiteral("assets/images/none.webp"), 48, true, [&] { ++missingDone; });
  LogoMotionPlayer still(QString::fromLatin1(LogoMotionPlayer::kRouteAsset), 48, false, [&] { ++stillDone; });
  missing.show();
  still.show();
  EXPECT_FALSE(missing.isPlaying());
  EXPECT_FALSE(still.isPlaying());
  EXPECT_EQ(still.objectName(), QStringLiteral("logo-motion-static"));
  step(16ms);
  EXPECT_EQ(missingDone, 1);
  EXPECT_EQ(stillDone, 1);
  EXPECT_FALSE(LogoMotionPlayer::staticLogo(48).isNull()) << "the vector logo is shipped";
}

TEST_F(LogoMotionTest, TheLogoMovesOnlyWithTheFlagOnAndMotionAllowed) {
  auto& overrides = AppFlags::debugOverrides();
  // The overrides are one shared object reached by reference, so a copy is kept and put back at
  // the end. The checks in between are EXPECT, which carry on after a failure; an ASSERT would
  // return before the restore.
  const auto saved = overrides;
  QWidget view;
  overrides[AppFlag::logoIntro] = false;
  EXPECT_FALSE(LogoMotion::allowed(&view));
  overrides[AppFlag::logoIntro] = true;
  EXPECT_TRUE(LogoMotion::allowed(&view));
  reduceMotion();
  EXPECT_FALSE(LogoMotion::allowed(&view));
  // enabled() answers for the flag alone, while allowed() also takes the motion setting into
  // account.
  EXPECT_TRUE(LogoMotion::enabled());
  overrides = saved;
}

}  // namespace
}  // namespace qor
