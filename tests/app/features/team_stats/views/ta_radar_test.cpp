// The team radar: its geometry, what a frame paints, the one entrance of a
// run, and how it looks in both palettes.
#include "app/core/theme/qor_colors.h"
#include "app/features/team_stats/views/ta_radar.h"
#include "tests/app/core/widgets/motion/motion_fixture.h"
#include "tests/app/features/view_window_fixture.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qor {
namespace {

using namespace std::chrono_literals;

RiderAttributes ratings(int all) {
  RiderAttributes a;
  a.sprint = a.climbing = a.timeTrial = a.endurance = a.acceleration = a.recovery = a.technicalDescent =
      a.longTtAbility = a.resistance = all;
  return a;
}

RiderAttributes profile(std::initializer_list<int> nine) {
  RiderAttributes a;
  const QList<int> v(nine);
  a.sprint = v[0], a.climbing = v[1], a.timeTrial = v[2], a.endurance = v[3], a.acceleration = v[4];
  a.recovery = v[5], a.technicalDescent = v[6], a.longTtAbility = v[7], a.resistance = v[8];
  return a;
}

double distance(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// A frame painted on a transparent canvas.
QImage paintFrame(QSize canvas, QList<TaRadarSeries> series, double progress = 1) {
  QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  TaRadarPainter::current(std::move(series), progress).paint(p, QSizeF(canvas));
  return image;
}

// Between axes 0 and 1, between the second and third rings: no grid line there.
QPoint insideFill(QSizeF canvas) {
  const double angle = std::numbers::pi / 9 - std::numbers::pi / 2;
  const double d = taRadarRadius(canvas) * 0.6;
  return QPointF(canvas.width() / 2 + d * std::cos(angle), canvas.height() / 2 + d * std::sin(angle)).toPoint();
}

TEST(TaRadarGeometry, AxesRunClockwiseFromStraightUpAndTheShorterSideSizesTheChart) {
  EXPECT_EQ(taRadarAxisLabels(), (QStringList{"SPR", "CLI", "TT", "END", "ACC", "REC", "TEC", "LTT", "RES"}));
  const QSizeF square(220, 220);
  EXPECT_DOUBLE_EQ(taRadarRadius(square), 82);
  const QPointF top = taRadarPoint(square, 0, 82);
  EXPECT_NEAR(top.x(), 110, 1e-9);
  EXPECT_NEAR(top.y(), 28, 1e-9);
  EXPECT_GT(taRadarPoint(square, 1, 82).x(), 110);  // clockwise: the next axis leans right
  EXPECT_LT(taRadarPoint(square, 8, 82).x(), 110);
  // A wide, low canvas centres the chart and sizes it by its height.
  const QSizeF wide(400, 200);
  EXPECT_DOUBLE_EQ(taRadarRadius(wide), 72);
  EXPECT_NEAR(taRadarPoint(wide, 0, 72).x(), 200, 1e-9);
  EXPECT_NEAR(taRadarPoint(wide, 0, 72).y(), 28, 1e-9);
  EXPECT_NEAR(distance(taRadarPoint(wide, 4, 50), QPointF(200, 100)), 50, 1e-9);
}

TEST(TaRadarGeometry, RatingsAreClampedAndShortOrLongListsStillGiveNineCorners) {
  const QSizeF canvas(300, 300);
  const QPointF centre(150, 150);
  const double r = taRadarRadius(canvas);
  const struct {
    const char* what;
    QList<int> ratings;
    double progress;
    QList<double> expected;  // distance of each corner as a share of the radius
  } cases[] = {
      {"clamped", {150, -20, 50, 100, 0, 25, 75, 1000, -1000}, 1, {1, 0, 0.5, 1, 0, 0.25, 0.75, 1, 0}},
      {"half grown", {100, 50, 100, 50, 100, 50, 100, 50, 100}, 0.5, {0.5, 0.25, 0.5, 0.25, 0.5, 0.25, 0.5, 0.25, 0.5}},
      {"fewer ratings sit the rest at the centre", {80, 60}, 1, {0.8, 0.6, 0, 0, 0, 0, 0, 0, 0}},
      {"more ratings than axes", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100}, 1,
       {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}},
      {"none", {}, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const QPolygonF corners = taRadarCorners(canvas, c.ratings, c.progress);
    ASSERT_EQ(corners.size(), 9) << c.what;
    for (int i = 0; i < 9; ++i) {
      EXPECT_NEAR(distance(corners[i], centre), c.expected[i] * r, 1e-9) << c.what << ", axis " << i;
      if (c.expected[i] > 0) {
        EXPECT_NEAR(distance(corners[i], taRadarPoint(canvas, i, c.expected[i] * r)), 0, 1e-9);
      }
    }
  }
}

class TaRadarTest : public test::MotionTest {
 protected:
  void SetUp() override {
    test::MotionTest::SetUp();
    TaRadar::resetEntranceForTesting();
  }
  void TearDown() override {
    host.reset();
    TaRadar::resetEntranceForTesting();
    test::MotionTest::TearDown();
  }
  TaRadar* show(bool animate, QList<TaRadarSeries> series = {{ratings(80), Qt::red}}) {
    host = std::make_unique<QWidget>();
    host->resize(400, 400);
    auto* layout = new QVBoxLayout(host.get());
    auto* radar = new TaRadar(std::move(series), 240, animate, host.get());
    layout->addWidget(radar);
    host->show();
    test::pumpEvents();
    return radar;
  }
  std::unique_ptr<QWidget> host;
};

TEST_F(TaRadarTest, OneProfileFillsAtTwentyTwoPercentAndOverlaidOnesAtFourteen) {
  EXPECT_DOUBLE_EQ(taRadarFillOpacity(1), 0.22);
  EXPECT_DOUBLE_EQ(taRadarFillOpacity(2), 0.14);
  EXPECT_DOUBLE_EQ(taRadarFillOpacity(3), 0.14);
  const QSize canvas(240, 240);
  const QPoint inside = insideFill(QSizeF(canvas));
  const QColor blue(0, 0, 255);
  // The second profile sits at the centre, so the first one's fill is alone at the probe.
  const int single = paintFrame(canvas, {{ratings(100), blue}}).pixelColor(inside).alpha();
  const int overlaid = paintFrame(canvas, {{ratings(100), blue}, {ratings(0), Qt::green}}).pixelColor(inside).alpha();
  EXPECT_NEAR(single, 0.22 * 255, 2);
  EXPECT_NEAR(overlaid, 0.14 * 255, 2);
  // A rating past 100 reaches the outer ring and no further.
  // (Between two axes the outer ring runs at cos 20° of the radius; just
  // inside the radius there is nothing to draw.)
  const QImage over = paintFrame(canvas, {{ratings(250), blue}});
  const double angle = std::numbers::pi / 9 - std::numbers::pi / 2;
  const double r = taRadarRadius(QSizeF(canvas)) - 1;
  const QPoint beyondRing = QPointF(120 + r * std::cos(angle), 120 + r * std::sin(angle)).toPoint();
  EXPECT_EQ(over.pixelColor(beyondRing).alpha(), 0);
  EXPECT_GT(over.pixelColor(inside).blue(), 0);
}

TEST_F(TaRadarTest, NoProfileOrTooSmallACanvasDrawsNothingBroken) {
  // Without profiles: the grid and the labels, no fill.
  const QImage empty = paintFrame(QSize(240, 240), {});
  EXPECT_EQ(empty.pixelColor(insideFill(QSizeF(240, 240))).alpha(), 0);
  EXPECT_GT(empty.pixelColor(taRadarPoint(QSizeF(240, 240), 0, taRadarRadius(QSizeF(240, 240))).toPoint()).alpha(), 0);
  // Too small for the labels' room: nothing at all rather than a knot of lines.
  const QImage tiny = paintFrame(QSize(50, 50), {{ratings(80), Qt::red}});
  for (int y = 0; y < tiny.height(); ++y)
    for (int x = 0; x < tiny.width(); ++x) ASSERT_EQ(tiny.pixelColor(x, y).alpha(), 0) << x << "," << y;
  // A wide, low canvas draws nothing left or right of the centred square.
  const QImage wide = paintFrame(QSize(400, 200), {{ratings(100), Qt::red}});
  for (int y = 0; y < wide.height(); ++y)
    for (int x : {0, 50, 99, 301, 350, 399}) ASSERT_EQ(wide.pixelColor(x, y).alpha(), 0) << x << "," << y;
  // A radar of no size paints without harm.
  TaRadar none({{ratings(80), Qt::red}}, 0, false);
  EXPECT_EQ(none.sizeHint(), QSize(0, 0));
  QImage target(10, 10, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::transparent);
  none.render(&target);
  EXPECT_EQ(target.pixelColor(5, 5).alpha(), 0);
}

TEST_F(TaRadarTest, TheFirstAnimatingRadarOfTheRunGrowsAndNoLaterOneDoes) {
  TaRadar* still = show(false);
  EXPECT_FALSE(still->isAnimating());  // a radar not asked to animate leaves the entrance to others
  EXPECT_DOUBLE_EQ(still->progress(), 1);
  EXPECT_EQ(still->accessibleName(), QStringLiteral("Team radar"));
  EXPECT_EQ(still->size(), QSize(240, 240));

  TaRadar* first = show(true);
  EXPECT_TRUE(first->isAnimating());
  EXPECT_LT(first->progress(), 0.05);
  step(125ms);
  EXPECT_NEAR(first->progress(), CubicBezier::emphasizedDecelerate()(0.5), 0.05);
  EXPECT_GT(first->progress(), 0.5);  // decelerating: past half way at half time
  step(150ms);
  EXPECT_FALSE(first->isAnimating());
  EXPECT_DOUBLE_EQ(first->progress(), 1);

  TaRadar* second = show(true);
  EXPECT_FALSE(second->isAnimating());
  EXPECT_DOUBLE_EQ(second->progress(), 1);
}

TEST_F(TaRadarTest, ReducedMotionAtTheFirstEntranceMeansNoRadarAnimatesThisRun) {
  reduceMotion();
  TaRadar* first = show(true);
  EXPECT_FALSE(first->isAnimating());
  EXPECT_DOUBLE_EQ(first->progress(), 1);
  setPlatformReduceMotionForTesting(std::optional<bool>(false));
  TaRadar* later = show(true);
  EXPECT_FALSE(later->isAnimating());
  EXPECT_DOUBLE_EQ(later->progress(), 1);
}

TEST_F(TaRadarTest, APaletteChangeRedrawsTheGridAndLabelsInTheNewPalette) {
  TaRadar* radar = show(false, {});
  const QImage dark = radar->grab().toImage();
  const QColor darkGrid = QorColors::borderSubtle();
  QorColors::activate(QorPalette::light());
  ASSERT_NE(QorColors::borderSubtle(), darkGrid);
  QEvent change(QEvent::PaletteChange);
  QCoreApplication::sendEvent(radar, &change);
  test::pumpEvents();
  const QImage light = radar->grab().toImage();
  EXPECT_NE(dark, light);
  // A new series list is drawn at once.
  radar->setSeries({{ratings(100), Qt::blue}});
  EXPECT_NE(radar->grab().toImage(), light);
}

class TaRadarRenderTest : public test::ViewWindowTest {};

TEST_F(TaRadarRenderTest, RendersAtThreeWidthsInBothPalettes) {
  const RiderAttributes team = profile({72, 64, 58, 81, 69, 55, 47, 61, 76});
  const RiderAttributes other = profile({51, 83, 74, 66, 40, 70, 62, 79, 58});
  for (const bool light : {false, true}) {
    QorColors::activate(light ? QorPalette::light() : QorPalette::dark());
    for (const int width : {600, 900, 1400}) {
      openWindow({width, 560});
      auto* row = new QWidget;
      auto* layout = new QHBoxLayout(row);
      layout->addStretch();
      // The strengths page's size, the overview's, and two squads laid over each other.
      layout->addWidget(new TaRadar({{team, QorColors::primary()}}, 220, false));
      layout->addWidget(new TaRadar({{team, QorColors::primary()}}, 260, false));
      if (width >= 900)
        layout->addWidget(
            new TaRadar({{team, QorColors::primary()}, {other, QorColors::warning()}}, 240, false));
      layout->addStretch();
      place(row);
      auto* stretched = new TaRadar({{profile({120, -10, 50, 100, 0, 30, 90, 70, 60}), QorColors::success()}}, 200,
                                    false);
      stretched->setFixedSize(std::min(width - 40, 560), 200);  // wider than high: centred, sized by the height
      place(stretched);
      settle();
      for (TaRadar* radar : window->findChildren<TaRadar*>()) {
        EXPECT_LE(radar->mapTo(window.get(), QPoint(radar->width(), 0)).x(), width) << width;
      }
      grabAsShown(QStringLiteral("ta-radar-%1-%2").arg(width).arg(light ? QStringLiteral("light")
                                                                          : QStringLiteral("dark")));
      closeWindow();
    }
  }
}

}  // namespace
}  // namespace qor
