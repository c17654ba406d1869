/*
 * Checks a loading indicator that first waits and then shows riders in motion, or a still picture
 * with a label when motion is reduced. Virtual time places the checks just around the changes. The
 * painter is also tested alone, by the positions it computes and by the pixels it leaves in an
 * image.
 */
#include "app/core/widgets/paceline_painter.h"
#include "app/core/widgets/qor_paceline.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_text_line.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QImage>
#include <QPainter>

namespace qor {
namespace {

using namespace std::chrono_literals;

class PacelineTest : public test::ThemeStateTest {
 protected:
  void SetUp() override {
    test::ThemeStateTest::SetUp();
    clock.install();
  }
  void TearDown() override {
    setPlatformReduceMotionForTesting(std::nullopt);
    test::ThemeStateTest::TearDown();
  }
  // Asks whether the widget would be seen if root were on screen, so a hidden ancestor below root
  // counts. A name that is not found counts as not shown.
  static bool shown(QWidget* root, const char* name) {
    QWidget* w = test::find(root, QString::fromLatin1(name));
    return w && w->isVisibleTo(root);
  }
  VirtualClock clock;
};

TEST_F(PacelineTest, WaitsThenRidesTenCyclesAndStandsInLine) {
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  QorPaceline paceline(36, Qt::yellow);
  paceline.show();
  // The wait ends at 600 ms: 500 falls before it, and the next step, to 700, after it.
  clock.advance(500ms);
  EXPECT_TRUE(shown(&paceline, "paceline-waiting")) << "a quick load shows nothing";
  EXPECT_FALSE(shown(&paceline, "paceline"));
  clock.advance(200ms);
  EXPECT_TRUE(shown(&paceline, "paceline"));
  EXPECT_GT(paceline.phase(), 0.0);
  EXPECT_FALSE(shown(&paceline, "paceline-label"));
  // Long enough for the ride to end. The phase counts cycles and stops at exactly 10, where it
  // would go on growing without the limit.
  clock.advance(13s);
  EXPECT_DOUBLE_EQ(paceline.phase(), 10.0);
  EXPECT_EQ(paceline.accessibleName(), QStringLiteral("Loading"));
}

TEST_F(PacelineTest, ReducedMotionStandsStillWithItsLabel) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  QorPaceline paceline(36, Qt::yellow, QStringLiteral("Fetching"));
  paceline.show();
  clock.advance(599ms);
  EXPECT_TRUE(shown(&paceline, "paceline-waiting"));
  clock.advance(2ms);
  EXPECT_TRUE(shown(&paceline, "paceline"));
  EXPECT_DOUBLE_EQ(paceline.phase(), 0.0);
  ASSERT_TRUE(shown(&paceline, "paceline-label"));
  EXPECT_EQ(test::find<QorTextLine>(&paceline, QStringLiteral("paceline-label"))->text(), QStringLiteral("Fetching…"));
  EXPECT_EQ(paceline.accessibleName(), QStringLiteral("Loading")) << "read as Loading whatever the label";
}

TEST_F(PacelineTest, PlacesOfTheRiders) {
  struct Case {
    int role;
    double f;
    double x;
    double lift;
  };
  // Role 3 is followed through a change of place: it lifts at x 90, is above x 0 at 0.8 and comes
  // down by the end. The others stay on the ground, and role 1 is caught half way, at 45 of 90.
  for (const Case& c : {Case{3, 0.0, 90, 0}, Case{3, 0.25, 90, 1}, Case{3, 0.8, 0, 1}, Case{3, 0.999, 0, 0},
                        Case{0, 0.1, 0, 0}, Case{2, 0.9, 90, 0}, Case{1, 0.525, 45, 0}}) {
    SCOPED_TRACE(testing::Message() << c.role << " " << c.f);
    const QPointF p = PacelinePainter::placeOf(c.role, c.f);
    EXPECT_NEAR(p.x(), c.x, 0.01);
    EXPECT_NEAR(p.y(), c.lift, 0.01);
  }
}

TEST_F(PacelineTest, PaintsRidersAndRoad) {
  QImage image(120, 36, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    PacelinePainter(0, Qt::red, Qt::blue).paint(p, 120, 36);
  }
  // The image is 36 px high, so row 35 is the lowest one.
  EXPECT_EQ(image.pixelColor(60, 35).blue(), 255) << "the road line";
  int red = 0;
  // The two bottom rows, where the road runs, are left out. The count needs only to show that
  // riders were drawn, not their exact shape.
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 120; ++x) red += image.pixelColor(x, y).red() > 128;
  EXPECT_GT(red, 100);
}

TEST_F(PacelineTest, SpinnerFormsAnnounceLoading) {
  QorSpinner paceline(24);
  EXPECT_NE(paceline.findChild<QorPaceline*>(), nullptr);
  QorSpinner dots(24, std::nullopt, true);
  EXPECT_EQ(dots.findChild<QorPaceline*>(), nullptr);
  EXPECT_NE(test::find(&dots, QStringLiteral("loading-dots")), nullptr);
  EXPECT_EQ(dots.accessibleName(), QStringLiteral("Loading"));
}

}  // namespace
}  // namespace qor
