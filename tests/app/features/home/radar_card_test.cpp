/*
 * Checks the radar geometry and texts on fixed numbers, then the painter by its repaint rule and a
 * rendered pixel, and last the whole card in a shown window. loadedCard supplies the common data,
 * which tests copy and alter to reach the missing, loading and failed states. The helper at turns
 * an angle and a distance into a canvas point for the hit tests, the pixel probe and the mouse
 * events alike. Card tests call make first, then drive the card through setInputs, mouse events or
 * animation steps and read the panels back.
 */
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/features/home/models/home_profile_values.h"
#include "app/features/home/models/power_radar_values.h"
#include "app/features/home/models/radar_values.h"
#include "app/features/home/views/contract_panel.h"
#include "app/features/home/views/radar_card.h"
#include "app/features/home/views/radar_painter.h"
#include "app/features/home/views/radar_panel.h"
#include "app/features/home/views/radar_stat_strip.h"
#include "tests/app/core/widgets/motion/motion_fixture.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace qor {
namespace {

using namespace std::chrono_literals;

// A point `degrees` clockwise from straight up, `distance` from the centre.
QPointF at(QSizeF canvas, double degrees, double distance) {
  // Cosine and sine start at the right, so a quarter turn is taken off to start at the top.
  // Because y grows downwards, larger angles run clockwise. On a 300 x 300 canvas, 0 degrees at
  // distance 100 gives (150, 50).
  const double a = degrees * std::numbers::pi / 180 - std::numbers::pi / 2;
  return {canvas.width() / 2 + distance * std::cos(a), canvas.height() / 2 + distance * std::sin(a)};
}

TEST(RadarNearestSpoke, PicksTheSpokeWithin30DegreesByTheAlgorithm) {
  const QSizeF canvas(300, 300);  // R = 124
  // Angles wrap, so 340 and -20 both belong to spoke 0. With five spokes, 41 degrees is 31 short
  // of spoke 1 at 72 and gives -1, while 50 is only 22 short and gives 1. With three spokes, 60
  // lies 60 away from both neighbours and selects none.
  const struct {
    int spokes;
    double degrees;
    double distance;
    int expected;
  } cases[] = {
      {6, 0, 100, 0},    {6, 20, 100, 0},   {6, 340, 100, 0},  {6, -20, 60, 0},
      // 31° past spoke 0 of six is 29° before spoke 1: the nearer spoke wins.
      {6, 31, 100, 1},   {6, 89, 100, 1},   {6, 200, 100, 3},  {6, 300, 40, 5},
      // Of five spokes (72° apart), 31° off the nearest is too far.
      {5, 31, 100, -1},  {5, 41, 100, -1},  {5, 50, 100, 1},   {5, 20, 100, 0},
      {6, 20, 124 + 27, 0}, {6, 20, 124 + 29, -1},  // R + 28 from the centre is the limit
      {3, 100, 100, 1},  {3, 60, 100, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(radarNearestSpoke(at(canvas, c.degrees, c.distance), canvas, c.spokes), c.expected)
        << c.spokes << " spokes, " << c.degrees << "°, " << c.distance << " px";
  }
  // With no spokes there is no spacing to divide the circle by, so the answer must be -1 for any
  // point.
  EXPECT_EQ(radarNearestSpoke(at(canvas, 0, 50), canvas, 0), -1);
}

TEST(RadarTooltip, KeepsTwoPixelsFromTheEdgesAndCentresWhenTooWide) {
  const QSizeF tall(60, 300);  // spoke 1 of six points right and up
  // The box adds 14 px to the text width, so this one is 34 wide and fits the 56 px between the
  // margins. It is pushed left until its right edge is at 58.
  const QRectF small = radarTooltipBox(tall, 1, 6, QSizeF(20, 14));
  EXPECT_DOUBLE_EQ(small.right(), 58);  // 2 px from the right edge
  EXPECT_GE(small.left(), 2);
  const QRectF wide = radarTooltipBox(tall, 1, 6, QSizeF(100, 14));
  EXPECT_DOUBLE_EQ(wide.center().x(), 30);  // wider than 60 - 4: centred
  // The box keeps its full size when it cannot fit: 100 + 14 wide and 14 + 8 high. Centred on 30
  // it runs from -27 to 87.
  EXPECT_DOUBLE_EQ(wide.width(), 114);
  EXPECT_DOUBLE_EQ(wide.height(), 22);
  // Spoke 0 points straight up, so the box stays centred sideways and only the top margin takes
  // effect.
  const QRectF top = radarTooltipBox(QSizeF(300, 300), 0, 6, QSizeF(40, 14));
  EXPECT_DOUBLE_EQ(top.center().x(), 150);
  EXPECT_DOUBLE_EQ(top.top(), 2);  // R + 18 above the centre would leave the canvas
}

TEST(PowerRadarValues, ReadsTheSixKeysClampedAndZeroWhenMissing) {
  // Results come in a fixed axis order whatever the order of the keys. 130 is cut to 100 and -5
  // raised to 0, the string "69" is not read as a number, the absent endurance gives 0, and the
  // unknown key "climb" is ignored.
  const auto values = powerRadarValues(QJsonObject{{"climbing", 130}, {"acceleration", -5}, {"sprint", 71.8},
                                                   {"time_trial", "69"}, {"recovery", 40}, {"climb", 99}});
  EXPECT_EQ(values, (std::array<double, 6>{100, 0, 71.8, 0, 0, 40}));
  EXPECT_EQ(powerRadarValues(std::nullopt), (std::array<double, 6>{}));
  HomeSummary summary;
  // One known key is enough for hasAttributes; endurance lands at index 4, the fifth axis.
  summary.attributes = QJsonObject{{"endurance", 78}};
  const HomeProfileValues profile = HomeProfileValues::from(summary);
  EXPECT_TRUE(profile.hasAttributes);
  EXPECT_EQ(profile.power[4], 78);
}

RadarCardInputs loadedCard() {
  RadarCardInputs in;
  in.loaded = true;
  in.hasPower = true;
  // Power runs from 0 to 100 while the condition values below are fractions of 1. The zero on the
  // second axis is deliberate data for the dash in the texts.
  in.powerValues = {100, 0, 71.8, 69, 78, 40};
  // Three of the five values are present, the fewest that still give a condition chart; a test
  // below removes one more. The texts follow the same order, with a dash in each gap.
  in.conditionValues = {0.82, 0.76, std::nullopt, 0.24, std::nullopt};
  in.conditionTexts = {"82%", "76%", "—", "24%", "—"};
  in.raceScore = 388.6;
  in.marketValue = 9750;
  return in;
}

TEST(RadarPanels, PowerTextsAndConditionAxesFollowWhatIsPresent) {
  const RadarPanelInputs power = powerRadarPanel(loadedCard());
  // Texts drop the fraction, so 71.8 reads 71, but the plotted value keeps it as 0.718. A power of
  // zero is shown as a dash.
  EXPECT_EQ(power.valueTexts, (QStringList{"100", "—", "71", "69", "78", "40"}));
  EXPECT_DOUBLE_EQ(power.values[2], 0.718);
  EXPECT_EQ(radarAccessibleLabel(power),
            QStringLiteral("POWER: Climb 100, Attack —, Sprint 71, Time Trial 69, Endurance 78, Recovery 40"));

  const RadarPanelInputs three = conditionRadarPanel(loadedCard());
  EXPECT_FALSE(three.empty);
  // Axes without a value are left out, so labels and values shrink together and the chart becomes
  // a triangle.
  EXPECT_EQ(three.shortLabels, (QStringList{"FIT", "MOR", "FAT"}));
  EXPECT_EQ(three.values, (QList<double>{0.82, 0.76, 0.24}));

  RadarCardInputs two = loadedCard();
  // With only two values left no area can be drawn. The panel turns empty and goes back to all
  // five axes, each at zero.
  two.conditionValues[3] = std::nullopt;
  const RadarPanelInputs none = conditionRadarPanel(two);
  EXPECT_TRUE(none.empty);
  EXPECT_EQ(none.shortLabels.size(), 5);
  EXPECT_EQ(none.values, (QList<double>{0, 0, 0, 0, 0}));
  EXPECT_EQ(radarAccessibleLabel(none), QStringLiteral("COND: no data"));

  RadarCardInputs loading;
  // While loading the label is blank, which keeps it apart from the "no data" of a loaded but
  // empty panel.
  EXPECT_EQ(radarAccessibleLabel(powerRadarPanel(loading)), QString());
  EXPECT_EQ(radarCardHeader(QStringLiteral("   ")), QStringLiteral("RIDER PROFILE"));
  EXPECT_EQ(radarCardHeader(QStringLiteral(" Mara Lind ")), QStringLiteral("MARA LIND"));
}

TEST(RadarStatStrip, ShowsTheFiveValuesOnceLoaded) {
  QStringList shown;
  // The "?" makes a pill without a value show up in the comparison instead of being read from an
  // empty optional.
  for (const StatPillValue& pill : radarStatPills(loadedCard())) shown << pill.label + "=" + pill.value.value_or("?");
  EXPECT_EQ(shown, (QStringList{"ZRS=388", "FIT=82%", "MOR=76%", "FAT=24%", "VAL=10k LC"}));
  // The home's start values: loaded without any summary.
  RadarCardInputs start;
  start.loaded = true;
  // Loaded without data gives a dash in each pill, whereas inputs that are not loaded give no
  // value at all, as the next line checks.
  for (const StatPillValue& pill : radarStatPills(start)) EXPECT_EQ(pill.value, QStringLiteral("—")) << pill.label.toStdString();
  for (const StatPillValue& pill : radarStatPills(RadarCardInputs{})) EXPECT_FALSE(pill.value) << pill.label.toStdString();
}

TEST(SingleRadarPainter, RepaintsOnNumbersOnly) {
  const RadarPanelInputs panel = powerRadarPanel(loadedCard());
  const SingleRadarPainter base(panel, 0.5, -1, QString());
  // A painter that differs only in its string argument does not ask for a repaint; progress and
  // selection do.
  EXPECT_FALSE(SingleRadarPainter(panel, 0.5, -1, QStringLiteral("Other")).shouldRepaint(base));
  EXPECT_TRUE(SingleRadarPainter(panel, 0.6, -1, QString()).shouldRepaint(base));
  EXPECT_TRUE(SingleRadarPainter(panel, 0.5, 2, QString()).shouldRepaint(base));
  RadarPanelInputs relabelled = panel;
  // Only the text changes and the plotted number stays, so this alone causes no repaint.
  relabelled.valueTexts[0] = QStringLiteral("99");
  EXPECT_FALSE(SingleRadarPainter(relabelled, 0.5, -1, QString()).shouldRepaint(base));
  RadarPanelInputs nan = panel;
  nan.values[0] = std::nan("");
  const SingleRadarPainter odd(nan, 1, -1, QString());
  // Even a painter compared with itself reports a change, because NaN is unequal to NaN.
  EXPECT_TRUE(odd.shouldRepaint(odd));  // a value that is no number always differs
}

// The pixel between two rings and two spokes, inside a full polygon.
QColor insidePolygon(const RadarPanelInputs& panel) {
  QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
  // Black marks untouched pixels, so any other colour at the probe means that something was
  // painted there.
  image.fill(Qt::black);
  QPainter p(&image);
  SingleRadarPainter(panel, 1, -1, QString()).paint(p, QSizeF(300, 300));
  // Painting has to be finished before the image is read.
  p.end();
  // 30 degrees is midway between spokes 0 and 1, and 0.6 of the radius is 74.4 px out. The edge of
  // a full hexagon lies about 107 px out in that direction, so the probe at (187, 86) is well
  // inside.
  return image.pixelColor(at(QSizeF(300, 300), 30, 124 * 0.6).toPoint());
}

TEST(SingleRadarPainter, AnEmptyPanelDrawsNoPolygon) {
  RadarPanelInputs full = powerRadarPanel(loadedCard());
  // The shared data has a zero on spoke 1, which would pull the polygon away from the probe. Ones
  // on all axes make it cover that point.
  full.values = {1, 1, 1, 1, 1, 1};
  EXPECT_NE(insidePolygon(full), QColor(Qt::black));
  // The values stay at one, so only the flag can account for the missing polygon.
  full.empty = true;
  EXPECT_EQ(insidePolygon(full), QColor(Qt::black));
}

class RadarCardTest : public test::MotionTest {
 protected:
  void TearDown() override {
    // The widgets go before the base class tears down the motion setup they were running under.
    host.reset();
    test::MotionTest::TearDown();
  }
  CombinedRadarCard* make(RadarCardInputs inputs, int width = 720) {
    // Replacing the host deletes the previous card and its children, so pointers from an earlier
    // call must not be used again.
    host = std::make_unique<QWidget>();
    host->resize(width, 1200);
    auto* layout = new QVBoxLayout(host.get());
    auto* card = new CombinedRadarCard(std::move(inputs), host.get());
    layout->addWidget(card);
    // The stretch takes the spare height of the 1200 px host, so the card keeps its own height and
    // a test can compare heights.
    layout->addStretch();
    host->show();
    test::pumpEvents();
    return card;
  }
  std::unique_ptr<QWidget> host;
};

TEST_F(RadarCardTest, PointingAndTappingMoveTheSelection) {
  CombinedRadarCard* card = make(loadedCard());
  RadarPanel* power = card->powerPanel();
  RadarChart* chart = power->chart();
  ASSERT_GT(chart->width(), 100);
  EXPECT_EQ(chart->height(), chart->width());  // square
  const QSizeF size(chart->size());
  // 70% of the radius stays clear of the centre, where directions are cramped, and well inside the
  // hit limit.
  const double r = radarRadius(size) * 0.7;
  QTest::mouseMove(chart, at(size, 122, r).toPoint());  // near spoke 2 (120°)
  EXPECT_EQ(power->selected(), 2);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(chart, &leave);
  EXPECT_EQ(power->selected(), -1);
  QTest::mouseClick(chart, Qt::LeftButton, {}, at(size, 180, r).toPoint());
  EXPECT_EQ(power->selected(), 3);
  // 185 degrees is a different point but still nearest to spoke 3, so it counts as a second tap on
  // the same spoke.
  QTest::mouseClick(chart, Qt::LeftButton, {}, at(size, 185, r).toPoint());
  EXPECT_EQ(power->selected(), -1);  // the selected spoke again: cleared
  QTest::mouseClick(chart, Qt::LeftButton, {}, at(size, 180, r).toPoint());
  QTest::mouseClick(chart, Qt::LeftButton, {}, at(size, 240, r).toPoint());
  EXPECT_EQ(power->selected(), 4);  // another spoke: moved
  EXPECT_EQ(chart->accessibleName().left(7), QStringLiteral("POWER: "));
}

TEST_F(RadarCardTest, ThePolygonGrowsOverTheSecondUnlessMotionIsReduced) {
  CombinedRadarCard* card = make(loadedCard());
  RadarPanel* power = card->powerPanel();
  EXPECT_TRUE(power->isGrowing());
  // The first axis holds 100, so its drawn value climbs from 0 to 1.0 and can be read directly as
  // the progress of the growth.
  EXPECT_LT(power->chart()->painter().values()[0], 0.05);
  step(600ms);
  const double half = power->chart()->painter().values()[0];
  EXPECT_GT(half, 0.5);  // ease out: past half way at half time
  EXPECT_LT(half, 1.0);
  // Together with the 600 ms before, 1300 ms have passed, which is beyond the one second of
  // growth.
  step(700ms);
  EXPECT_FALSE(power->isGrowing());
  EXPECT_DOUBLE_EQ(power->chart()->painter().values()[0], 1.0);

  reduceMotion();
  CombinedRadarCard* still = make(loadedCard());
  EXPECT_FALSE(still->powerPanel()->isGrowing());
  EXPECT_DOUBLE_EQ(still->powerPanel()->chart()->painter().values()[0], 1.0);
}

TEST_F(RadarCardTest, TurningLoadedGrowsFromTheCentre) {
  // The numbers are already present and only the flag is off, so the zero drawn below comes from
  // the loading state and not from missing data.
  RadarCardInputs loading = loadedCard();
  loading.loaded = false;
  CombinedRadarCard* card = make(loading);
  EXPECT_FALSE(card->powerPanel()->isGrowing());
  EXPECT_DOUBLE_EQ(card->powerPanel()->chart()->painter().values()[0], 0);
  EXPECT_NE(host->findChild<QWidget*>(QStringLiteral("home-radar-stats-loading")), nullptr);
  card->setInputs(loadedCard());
  test::pumpEvents();
  EXPECT_TRUE(card->powerPanel()->isGrowing());
  EXPECT_EQ(host->findChild<QWidget*>(QStringLiteral("home-radar-stats-loading")), nullptr);
  QStringList values;
  for (auto* label : card->statStrip()->findChildren<QLabel*>(QStringLiteral("home-radar-stat-value")))
    values << label->text();
  EXPECT_EQ(values, (QStringList{"388", "82%", "76%", "24%", "10k LC"}));
}

TEST_F(RadarCardTest, AFailedFirstSummaryOffersTheRetryInPlaceOfTheCharts) {
  int retried = 0;
  RadarCardInputs failed;
  failed.loaded = true;
  // The retry callback is what separates this state from the loaded start state further down,
  // where the charts stay and read "no data".
  failed.retry = [&] { ++retried; };
  CombinedRadarCard* card = make(failed);
  auto* error = host->findChild<QWidget*>(QStringLiteral("home-radar-error"));
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->isVisible());
  EXPECT_FALSE(card->powerPanel()->isVisible());
  EXPECT_TRUE(card->careerPanel()->isVisible());  // the contract panel stays
  auto* retry = error->findChild<QPushButton*>(QStringLiteral("home-load-error-retry"));
  ASSERT_NE(retry, nullptr);
  const int heightWithError = card->height();
  retry->click();
  EXPECT_EQ(retried, 1);
  card->setInputs(loadedCard());
  test::pumpEvents();
  // The pointer is used again after the new inputs, so the error widget must be hidden and not
  // deleted.
  EXPECT_FALSE(error->isVisible());
  EXPECT_TRUE(card->powerPanel()->isVisible());
  EXPECT_GT(card->height(), heightWithError);
}

TEST_F(RadarCardTest, WithoutAnySummaryBothRadarsReadNoData) {
  RadarCardInputs start;
  start.loaded = true;
  CombinedRadarCard* card = make(start, 420);
  for (RadarPanel* panel : {card->powerPanel(), card->conditionPanel()}) {
    EXPECT_TRUE(panel->inputs().empty);
    EXPECT_TRUE(panel->chart()->accessibleName().endsWith(QStringLiteral(": no data")));
    auto* noData = panel->chart()->findChild<QLabel*>();
    ASSERT_NE(noData, nullptr);
    EXPECT_TRUE(noData->isVisible());
  }
  // Selecting a spoke of an empty chart draws no tooltip, but the selection is kept.
  QTest::mouseClick(card->powerPanel()->chart(), Qt::LeftButton, {},
                    at(QSizeF(card->powerPanel()->chart()->size()), 0, 40).toPoint());
  // An empty power chart still has its six spokes to hit; only the data and the tooltip are held
  // back.
  EXPECT_EQ(card->powerPanel()->selected(), 0);
  EXPECT_FALSE(card->powerPanel()->chart()->painter().showData());
}

TEST_F(RadarCardTest, APaletteChangeRecoloursTheRadars) {
  CombinedRadarCard* card = make(loadedCard());
  const QColor dark = card->powerPanel()->inputs().color;
  QorColors::activate(QorPalette::light());
  // If both palettes had the same primary colour, the checks below would prove nothing.
  ASSERT_NE(QorColors::primary(), dark);
  qorThemeChanges().notify();
  test::pumpEvents();
  // The colour is stored in the panel inputs, so a theme change has to renew those inputs;
  // repainting alone would keep the old colour.
  EXPECT_EQ(card->powerPanel()->inputs().color, QorColors::primary());
  EXPECT_EQ(card->conditionPanel()->inputs().color, QorColors::success());
}

}  // namespace
}  // namespace qor
