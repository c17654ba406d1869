// The painters over the photo plate: glare and its sweep, followers at their
// seats, the house dim, the vignette, the board surface and the logo print.
#include "app/features/briefing_room/scene/photo_scene_painters.h"
#include "app/features/briefing_room/scene/bus_immersion.h"

#include "app/features/briefing_room/scene/logo_atlas.h"
#include "tests/app/features/briefing_room/photo/photo_test_support.h"

#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Black by default, so for painters that add light any grey above 0 is something they drew.
QImage canvas(QSize size = {400, 300}, QColor fill = Qt::black) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

// Takes the picture by value, so the caller's canvas stays as it was and two paintings can start
// from the same ground. The painter is ended before the image is returned, as it must not outlive
// its target.
template <class P>
QImage paint(const P& painter, QImage image = canvas()) {
  QPainter p(&image);
  painter.paint(p, QSizeF(image.size()));
  p.end();
  return image;
}

// Corners run clockwise from the top left. Corners 0 and 2 are therefore opposite, and the tests
// rebuild the rectangle from those two.
PlateQuad box(double x, double y, double w, double h) {
  return {QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)};
}

// Makes a new shared list on each call. Painters that compare lists by pointer see two calls with
// equal quads as a change.
QuadList quads(QList<PlateQuad> list) {
  return std::make_shared<const QList<PlateQuad>>(std::move(list));
}

// Counts pixels with any light at all. The rectangle's right and bottom are inclusive and it has
// to lie inside the image.
int brightIn(const QImage& image, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += qGray(image.pixel(x, y)) > 0;
  return n;
}

// Sums the grey values, so it also grows when pixels that were already lit get brighter, which a
// count would miss.
int light(const QImage& image, const QRect& r) {
  int sum = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) sum += qGray(image.pixel(x, y));
  return sum;
}

TEST(BusGlarePainterTest, SweepGlareAndShifts) {
  QImage glare(400, 300, QImage::Format_RGBA8888);
  glare.fill(Qt::white);
  BusMotion motion;
  motion.set({.parallax = QPointF(1, 0)});
  const QList<PlateQuad> two{box(20, 20, 60, 60), box(200, 20, 60, 60)};

  struct Case {
    const char* name;
    QImage image;
    double intensity;
    QList<PlateQuad> quads;
    const BusMotion* motion;
    std::vector<double> depths;
    int quadsLit;  // quads with any light drawn
  };
  // The sweep does not depend on the glare image or on the intensity: both quads stay lit with no
  // image and with intensity 0. Taking the quads away is what leaves the canvas black.
  const Case cases[] = {
      {"sweep only", QImage(), 1, two, nullptr, {}, 2},
      {"no quads", glare, 1, {}, nullptr, {}, 0},
      {"glare", glare, 1, two, nullptr, {}, 2},
      {"no intensity", glare, 0, two, nullptr, {}, 2},
  };
  for (const Case& c : cases) {
    const QImage image = paint(BusGlarePainter{c.image, quads(c.quads), c.intensity, c.motion, c.depths, {400, 300}});
    int lit = 0;
    // Leaves out the last row and column, so a soft edge there cannot count as light. The first
    // quad is searched from 20 to 78.
    for (const PlateQuad& q : two) lit += brightIn(image, QRectF(q[0], q[2]).toRect().adjusted(0, 0, -1, -1)) > 0;
    EXPECT_EQ(lit, c.quadsLit) << c.name;
    EXPECT_EQ(brightIn(image, QRect(100, 150, 60, 60)), 0) << c.name << ": nothing outside the quads";
  }
  // The full glare is brighter than the sweep alone.
  const QImage sweep = paint(BusGlarePainter{QImage(), quads(two), 1, nullptr, {}, {400, 300}});
  const QImage lit = paint(BusGlarePainter{glare, quads(two), 1, nullptr, {}, {400, 300}});
  EXPECT_GT(qGray(lit.pixel(50, 50)), qGray(sweep.pixel(50, 50)) + 60);

  // Fewer depths than quads: the quad without one stays put.
  const BusGlarePainter moving{glare, quads(two), 1, &motion, {0.9}, {400, 300}};
  EXPECT_NE(moving.shiftOf(0), QPointF());
  EXPECT_EQ(moving.shiftOf(1), QPointF());
  // A depth alone moves nothing; there has to be a motion as well. The extra parentheses keep the
  // commas inside the braces from splitting the macro's argument.
  EXPECT_EQ((BusGlarePainter{glare, quads(two), 1, nullptr, {0.9}, {400, 300}}.shiftOf(0)), QPointF());
  EXPECT_TRUE(moving.followsMotion());

  // Repaints for another image or intensity only.
  BusGlarePainter other = moving;
  // A new list with equal quads, which this painter does not take as a reason to repaint. The kits
  // painter below does.
  other.quads = quads(two);
  EXPECT_FALSE(other.shouldRepaint(moving));
  other.intensity = 0.5;
  EXPECT_TRUE(other.shouldRepaint(moving));
}

// One flat kit per jersey quad, stretched onto it; nothing elsewhere.
TEST(KitsPainterTest, AKitOnEveryQuad) {
  const TeamIdentity team = photoTeam();
  const QList<PlateQuad> jerseys{box(40, 40, 48, 60), box(250, 120, 96, 120)};
  const QImage image = paint(KitsPainter{team, quads(jerseys), QStringLiteral("Inter")});
  for (const PlateQuad& q : jerseys) {
    const QRect r = QRectF(q[0], q[2]).toRect();
    // A third of the quad is enough, as a jersey need not fill its rectangle: 960 of 2880 pixels
    // for the small one and 3840 of 11520 for the large one.
    EXPECT_GT(brightIn(image, r), r.width() * r.height() / 3);
  }
  // Lies between the quads, which end at x 88 and begin again at x 250.
  EXPECT_EQ(brightIn(image, QRect(120, 20, 100, 80)), 0);
  const KitsPainter same{team, quads(jerseys), QStringLiteral("Inter")};
  EXPECT_TRUE(same.shouldRepaint(KitsPainter{team, quads(jerseys), QStringLiteral("Inter")}))
      << "a new quad list repaints";
  // The same pointer on both sides, so this pair differs in nothing and the next one in the team's
  // colour alone.
  const QuadList shared = quads(jerseys);
  EXPECT_FALSE((KitsPainter{team, shared, {}}.shouldRepaint(KitsPainter{team, shared, {}})));
  EXPECT_TRUE(
      (KitsPainter{photoTeam(QStringLiteral("#FFFFFF")), shared, {}}.shouldRepaint(KitsPainter{team, shared, {}})));
}

TEST(FollowersPainterTest, SeatsNearFarAndSpeaking) {
  const QSizeF size(400, 300);
  BusMotion motion;
  // The avatar sits 16 px above its seat point and is near when its centre is below 0.45 of the
  // height, here 135. The first point gives a centre at exactly 135 and stays far, the second
  // gives 136 and is near.
  const auto points = std::make_shared<const QList<QPointF>>(
      QList<QPointF>{QPointF(100, 0.45 * 300 + 16), QPointF(300, 0.45 * 300 + 17), QPointF(200, 60)});
  const FollowersPainter painter{points, {"AB", "CD"}, BusPalette::of(photoTeam()), "Inter", &motion, {}, size, false};
  EXPECT_EQ(painter.count(), 2) << "three points, two labels";
  struct Case {
    int index;
    bool near;
    double radius;
  };
  for (const Case& c : {Case{0, false, 14}, Case{1, true, 18}}) {
    const FollowersPainter::Seat s = painter.seat(c.index, size);
    EXPECT_EQ(s.near, c.near) << c.index;
    EXPECT_EQ(s.radius, c.radius) << c.index;
  }
  EXPECT_EQ(painter.seat(0, size).centre, QPointF(100, 0.45 * 300));

  // A speaker gets its glow ring: more of the team colour around it.
  const QImage quiet = paint(painter, canvas({400, 300}));
  motion.setSpeaking({1});
  const QImage speaking = paint(painter, canvas({400, 300}));
  // A 60 px square around the second seat's centre at (300, 136). The avatar has a radius of 18,
  // which leaves room for the ring.
  const QRect ring = QRect(300 - 30, int(0.45 * 300 + 1) - 30, 60, 60);
  EXPECT_GT(light(speaking, ring), light(quiet, ring) + 1000);
  // Covers the place where a third avatar would have its centre, at (200, 44).
  EXPECT_EQ(brightIn(quiet, QRect(190, 30, 20, 20)), 0) << "the third point has no label";

  // Without a depth field nobody moves with the camera.
  motion.set({.parallax = QPointF(1, 1)});
  EXPECT_EQ(painter.seat(1, size).centre, QPointF(300, 0.45 * 300 + 1));
  FollowersPainter deep = painter;
  // Depths are used once hasDepth is set; by default a seat stays put even while the camera is
  // moved.
  deep.hasDepth = true;
  deep.depths = {0.9, 0.9};
  EXPECT_NE(deep.seat(1, size).centre, QPointF(300, 0.45 * 300 + 1));
}

TEST(HouseDimPainterTest, DimsAroundTheHolesAndClampsTheLevel) {
  struct Case {
    double level;
    double alpha;
  };
  // The level is clamped to 0 to 1 and scaled by 0.62, so 0.5 gives 0.31 while 1.5 gives no more
  // than 1 does.
  for (const Case& c : {Case{0, 0}, Case{0.5, 0.31}, Case{1, 0.62}, Case{1.5, 0.62}, Case{-1, 0}}) {
    EXPECT_DOUBLE_EQ((HouseDimPainter{c.level, {}}.alpha()), c.alpha) << c.level;
  }
  const QImage image = paint(HouseDimPainter{1, {box(150, 100, 120, 100)}}, canvas({400, 300}, Qt::white));
  EXPECT_LT(qGray(image.pixel(20, 20)), 120) << "dimmed away from the hole";
  EXPECT_GT(qGray(image.pixel(210, 150)), 215) << "the hole stays clear";
  // Other holes at the same level do not ask for a repaint, so code that changes the holes cannot
  // count on this check to show them.
  EXPECT_FALSE((HouseDimPainter{1, {}}.shouldRepaint(HouseDimPainter{1, {box(0, 0, 5, 5)}})));
}

TEST(VignettePainterTest, DarkensTheCornersAndNeverRepaints) {
  const QImage image = paint(VignettePainter{}, canvas({400, 300}, Qt::white));
  EXPECT_GT(qGray(image.pixel(200, 140)), 250);
  EXPECT_LT(qGray(image.pixel(1, 298)), 245);
  // The corner has to be darker than the middle of the same edge, so an even shade over the whole
  // picture would not pass.
  EXPECT_LT(qGray(image.pixel(1, 298)), qGray(image.pixel(1, 150)));
  EXPECT_FALSE(VignettePainter{}.shouldRepaint(VignettePainter{}));
}

TEST(BoardSurfacePainterTest, GhostOnceAndSheenFollowsTheCamera) {
  // Compares addresses: the ghost is made once and shared, not built again for each painting.
  EXPECT_EQ(&BoardSurfacePainter::ghost(), &BoardSurfacePainter::ghost());
  EXPECT_GT(BoardSurfacePainter::ghost().size(), 0u);
  const QRectF b(100, 50, 200, 100);
  // At rest the sheen starts 0.3 of the board's width to its left and is 1.2 widths wide. For a
  // board from 100 to 300 it runs from 40 to 280.
  EXPECT_EQ(BoardSurfacePainter::sheenRect(b, {}), QRectF(100 - 0.3 * 200, 50, 240, 100));
  // With the camera to the right the sheen slides left, against the movement.
  EXPECT_LT(BoardSurfacePainter::sheenRect(b, {1, 0}).left(), BoardSurfacePainter::sheenRect(b, {}).left());
  BusMotion motion;
  const auto quad = std::make_shared<const PlateQuad>(box(100, 50, 200, 100));
  const BoardSurfacePainter surface{quad, &motion};
  EXPECT_TRUE(surface.followsMotion());
  EXPECT_FALSE(surface.shouldRepaint(BoardSurfacePainter{quad, &motion}));
  // An equal quad behind another pointer does repaint, so callers should share one quad for as
  // long as it stays the same.
  EXPECT_TRUE(surface.shouldRepaint(BoardSurfacePainter{std::make_shared<const PlateQuad>(*quad), &motion}));
  const QImage image = paint(surface, canvas({400, 300}, QColor(0xF0, 0xF0, 0xF0)));
  EXPECT_EQ(image.pixel(20, 20), QColor(0xF0, 0xF0, 0xF0).rgb()) << "nothing outside the board";
}

// The logo print on the generated desktop set's furnishings.
TEST(LogoLayerPainterTest, PrintsTheAtlasWhereTheSlotsAre) {
  // Has to come before the program is fetched by its asset below.
  registerPlateLogosProgram();
  const std::shared_ptr<PhotoPlates> plates = generatedPlates(QStringLiteral("desktop"));
  ASSERT_TRUE(plates && plates->manifest().logoLayer);
  const LogoLayerRef& ref = *plates->manifest().logoLayer;
  const QImage atlas = paintLogoAtlas(ref.slots, photoTeam(), QStringLiteral("Inter"), QImage());
  const LogoLayerPainter painter{FragmentProgram::fromAsset(BusPlates::plateLogosAsset()),
                                 std::make_shared<const LogoLayerRef>(ref),
                                 plates->images()[ref.uvFile],
                                 plates->images()[ref.slotFile],
                                 plates->images()[ref.shadeFile],
                                 atlas,
                                 0.8};
  FragmentShader shader(painter.program);
  painter.configure(shader, QSizeF(1440, 900));
  const LogoAtlasGrid grid = LogoAtlasGrid::of(int(ref.slots.size()));
  // In order: the canvas size, the size of the uv picture, the columns and rows of the atlas grid,
  // two ones, the print light and a zero. The shader reads them by position, so a change of order
  // on either side breaks the print.
  const float want[10] = {
      1440, 900, float(painter.uv.width()), float(painter.uv.height()), float(grid.cols), float(grid.rows), 1, 1,
      0.8f, 0};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(shader.floatUniform(i), want[i]) << "float " << i;
  // A transparent ground, so that any alpha found afterwards comes from the print.
  const QImage image = paint(painter, canvas({1440, 900}, Qt::transparent));
  int printed = 0;
  for (int y = 0; y < 900; y += 4)
    for (int x = 0; x < 1440; x += 4) printed += qAlpha(image.pixel(x, y)) > 0;
  EXPECT_GT(printed, 50) << "logos are printed somewhere";
  // Every fourth pixel each way gives 81000 probes, and at most a quarter of them, 20250, may
  // carry print. A painter that covered the whole plate would fail.
  EXPECT_LT(printed, 1440 * 900 / 16 / 4) << "only on the furnishings";
  // The copy shares the program, pictures and slot list, so it counts as unchanged until its print
  // light differs.
  LogoLayerPainter dimmer = painter;
  EXPECT_FALSE(dimmer.shouldRepaint(painter));
  dimmer.printLight = 0.5;
  EXPECT_TRUE(dimmer.shouldRepaint(painter));
}

}  // namespace
}  // namespace qor::test
