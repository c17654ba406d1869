// The team car's small rules: layout by view shape, light by the hour, the
// plate's fit around its main screen and the sky by the course's terrain.
#include "app/features/ds_live/car/car_fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qor {
namespace {

TEST(TeamCarLayoutTest, WideOrSquareIsDesktopTallIsPhone) {
  EXPECT_EQ(teamCarLayoutFor({800, 800}), TeamCarLayout::desktop);
  EXPECT_EQ(teamCarLayoutFor({1280, 720}), TeamCarLayout::desktop);
  EXPECT_EQ(teamCarLayoutFor({390, 844}), TeamCarLayout::phone);
  EXPECT_EQ(toString(TeamCarLayout::phone), "TeamCarLayout.phone");
  EXPECT_EQ(nameOf(TeamCarLayout::desktop), "desktop");
}

TEST(TeamCarTimeTest, DayUntilFiveDuskUntilNineThenNight) {
  const struct {
    int h, m;
    TeamCarTime want;
  } cases[] = {{16, 59, TeamCarTime::day},  {17, 0, TeamCarTime::dusk},   {20, 59, TeamCarTime::dusk},
               {21, 0, TeamCarTime::night}, {23, 59, TeamCarTime::night}, {0, 0, TeamCarTime::day},
               {3, 0, TeamCarTime::day}};
  for (const auto& c : cases)
    EXPECT_EQ(teamCarTimeFor(QDateTime(QDate(2026, 6, 1), QTime(c.h, c.m))), c.want) << c.h << ":" << c.m;
  EXPECT_EQ(toString(TeamCarTime::dusk), "TeamCarTime.dusk");
}

TEST(CarBoundsTest, SmallestAndLargestCoordinates) {
  EXPECT_EQ(boundsOf({{0.3, 0.6}, {0.7, 0.2}, {0.5, 0.9}, {0.1, 0.4}}), QRectF(QPointF(0.1, 0.2), QPointF(0.7, 0.9)));
  EXPECT_EQ(boundsOf({}), QRectF());
}

void expectFinite(const CarFit& fit) {
  EXPECT_TRUE(std::isfinite(fit.scale) && fit.scale >= 0.01) << fit.scale;
  EXPECT_TRUE(std::isfinite(fit.offset.x()) && std::isfinite(fit.offset.y()))
      << fit.offset.x() << "," << fit.offset.y();
}

// The plates of the shipped cars: the window's edges cut their sides. No
// instrument is left cut: each comes in whole or goes out, the most important
// kept in first, the plate scaled up only as far as that takes; the main
// screen keeps its margins and no gap opens at a side.
TEST(CarFitTest, NoInstrumentIsCutByTheWindow) {
  const QSizeF desktop(960, 540);
  const QRectF desktopMain(QPointF(0.24, 0.325), QPointF(0.76, 0.845));
  const QList<QRectF> desktopInstruments{QRectF(QPointF(0.035, 0.545), QPointF(0.17, 0.625)),  // cluster
                                         QRectF(QPointF(0.855, 0.525), QPointF(0.95, 0.78)),   // phone
                                         QRectF(QPointF(0.395, 0.875), QPointF(0.605, 0.975))};  // radio
  const QSizeF phonePlate(540, 960);
  const QRectF phoneMain(QPointF(0.05, 0.245), QPointF(0.95, 0.815));
  const QList<QRectF> phoneInstruments{QRectF(QPointF(0.06, 0.89), QPointF(0.36, 0.94)),
                                       QRectF(QPointF(0.72, 0.05), QPointF(0.86, 0.16)),
                                       QRectF(QPointF(0.6, 0.89), QPointF(0.94, 0.94))};
  enum Where { in, out };
  const struct {
    QSizeF view;
    bool phoneCar;
    QList<Where> where;  // cluster, phone, radio
    bool scaledUp;
  } cases[] = {
      {{1920, 1180}, false, {in, in, in}, false},   // 15 px of the cluster cut: the plate moves right
      {{1920, 1080}, false, {in, in, in}, false},   // the plate as wide as the window
      {{1400, 1100}, false, {out, in, in}, false},  // the cluster cannot come in: it goes, the phone comes
      {{1400, 900}, false, {in, out, in}, true},    // cluster and phone cannot both: the plate grows until the phone is out
      {{1280, 1000}, false, {out, in, in}, false},
      {{900, 900}, false, {out, out, in}, false},
      {{1600, 900}, false, {in, in, in}, false},
      {{600, 1000}, true, {in, in, in}, false},
      {{600, 900}, true, {in, out, in}, true},     // the phone at the top or the two at the bottom: the phone goes
  };
  for (const auto& c : cases) {
    const QSizeF plate = c.phoneCar ? phonePlate : desktop;
    const QRectF main = c.phoneCar ? phoneMain : desktopMain;
    const QList<QRectF>& instruments = c.phoneCar ? phoneInstruments : desktopInstruments;
    const std::string at = std::to_string(int(c.view.width())) + "x" + std::to_string(int(c.view.height()));
    const CarFit cover = CarFit::compute(c.view, plate, main);
    const CarFit fit = CarFit::fitInstruments(c.view, plate, main, instruments);
    const QRectF whole = QRectF(QPointF(0, 0), c.view).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (qsizetype i = 0; i < instruments.size(); ++i) {
      const QRectF r(fit.map(instruments[i].topLeft(), plate), fit.map(instruments[i].bottomRight(), plate));
      const bool inside = whole.contains(r);
      const bool outside = !QRectF(QPointF(0, 0), c.view).adjusted(-1, -1, 1, 1).intersects(r);
      EXPECT_TRUE(inside || outside) << at << ": instrument " << i << " cut";
      EXPECT_EQ(inside, c.where[i] == in) << at << ": instrument " << i;
    }
    EXPECT_EQ(fit.scale > cover.scale, c.scaledUp) << at;
    EXPECT_LE(fit.scale, cover.scale * 1.25 + 1e-9) << at;
    EXPECT_GE(fit.map(main.topLeft(), plate).x(), 8 - 1e-9) << at;
    EXPECT_LE(fit.map(main.bottomRight(), plate).x(), c.view.width() - 8 + 1e-9) << at;
    EXPECT_GE(fit.map(main.topLeft(), plate).y(), 8 - 1e-9) << at;
    EXPECT_LE(fit.map(main.bottomRight(), plate).y(), c.view.height() - 8 + 1e-9) << at;
    const QRectF covered = fit.plateRect(plate);
    if (covered.width() >= c.view.width()) {
      EXPECT_LE(covered.left(), 1e-9) << at << ": no gap at the left";
      EXPECT_GE(covered.right(), c.view.width() - 1e-9) << at << ": none at the right";
    }
    if (covered.height() >= c.view.height()) {
      EXPECT_LE(covered.top(), 1e-9) << at << ": no gap at the top";
      EXPECT_GE(covered.bottom(), c.view.height() - 1e-9) << at << ": none at the bottom";
    }
  }
}

TEST(CarFitTest, AWindowWithoutRoomForTheMainScreenKeepsTheCoverFit) {
  const QSizeF plate(960, 540);
  const QRectF main(QPointF(0.24, 0.325), QPointF(0.76, 0.845));
  const QList<QRectF> instruments{QRectF(QPointF(0.035, 0.545), QPointF(0.17, 0.625))};
  for (const QSizeF view : {QSizeF(12, 12), QSizeF(40, 2000), QSizeF(2000, 17)}) {
    const CarFit fit = CarFit::fitInstruments(view, plate, main, instruments);
    expectFinite(fit);
    EXPECT_GE(fit.scale, CarFit::compute(view, plate, main).scale) << view.width() << "x" << view.height();
  }
}

TEST(CarFitTest, APhoneViewScalesBelowCoverToKeepTheMainScreenInside) {
  const QSizeF plate(1920, 1080);
  const QRectF main(QPointF(0.3, 0.3), QPointF(0.7, 0.6));
  const CarFit fit = CarFit::compute({390, 844}, plate, main);
  EXPECT_NEAR(fit.scale, 374.0 / 768.0, 1e-9) << "below the cover scale of 844 / 1080";
  EXPECT_NEAR(fit.map(main.topLeft(), plate).x(), 8, 1e-9);
  EXPECT_NEAR(fit.map(main.bottomRight(), plate).x(), 390 - 8, 1e-9);
  EXPECT_NEAR(fit.offset.y(), (844 - 1080 * fit.scale) / 2, 1e-9) << "centred where it is shorter than the view";
  EXPECT_TRUE(fit.mainFits);
  EXPECT_EQ(fit.plateRect(plate), QRectF(fit.offset, QSizeF(1920 * fit.scale, 1080 * fit.scale)));
}

TEST(CarFitTest, AWideViewIsCoveredAndTheMainScreenPushedBackInsideTheMargins) {
  const QSizeF plate(1000, 1000);
  const QRectF main(QPointF(0.05, 0.1), QPointF(0.45, 0.3));
  const CarFit fit = CarFit::compute({1600, 600}, plate, main);
  EXPECT_DOUBLE_EQ(fit.scale, 1.6);
  EXPECT_DOUBLE_EQ(fit.offset.x(), 0);
  // Centred the main screen's top would be 340 px above the view.
  EXPECT_NEAR(fit.map(main.topLeft(), plate).y(), 8, 1e-9);
  EXPECT_DOUBLE_EQ(fit.offset.y(), -152);

  // A main screen at the plate's very edge: the plate may not move in far
  // enough to open a gap at the side.
  const CarFit edge = CarFit::compute({1600, 600}, plate, QRectF(QPointF(0.0, 0.4), QPointF(0.4, 0.6)));
  EXPECT_DOUBLE_EQ(edge.offset.x(), 0);
}

TEST(CarFitTest, AnEmptyMainQuadOrATinyWindowStaysFiniteAndSaysTheMainScreenDoesNotFit) {
  const QSizeF plate(1920, 1080);
  const struct {
    const char* name;
    QSizeF view;
    QSizeF plate;
    QRectF main;
  } cases[] = {
      {"main quad without width", {800, 600}, plate, QRectF(QPointF(0.4, 0.3), QPointF(0.4, 0.6))},
      {"main quad without area", {16, 16}, plate, QRectF(QPointF(0.4, 0.3), QPointF(0.4, 0.3))},
      {"tiny window", {10, 10}, plate, QRectF(QPointF(0.3, 0.3), QPointF(0.7, 0.6))},
      {"window of no size", {0, 0}, plate, QRectF(QPointF(0.3, 0.3), QPointF(0.7, 0.6))},
      {"window as wide as the margins", {16, 400}, plate, QRectF(QPointF(0.3, 0.3), QPointF(0.7, 0.6))},
      {"plate of no size", {800, 600}, QSizeF(0, 0), QRectF(QPointF(0.3, 0.3), QPointF(0.7, 0.6))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CarFit fit = CarFit::compute(c.view, c.plate, c.main);
    expectFinite(fit);
    EXPECT_FALSE(fit.mainFits);
  }
}

LiveCourse course(double lengthM, QList<double> elevations) {
  LiveCourse c;
  c.lengthM = lengthM;
  c.elevations = std::move(elevations);
  return c;
}

QList<double> ramp(int points, double rise) {
  QList<double> e;
  for (int i = 0; i < points; ++i) e << rise * i / (points - 1);
  return e;
}

TEST(CarTerrainTest, ClimbingPerKilometreAndReliefPickTheSky) {
  const struct {
    const char* name;
    LiveCourse course;
    CarTerrain want;
  } cases[] = {
      {"10 km with 250 m of climbing", course(10000, ramp(101, 250)), CarTerrain::mountain},
      {"40 km, 300 m up, 70 m relief", course(40000, {0, 70, 0, 70, 0, 70, 0, 70, 0, 20}), CarTerrain::hilly},
      {"100 km rising 450 m", course(100000, ramp(1001, 450)), CarTerrain::mountain},
      {"100 km rising 60 m", course(100000, ramp(1001, 60)), CarTerrain::hilly},
      {"40 km, 100 m up, 50 m relief", course(40000, {0, 50, 0, 50}), CarTerrain::flat},
      {"no profile", course(10000, {}), CarTerrain::flat},
      {"one point", course(10000, {300}), CarTerrain::flat},
      // Under 100 m the climbing is divided by 0.1 km, not by the length.
      {"50 m with 2 m up", course(50, {0, 2}), CarTerrain::hilly},
      {"no length with 1 m up", course(0, {0, 1}), CarTerrain::hilly},
  };
  for (const auto& c : cases) EXPECT_EQ(terrainFor(c.course), c.want) << c.name;
  EXPECT_EQ(toString(CarTerrain::mountain), "CarTerrain.mountain");
  EXPECT_EQ(nameOf(CarTerrain::hilly), "hilly");
}

}  // namespace
}  // namespace qor
