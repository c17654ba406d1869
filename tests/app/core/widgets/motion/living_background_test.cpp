/*
 * Checks the animated backdrop from its painter up: the season and elevation functions, the
 * painted scene, the clock that drives it, and the accent colour picked for a team. With fixed
 * colours and season the scene depends on time alone, so the same time must give the same image.
 * The widget supplies that time and stops it while the app is hidden or motion is reduced. The
 * lifecycle state is shared by the whole process, so tests force it and the fixture releases it
 * afterwards.
 */
#include "app/core/models/team_identity.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/motion/living_painter.h"
#include "app/core/widgets/motion/qor_living_background.h"
#include "app/core/widgets/qor_app_backdrop.h"
#include "lib/ui/app_lifecycle.h"
#include "tests/app/core/widgets/motion/motion_fixture.h"

#include <QDate>
#include <QImage>
#include <QPainter>

namespace qor {
namespace {

using namespace std::chrono_literals;

TEST(LivingPainterTest, SeasonsFollowTheMonth) {
  // Indexed by month - 1, so December at the end belongs to the same winter as January and
  // February at the front.
  const QorBackdropSeason byMonth[] = {QorBackdropSeason::winter, QorBackdropSeason::winter, QorBackdropSeason::spring,
                                       QorBackdropSeason::spring, QorBackdropSeason::spring, QorBackdropSeason::summer,
                                       QorBackdropSeason::summer, QorBackdropSeason::summer, QorBackdropSeason::autumn,
                                       QorBackdropSeason::autumn, QorBackdropSeason::autumn, QorBackdropSeason::winter};
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(qorBackdropSeasonFromDate(QDate(2026, m, 15)), byMonth[m - 1]) << m;
  EXPECT_EQ(LivingPainter::particleCount(QorBackdropSeason::winter), 60);
  EXPECT_EQ(LivingPainter::particleCount(QorBackdropSeason::summer), 0);
}

TEST(LivingPainterTest, ElevationIsASmoothRepeatingCurveWithinHalfAUnit) {
  EXPECT_NEAR(LivingPainter::elevation(0), -0.5, 1e-12) << "the profile's lowest point";
  EXPECT_NEAR(LivingPainter::elevation(9), 0.5, 1e-12) << "its highest";
  // The curve repeats every 17 units. The negative case matters because the C++ remainder of -1 is
  // -1: a plain remainder would not land on 16.
  EXPECT_NEAR(LivingPainter::elevation(3.25), LivingPainter::elevation(3.25 + 17), 1e-12);
  EXPECT_NEAR(LivingPainter::elevation(-1), LivingPainter::elevation(16), 1e-12);
  // Covers two full periods in steps of 0.1, since a smooth curve can swing past its highest and
  // lowest points between them. The tiny slack is for floating point rounding.
  for (double x = 0; x < 34; x += 0.1) {
    EXPECT_GE(LivingPainter::elevation(x), -0.5 - 1e-12);
    EXPECT_LE(LivingPainter::elevation(x), 0.5 + 1e-12);
  }
}

TEST(LivingPainterTest, PaintsNothingInAnEmptyBoxAndMovesWithTime) {
  LivingPainter painter{QColor(0x3D8BFF), QColor(0x0B0E11), true, QorBackdropSeason::winter};
  QImage empty(10, 10, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so without this the check for an untouched pixel would
  // mean nothing.
  empty.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the image is read.
    QPainter p(&empty);
    painter.paint(p, QSizeF(0, 10), 3.0);
  }
  EXPECT_EQ(empty.pixel(5, 5), qRgba(0, 0, 0, 0));
  auto at = [&](double t) {
    QImage image(160, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    painter.paint(p, QSizeF(image.size()), t);
    return image;
  };
  EXPECT_EQ(at(0), at(0)) << "the same time paints the same scene";
  EXPECT_NE(at(0), at(2.5));
}

class LivingBackgroundTest : public test::MotionTest {
 protected:
  void TearDown() override {
    // Drops the forced state, which would otherwise carry over into later tests in the same
    // process.
    AppLifecycle::instance().setStateForTesting(std::nullopt);
    MotionTest::TearDown();
  }
};

TEST_F(LivingBackgroundTest, TheClockRunsThrottledAndResumesWithoutAJump) {
  // Fixes the state, so that whether the scene runs does not depend on the window system the test
  // happens to run under.
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  QorLivingBackground background;
  background.resize(320, 200);
  int notes = 0;
  QObject::connect(&background.sceneTime(), &Notifier::changed, &background, [&] { ++notes; });
  background.show();
  EXPECT_TRUE(background.isRunning());
  step(1000ms);
  // 1000 / 33 is about 30, hence the upper bound. A notification can only fall on a frame: with
  // frames 16 ms apart the third one, at 48 ms, is the first past 33 ms, which gives about 20 a
  // second.
  EXPECT_LE(notes, 31) << "at most about 30 notifications a second";
  EXPECT_GE(notes, 20) << "a frame that passes 33 ms of ticker time";
  const double before = background.sceneTime().value();
  // The scene time moves only with a notification, so it may trail the clock by part of an
  // interval.
  EXPECT_NEAR(before, 1.0, 0.05);

  AppLifecycle::instance().setStateForTesting(AppLifecycleState::hidden);
  EXPECT_FALSE(background.isRunning());
  // If hidden time counted, the scene would be more than 5 s further on after the resume. Staying
  // within 0.2 s of the old value shows that it was left out.
  step(5000ms);
  EXPECT_EQ(background.sceneTime().value(), before) << "still in the background";
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  step(100ms);
  EXPECT_GT(background.sceneTime().value(), before);
  EXPECT_LT(background.sceneTime().value(), before + 0.2) << "continues where it stopped";
}

TEST_F(LivingBackgroundTest, WithMotionReducedTheSceneStandsAtTimeZero) {
  // Set before the widget is shown, so the scene never starts and stays on its first picture.
  reduceMotion();
  QorLivingBackground background;
  background.resize(320, 200);
  background.show();
  step(2000ms);
  EXPECT_FALSE(background.isRunning());
  EXPECT_EQ(background.sceneTime().value(), 0);
}

TEST_F(LivingBackgroundTest, TheBackdropTakesTheTeamColourUnlessNearBlackOrWhite) {
  TeamIdentity team;
  team.primaryHex = QStringLiteral("#C8102E");
  team.accentHex = QStringLiteral("#FFD100");
  // QColor ignores the top byte of a plain RGB number, so this compares against an opaque colour.
  EXPECT_EQ(QorAppBackdrop::accentFor(team), QColor(0xC8102E));
  team.primaryHex = QStringLiteral("#050505");
  EXPECT_EQ(QorAppBackdrop::accentFor(team), QColor(0xFFD100)) << "near black";
  team.primaryHex = QStringLiteral("#FAFAFA");
  EXPECT_EQ(QorAppBackdrop::accentFor(team), QColor(0xFFD100)) << "near white";
  // The last step of the fallback: the primary colour first, then the team's accent, then the
  // palette's own primary when there is no accent. The near-white primary set above is still in
  // place.
  team.accentHex.reset();
  EXPECT_EQ(QorAppBackdrop::accentFor(team), QorColors::primary()) << "no accent: the palette's";
  EXPECT_NEAR(QorAppBackdrop::relativeLuminance(Qt::white), 1.0, 1e-9);
  EXPECT_NEAR(QorAppBackdrop::relativeLuminance(Qt::black), 0.0, 1e-9);
  EXPECT_FALSE(QorAppBackdrop::teamAccent().has_value()) << "no team context";
}

TEST_F(LivingBackgroundTest, BackdropInBothPalettes) {
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    QorAppBackdrop backdrop;
    backdrop.resize(800, 500);
    backdrop.show();
    step(500ms);
    // The palette is part of the name, so the second picture does not overwrite the first.
    test::grabToPng(&backdrop, QStringLiteral("app-backdrop-%1").arg(palette->isDark() ? "dark" : "light"));
  }
}

}  // namespace
}  // namespace qor
