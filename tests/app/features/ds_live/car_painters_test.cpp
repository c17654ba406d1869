// The team car's painters: the colour filters, the road projection and the
// kilometre banner, the road cut to the windows with its sticker, the cabin
// with its lamps, panels and shadow, and the glare over the cockpit.
#include "app/features/ds_live/car/car_painters.h"

#include "app/core/theme/qor_colors.h"
#include "app/features/ds_live/car/cabin_builder.h"
#include "tests/app/features/ds_live/car_test_plates.h"
#include "tests/support/harness/test_helpers.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace qor {
namespace {

using test::flat;
using test::near;
using test::testPlates;

std::string hex(const QColor& c) {
  return c.name(QColor::HexArgb).toStdString();
}

QImage canvas(QSize size, const QColor& ground = Qt::transparent) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(ground);
  return image;
}

template <class Painter>
QImage painted(const Painter& painter, QSize size, const QColor& ground = Qt::transparent) {
  QImage image = canvas(size, ground);
  QPainter p(&image);
  painter.paint(p, QSizeF(size));
  p.end();
  return image;
}

// The result is a const copy, so later edits to the test's own plates do not reach a painter that
// holds it; the scenes below therefore call this again on each paint.
std::shared_ptr<const CarPlates> shared(CarPlates plates) {
  return std::make_shared<const CarPlates>(std::move(plates));
}

// A small level road. 0.2917 is 0.7 × 160 / 384, so a metre covers as many film pixels across as
// down.
RoadManifest testRoad() {
  RoadManifest road;
  road.size = QSizeF(384, 160);
  road.tanHalf = QPointF(0.7, 0.2917);
  road.eyeHeightM = 1.2;
  return road;
}

// A masked channel becomes the alpha of white, while a gain leaves alpha alone. Lamp light
// multiplies the lamp's colour by the pixel's weight, 1.078, and holds the result at 255 only
// then: blue becomes 128 × 1.078 = 138, where a weight held at 1 first would give 128.
TEST(CarColorFilterTest, EachFilterTurnsAPixelIntoWhatItIsFor) {
  const QColor in(200, 100, 50);
  const struct {
    const char* what;
    ColorMatrix filter;
    QColor want;
  } cases[] = {
      {"red as alpha", maskChannel(0), QColor(255, 255, 255, 200)},
      {"green as alpha", maskChannel(1), QColor(255, 255, 255, 100)},
      {"blue as alpha", maskChannel(2), QColor(255, 255, 255, 50)},
      {"any other channel is blue", maskChannel(7), QColor(255, 255, 255, 50)},
      {"gain", gainFilter(0.5), QColor(100, 50, 25)},
      {"tinted gain", gainFilter(0.5, QColor(255, 0, 255)), QColor(100, 0, 25)},
      // (0.9 × 200 + 0.7 × 100 + 0.5 × 50) / 255 = 1.078, held at full strength in red
      {"lamp light", lightTint(QColor(255, 0, 128), 1), QColor(255, 0, 138)},
      {"dim lamp light", lightTint(QColor(255, 0, 128), 0.25), QColor(69, 0, 35)},
  };
  for (const auto& c : cases) {
    const QColor out = filtered(flat(in, {1, 1}), c.filter).pixelColor(0, 0);
    EXPECT_TRUE(near(out, c.want)) << c.what << ": " << hex(out);
  }
  EXPECT_TRUE(filtered(QImage(), gainFilter(1)).isNull());
}

// The offset from the eye is divided by the depth and by tanHalf, with 1 at the film's edge: 7 /
// 10 / 0.7 = 1 is column 384. Depth runs along the view, so under the 30 degree pitch a point 2 m
// ahead and 5.3 m up has 2 × 0.866 - 4.1 × 0.5 = -0.32 and is dropped, while its foot, at 1.73 +
// 0.6 = 2.33, still lands on the film.
TEST(CarRoadProjectionTest, PointsLandInTheFilmAndNothingCloserThanHalfAMetre) {
  RoadManifest pitched = testRoad();
  pitched.pitchDeg = -30;
  RoadManifest blind = testRoad();
  // The projection divides by tanHalf, so a zero here must give no point at all.
  blind.tanHalf = QPointF(0, 0.29);
  const struct {
    const char* what;
    const RoadManifest* road;
    double x, z, y;
    std::optional<QPointF> want;
  } cases[] = {
      {"ahead at eye height", nullptr, 0, 10, 1.2, QPointF(192, 80)},
      {"at the right edge", nullptr, 7, 10, 1.2, QPointF(384, 80)},
      {"on the road ahead", nullptr, 0, 10, 0, QPointF(192, 80 + 1.2 / 10 / 0.2917 / 2 * 160)},
      {"just far enough", nullptr, 0, 0.5, 1.2, QPointF(192, 80)},
      {"too close", nullptr, 0, 0.49, 1.2, std::nullopt},
      {"behind", nullptr, 0, -5, 1.2, std::nullopt},
      {"high up when looking down", &pitched, 0, 2, 5.3, std::nullopt},
      {"its foot when looking down", &pitched, 0, 2, 0, QPointF(192, 84.61)},
      {"no field of view", &blind, 0, 10, 1.2, std::nullopt},
  };
  const RoadManifest level = testRoad();
  for (const auto& c : cases) {
    const std::optional<QPointF> got = loopProject(c.road ? *c.road : level, c.x, c.z, c.y);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
    if (got) {
      EXPECT_NEAR(got->x(), c.want->x(), 0.05) << c.what;
      EXPECT_NEAR(got->y(), c.want->y(), 0.05) << c.what;
    }
  }
}

// A mark at 40 stands 40 + 18 = 58 m ahead, so the 9.2 m wide banner covers 9.2 / 58 / 0.7 / 2 ×
// 384 = 43.5 film pixels. Mark 1 is the special one: a triangle without text.
TEST(CarBannerShapeTest, ShapeBlurAndLightFollowTheMarkAndTheTime) {
  const RoadManifest road = testRoad();
  const std::optional<BannerShape> five = bannerShape(road, RoadBanner{5, 40});
  ASSERT_TRUE(five);
  EXPECT_EQ(five->text, "5 KM");
  EXPECT_FALSE(five->triangle);
  EXPECT_NEAR(five->width(), 9.2 / 58 / 0.7 / 2 * 384, 1e-9) << "18 m past the offset";
  const std::optional<BannerShape> last = bannerShape(road, RoadBanner{1, 40});
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->triangle);
  EXPECT_TRUE(last->text.isEmpty());

  RoadManifest pitched = road;
  pitched.pitchDeg = -30;
  // -16 + 18 puts the banner 2 m ahead, where the pitched road of the projection test shows a foot
  // but not a point 5.3 m up. Missing top corners must refuse the whole shape, not bend it.
  EXPECT_FALSE(bannerShape(pitched, RoadBanner{5, -16})) << "only its top corners fall behind the eye";

  // The blur is width / 220 + 1.6, held between 1.2 and 3.5: 600 would give 4.33 and -200 would
  // give 0.69.
  const struct { double width, sigma; } blurs[] = {{600, 3.5}, {20, 20.0 / 220 + 1.6}, {0, 1.6}, {-200, 1.2}};
  for (const auto& b : blurs) EXPECT_DOUBLE_EQ(bannerBlurSigma(b.width), b.sigma) << b.width;

  // Dusk dims to 0.62 and warms by (255, 224, 178), night dims to 0.34 without a tint, day leaves
  // the colour alone. The grey of 158 becomes about (98, 86, 68) at dusk and 54 at night.
  const QColor grey(0x9E, 0x9E, 0x9E);
  const struct {
    TeamCarTime time;
    QColor want;
  } lights[] = {
      {TeamCarTime::day, grey},
      {TeamCarTime::dusk, QColor::fromRgbF(0.62f * 0x9E / 255.f, 0.62f * 0x9E / 255.f * 0xE0 / 255.f,
                                           0.62f * 0x9E / 255.f * 0xB2 / 255.f)},
      {TeamCarTime::night, QColor::fromRgbF(0.34f * 0x9E / 255.f, 0.34f * 0x9E / 255.f, 0.34f * 0x9E / 255.f)}};
  for (const auto& l : lights) EXPECT_TRUE(near(bannerLit(grey, l.time), l.want, 1)) << nameOf(l.time).toStdString();
}

// The strip is 500 wide, so the scale is 500 / width but at most 1: narrower text is not enlarged,
// and a width of 0 gives 1 instead of a division by zero.
TEST(CarStickerTest, TextWiderThanTheStripIsShrunkToIt) {
  const struct { double width, scale; } cases[] = {{1000, 0.5}, {500, 1}, {120, 1}, {0, 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(stickerScale(c.width), c.scale) << c.width;
  EXPECT_DOUBLE_EQ(stickerScale(2000) * 2000, 500);
}

// The plates at ten frame pixels per plate pixel: the windows are frame
// columns 20 to 39; the road quad covers the top half.
struct OutsideScene {
  // Kept beside the painter so that a test can edit the plates first; paint hands them over as a
  // fresh copy.
  CarPlates plates = testPlates();
  std::shared_ptr<CarRoad> road = std::make_shared<CarRoad>();
  OutsidePainter painter;

  OutsideScene() {
    road->manifest = testRoad();
    painter.fit = CarFit{10, QPointF(0, 0)};
    // Red is the current film frame and blue the next one, so a share of the next shows as a shift
    // from red to blue.
    painter.frame = RoadFrame{flat(QColor(200, 50, 50)), flat(QColor(50, 50, 200)), 0};
  }
  QImage paint(QSize size = {80, 40}) {
    painter.plates = shared(plates);
    painter.road = road;
    return painted(painter, size);
  }
};

// Three probes tell the layers apart: (25, 10) is in a window and on the road quad, (65, 10) is
// wall, and (25, 32) is in a window below the quad, where black must fill the gap. Half way
// between the frames red is (200 + 50) / 2 = 125.
TEST(CarOutsidePainterTest, TheRoadShowsThroughTheWindowsOnlyAndCrossFadesToItsNextFrame) {
  const struct {
    const char* what;
    bool mask;
    double blend;
    QColor window, wall, below;
  } cases[] = {
      {"cut to the windows", true, 0, QColor(200, 50, 50), Qt::transparent, Qt::black},
      {"no mask: the road covers the plate", false, 0, QColor(200, 50, 50), QColor(200, 50, 50), Qt::black},
      {"a faint next frame is left out", true, 0.02, QColor(200, 50, 50), Qt::transparent, Qt::black},
      {"half way to the next frame", true, 0.5, QColor(125, 50, 125), Qt::transparent, Qt::black},
  };
  for (const auto& c : cases) {
    OutsideScene scene;
    if (!c.mask) scene.plates.images.remove("mask.png");
    scene.painter.frame->blend = c.blend;
    const QImage image = scene.paint();
    EXPECT_TRUE(near(image.pixelColor(25, 10), c.window, 3)) << c.what << ": " << hex(image.pixelColor(25, 10));
    EXPECT_TRUE(near(image.pixelColor(65, 10), c.wall, 3)) << c.what << ": " << hex(image.pixelColor(65, 10));
    EXPECT_TRUE(near(image.pixelColor(25, 32), c.below, 3)) << c.what << ": " << hex(image.pixelColor(25, 32));
  }
}

// The quad's corners are fractions of the plate: 0.2 to 0.5 across and 0.05 to 0.3 down become
// columns 16 to 40 and rows 2 to 12 of the 80 × 40 frame. So (25, 3) lies under the strip and (65,
// 3) does not.
TEST(CarOutsidePainterTest, TheStripShowsOnlyWithAStickerQuadAndAName) {
  const CarQuad quad{QPointF(0.2, 0.05), QPointF(0.5, 0.05), QPointF(0.5, 0.3), QPointF(0.2, 0.3)};
  OutsideScene bare;
  bare.painter.frame.reset();
  const QImage none = bare.paint();
  const struct {
    const char* what;
    bool quad;
    QString name;
    bool strip;
  } cases[] = {
      {"quad and name", true, "Team Qor", true},
      {"no name", true, "", false},
      {"no quad", false, "Team Qor", false},
  };
  for (const auto& c : cases) {
    OutsideScene scene;
    scene.painter.frame.reset();
    scene.painter.sky = flat(QColor(180, 180, 180));
    // Both scenes need the same sky, or the images would differ without a strip. It is light,
    // since the strip has to take more than 60 off it.
    bare.painter.sky = scene.painter.sky;
    if (c.quad) scene.plates.manifest.quads.insert("sticker", quad);
    scene.painter.sticker = c.name;
    const QImage with = scene.paint();
    const QImage without = bare.paint();
    EXPECT_EQ(with != without, c.strip) << c.what;
    if (c.strip) {
      EXPECT_LT(with.pixelColor(25, 3).red(), without.pixelColor(25, 3).red() - 60) << "the strip darkens the glass";
      EXPECT_EQ(with.pixelColor(65, 3), without.pixelColor(65, 3)) << "but is cut to it";
    }
  }
  EXPECT_EQ(none.pixelColor(65, 3).alpha(), 0);
}

// At 96 frame pixels per plate pixel the 8 × 4 plate fills 768 × 384, and mark 2 puts the banner
// just 20 m ahead, large enough to count colours after the blur. Red needs green below 0.45 of red
// and amber above 0.55, so no pixel counts as both.
TEST(CarOutsidePainterTest, TheLastKilometreIsARedTriangleAndOtherMarksAPanelWithAStripe) {
  const auto count = [](const QImage& image, const std::function<bool(const QColor&)>& is) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += is(image.pixelColor(x, y)) ? 1 : 0;
    return n;
  };
  // By hue, as the blur mixes every colour with its neighbours.
  const auto red = [](const QColor& c) {
    return c.alpha() > 60 && c.red() > 60 && c.green() < 0.45 * c.red() && c.blue() < 0.45 * c.red();
  };
  const auto amber = [](const QColor& c) {
    return c.alpha() > 60 && c.red() > 60 && c.green() > 0.55 * c.red() && c.blue() < 0.4 * c.green();
  };
  const auto scene = [](std::optional<RoadBanner> banner, double pitch = 0) {
    OutsideScene s;
    // Without the mask the banner is not cut to the windows, so the whole of it can be counted.
    s.plates.images.remove("mask.png");
    s.road->manifest.pitchDeg = pitch;
    s.painter.frame.reset();
    s.painter.fit = CarFit{96, QPointF(0, 0)};
    s.painter.banner = banner;
    return s.paint(QSize(768, 384));
  };
  const QImage last = scene(RoadBanner{1, 2});
  const QImage five = scene(RoadBanner{5, 2});
  EXPECT_GT(count(last, red), 300);
  EXPECT_EQ(count(last, amber), 0);
  EXPECT_GT(count(five, amber), 100);
  EXPECT_EQ(count(five, red), 0);
  EXPECT_EQ(scene(RoadBanner{5, -16}, -30), scene(std::nullopt, -30)) << "a corner behind the eye draws nothing";
}

struct CabinScene {
  CarPlates plates = testPlates();
  CabinPainter painter;

  CabinScene() {
    painter.cabin = flat(QColor(100, 100, 100));
    painter.fit = CarFit{10, QPointF(0, 0)};
    painter.screen = QRectF(30, 10, 20, 20);
  }
  QImage paint() {
    painter.plates = shared(plates);
    return painted(painter, QSize(80, 40), Qt::black);
  }
};

// Models additive light: k times the lamp's colour is added per channel and held at 255. A full
// channel at k = 0.5 × 90 / 255 adds 45, so 100 becomes 145.
QColor plus(const QColor& base, const QColor& light, double k) {
  const auto c = [k](int a, double b) { return std::min(255, int(std::lround(a + b * 255 * k))); };
  return QColor(c(base.red(), light.redF()), c(base.green(), light.greenF()), c(base.blue(), light.blueF()));
}

// The pixel at (5, 5) is clear of the screen's panel, so it shows cabin and light alone. Brake
// adds 81 to red at 1 and 81 × 1.15 = 93 at 1.15: the value must not be cut at 1, since CarLive's
// glow goes up to 1.15.
TEST(CabinPainterTest, TheCabinFadesInAndEachLampAddsItsPassInItsColour) {
  const QColor base(100, 100, 100);
  // The push-to-talk pass (0, 0, 90) weighs 0.5 × 90 / 255 in the lamp filter.
  const struct {
    const char* what;
    std::function<void(CabinPainter&)> set;
    QColor want;
  } cases[] = {
      {"faded in", [](CabinPainter&) {}, base},
      {"half faded", [](CabinPainter& p) { p.fade = 0.5; }, QColor(50, 50, 50)},
      {"not yet faded in", [](CabinPainter& p) { p.fade = 0; }, Qt::black},
      {"lamps at 0.01 add nothing", [](CabinPainter& p) { p.lampA = p.lampB = p.brake = p.alertFlash = 0.01; }, base},
      {"green lamp", [](CabinPainter& p) { p.lampA = 1; }, plus(base, QorColors::success(), 0.5 * 90 / 255.0)},
      {"red lamp", [](CabinPainter& p) { p.lampB = 0.5; }, plus(base, QorColors::error(), 0.25 * 90 / 255.0)},
      {"brake", [](CabinPainter& p) { p.brake = 1; }, QColor(181, 100, 100)},
      {"brake above full", [](CabinPainter& p) { p.brake = 1.15; }, QColor(193, 100, 100)},
      {"alert flash", [](CabinPainter& p) { p.alertFlash = 1; }, plus(base, QorColors::error(), 0.55 * 20 / 255.0)},
  };
  for (const auto& c : cases) {
    CabinScene scene;
    c.set(scene.painter);
    const QColor got = scene.paint().pixelColor(5, 5);
    EXPECT_TRUE(near(got, c.want, 3)) << c.what << ": " << hex(got) << " want " << hex(c.want);
  }
  CabinScene noLamps;
  noLamps.plates = testPlates(QSizeF(8, 4), false);
  noLamps.painter.lampA = noLamps.painter.brake = 1;
  EXPECT_TRUE(near(noLamps.paint().pixelColor(5, 5), base)) << "plates without lamp passes light nothing";
}

// The sweep runs from 0, still off the left side, to 1, off the right. At 0.5 the band darkens
// (25, 20), beside the screen. The panels are compared exactly, not with near, so even a trace of
// shadow on them fails.
TEST(CabinPainterTest, PanelsLieUnderTheScreensAndTheShadowNeverCrossesTheCockpit) {
  const QColor base(100, 100, 100);
  const struct {
    const char* what;
    std::optional<double> sweep;
    bool shaded;
  } cases[] = {{"no sweep", std::nullopt, false},
               {"left of the plate", 0, false},
               {"right of it", 1, false},
               {"across the cabin", 0.5, true}};
  for (const auto& c : cases) {
    CabinScene scene;
    scene.painter.sweep = c.sweep;
    scene.painter.phone = QRectF(70, 10, 8, 20);
    const QImage image = scene.paint();
    EXPECT_EQ(image.pixelColor(40, 20), QorColors::background()) << c.what << ": the cockpit's panel";
    EXPECT_EQ(image.pixelColor(74, 20), QorColors::background()) << c.what << ": the phone's panel";
    EXPECT_EQ(image.pixelColor(25, 20).red() < base.red() - 5, c.shaded)
        << c.what << ": " << hex(image.pixelColor(25, 20));
    EXPECT_TRUE(near(image.pixelColor(2, 20), base)) << c.what << ": the band's faded edge";
  }
}

// The cabin image is compared by identity, as one with equal pixels still repaints, and an empty
// sweep differs from 0. New plates or a new phone rectangle ask for no repaint on their own, so
// they show up only along with another change.
TEST(CabinPainterTest, RepaintsWhenWhatItShowsChanges) {
  CabinScene scene;
  const CabinPainter old = scene.painter;
  const struct {
    const char* what;
    std::function<void(CabinPainter&)> change;
    bool repaint;
  } cases[] = {
      {"nothing", [](CabinPainter&) {}, false},
      {"another image of the same look", [](CabinPainter& p) { p.cabin = flat(QColor(100, 100, 100)); }, true},
      {"fit scale", [](CabinPainter& p) { p.fit.scale = 11; }, true},
      {"fit offset", [](CabinPainter& p) { p.fit.offset = QPointF(1, 0); }, true},
      {"fade", [](CabinPainter& p) { p.fade = 0.9; }, true},
      {"green lamp", [](CabinPainter& p) { p.lampA = 0.2; }, true},
      {"red lamp", [](CabinPainter& p) { p.lampB = 0.2; }, true},
      {"brake", [](CabinPainter& p) { p.brake = 0.2; }, true},
      {"alert flash", [](CabinPainter& p) { p.alertFlash = 0.2; }, true},
      {"sweep appears", [](CabinPainter& p) { p.sweep = 0; }, true},
      {"screen", [](CabinPainter& p) { p.screen.translate(1, 0); }, true},
      {"phone only", [](CabinPainter& p) { p.phone = QRectF(0, 0, 5, 5); }, false},
      {"plates only", [](CabinPainter& p) { p.plates = shared(testPlates()); }, false},
  };
  for (const auto& c : cases) {
    CabinPainter now = old;
    c.change(now);
    EXPECT_EQ(now.shouldRepaint(old), c.repaint) << c.what;
  }
}

// The canvas uses the cockpit's own coordinates, which start at frame column 40: canvas column 36
// is frame column 76, in the lit plate column 7, and 5 falls in column 4, which is black. Glare is
// added, so black changes nothing. The sheen gives 8 at the top left and fades to 0 at the bottom
// right.
TEST(GlarePainterTest, AddsTheGlareUnderTheCockpitAndAFaintSheen) {
  CarPlates withGlare = testPlates();
  withGlare.manifest.glare = CarPlateRef{"glare.png", 1};
  QImage glare = flat(Qt::black);
  for (int y = 0; y < 4; ++y) glare.setPixelColor(7, y, QColor(200, 200, 200));
  withGlare.images.insert("glare.png", glare);
  const struct {
    const char* what;
    CarPlates plates;
    int topLeft, bottomRight;
  } cases[] = {
      {"sheen only", testPlates(), 8, 0}, {"glare plate", withGlare, 8, 14},  // 0.07 × 200 in the plate's last column
  };
  for (const auto& c : cases) {
    GlarePainter painter{shared(c.plates), CarFit{10, QPointF(0, 0)}, QRectF(40, 0, 40, 40)};
    const QImage image = painted(painter, QSize(40, 40), Qt::black);
    EXPECT_NEAR(image.pixelColor(0, 0).red(), c.topLeft, 2) << c.what;
    EXPECT_NEAR(image.pixelColor(36, 36).red(), c.bottomRight, 2) << c.what;
    EXPECT_NEAR(image.pixelColor(5, 36).red(), 0, 1) << c.what << ": the glare's dark part";
  }
  const GlarePainter a{shared(testPlates()), CarFit{}, QRectF(0, 0, 4, 4)};
  GlarePainter b = a;
  EXPECT_FALSE(b.shouldRepaint(a));
  // Equal plates behind another pointer do repaint here, unlike in the cabin painter.
  b.plates = shared(testPlates());
  EXPECT_TRUE(b.shouldRepaint(a)) << "other plates";
  b = a;
  b.cockpit.adjust(0, 0, 1, 0);
  EXPECT_TRUE(b.shouldRepaint(a));
}

// The whole car as the frame paints it, over the shipped plates and road.
class CarPicture : public QWidget {
 public:
  CarPicture(std::shared_ptr<const CarPlates> plates, std::shared_ptr<const CarRoad> road, QImage cabin,
             std::optional<QImage> film, TeamCarTime time, QSize size)
      : plates_(std::move(plates)),
        road_(std::move(road)),
        cabin_(std::move(cabin)),
        film_(std::move(film)),
        time_(time) {
    resize(size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const QSizeF view = size();
    const CarManifest& m = plates_->manifest;
    // One fit serves road, cabin and glare; separate ones would shift the layers against each
    // other.
    const CarFit fit = CarFit::compute(view, m.size, boundsOf({m.main().begin(), m.main().end()}));
    const auto bounds = [&](const CarQuad& q) {
      QList<QPointF> points;
      for (const QPointF& p : q) points << fit.map(p, m.size);
      return boundsOf(points);
    };
    const QRectF screen = bounds(m.main());
    const bool day = time_ == TeamCarTime::day;
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // The values are given by position, so they must keep the order of the painter's fields. The
    // sway is taken at a fixed 2 s, so it is the same on each run.
    const OutsidePainter outside{font(),
                                 plates_,
                                 road_,
                                 fit,
                                 film_ ? std::optional<RoadFrame>(RoadFrame{*film_, std::nullopt, 0}) : std::nullopt,
                                 road_->sky(CarTerrain::hilly, time_),
                                 CarSway::at(2, 1),
                                 QPointF(),
                                 RoadBanner{5, 20},
                                 time_,
                                 QStringLiteral("Team Qor")};
    outside.paint(p, view);
    const std::optional<CarQuad> phone = m.quad("phone");
    // As in CarLive, the brake light burns only after dark and the shadow falls only by day.
    const CabinPainter cabin{plates_,
                             cabin_,
                             fit,
                             screen,
                             phone ? std::optional<QRectF>(bounds(*phone)) : std::nullopt,
                             1,
                             0.8,
                             0,
                             day ? 0.0 : 1.0,
                             0,
                             day ? std::optional<double>(0.45) : std::nullopt};
    cabin.paint(p, view);
    const QRectF cockpit = screen.adjusted(4, 4, -4, -4);
    // The glare painter draws from its own origin, so p is moved to the cockpit. The move is not
    // undone, so this layer has to come last.
    p.translate(cockpit.topLeft());
    GlarePainter{plates_, fit, cockpit}.paint(p, cockpit.size());
  }

 private:
  std::shared_ptr<const CarPlates> plates_;
  std::shared_ptr<const CarRoad> road_;
  QImage cabin_;
  std::optional<QImage> film_;
  TeamCarTime time_;
};

// Paints 18 pictures: three lights, two layouts and three widths. The cabin depends on light and
// plates but not on the width, so it is built once for three pictures.
TEST(TeamCarPictureTest, TheShippedCarInEachLightAndLayout) {
  const std::optional<TeamCarScene> scene = test::run(TeamCarAssets::app().scene());
  ASSERT_TRUE(scene);
  for (const TeamCarTime time : {TeamCarTime::day, TeamCarTime::dusk, TeamCarTime::night}) {
    const std::optional<QByteArray> bytes = scene->road->loopBytes(time);
    const std::optional<QImage> film = bytes ? std::optional<QImage>(QImage::fromData(*bytes)) : std::nullopt;
    for (const bool phone : {false, true}) {
      const std::shared_ptr<const CarPlates>& plates = phone ? scene->phone : scene->desktop;
      ASSERT_TRUE(plates);
      const QImage cabin = buildCabin(*plates, QorColors::primary(), time);
      EXPECT_EQ(cabin.size(), plates->manifest.size.toSize());
      for (const int width : {600, 900, 1400}) {
        // Integer division rounds the heights down: at width 600 the phone is 1066 high and the
        // desktop 337.
        CarPicture picture(plates, scene->road, cabin, film, time,
                           QSize(width, phone ? width * 16 / 9 : width * 9 / 16));
        test::grabToPng(&picture,
                        QStringLiteral("team_car_%1_%2_%3").arg(nameOf(time), phone ? "phone" : "desktop").arg(width));
      }
    }
  }
}

}  // namespace
}  // namespace qor
