// The drawn bus: the cabin's rules, the team banner of narrow layouts, and
// the vector scene with the briefing room's screens at their places, drawn
// at three widths in both app palettes (pictures under QOR_TEST_OUTPUT).
#include "app/features/briefing_room/scene/bus_banner_painter.h"
#include "app/features/briefing_room/scene/vector_bus_interior.h"
#include "app/features/briefing_room/scene/vector_bus_scene.h"

#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme.h"
#include "tests/support/harness/test_helpers.h"

#include <QApplication>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

TeamIdentity team(std::optional<QString> tag = QStringLiteral("QDY"), QString name = QStringLiteral("Quorum Dynamo")) {
  const QJsonObject colors{{"primary", "#1B2A4A"}, {"secondary", "#F4D35E"}, {"accent", "#E63946"}};
  return TeamIdentity::fromJson(QJsonObject{{"colors", colors}}, std::move(name), {.tag = tag});
}

// A screen's stand-in: one flat colour, counting the presses it gets.
class Swatch : public QWidget {
 public:
  explicit Swatch(QColor colour) : colour_(colour) {}
  int presses = 0;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }
  void mousePressEvent(QMouseEvent*) override { ++presses; }

 private:
  QColor colour_;
};

const QColor kBoard(0, 200, 0);
const QColor kTv(0, 0, 255);
const QColor kLeft(255, 0, 0);
const QColor kRight(255, 0, 255);

QMap<QString, ScreenContent> swatches(bool withTv = true, QSize boardSize = {644, 540}) {
  QMap<QString, ScreenContent> screens;
  screens.insert(QStringLiteral("whiteboard"), {new Swatch(kBoard), boardSize});
  if (withTv) screens.insert(QStringLiteral("tv"), {new Swatch(kTv), {268, 151}});
  screens.insert(QStringLiteral("tablet_left"), {new Swatch(kLeft), {296, 180}});
  screens.insert(QStringLiteral("tablet_right"), {new Swatch(kRight), {296, 180}});
  return screens;
}

// Whether `c` is `want` possibly darkened by the vignette (at most 42 %).
bool looksLike(QColor c, QColor want) {
  auto near = [](int got, int full) { return full == 0 ? got < 40 : got > full * 0.5; };
  return near(c.red(), want.red()) && near(c.green(), want.green()) && near(c.blue(), want.blue());
}

// The app's palettes and style while a picture is drawn.
class BusPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    style = QApplication::style()->name();
    platform = QApplication::palette();
  }
  void TearDown() override {
    QorColors::activate(QorPalette::dark());
    QApplication::setStyle(style);
    QApplication::setPalette(platform);
  }
  static void use(const QorPalette& palette) {
    QorColors::activate(palette);
    QorTheme::apply(QorTheme::forPalette(palette, qorAccentThemes().front()));
  }
  QString style;
  QPalette platform;
};

// ---- the cabin -----------------------------------------------------------------

TEST(BusInteriorTest, CorridorAndLockerGeometry) {
  const BusGeometry::Frame half = BusGeometry::at(0.5);
  EXPECT_DOUBLE_EQ(half.left, 165);
  EXPECT_DOUBLE_EQ(half.top, 56);
  EXPECT_DOUBLE_EQ(half.right, 1275);
  EXPECT_DOUBLE_EQ(half.bottom, 785);
  EXPECT_EQ(BusGeometry::left(1, 1), QPointF(330, 690));
  EXPECT_EQ(BusGeometry::right(0, 0.5), QPointF(1440, 440));
  EXPECT_DOUBLE_EQ(BusGeometry::at(2).left, 660) << "depths beyond the bulkhead extrapolate";

  const auto [a, b] = BusInteriorPainter::lockerDepths(0, 1);
  EXPECT_DOUBLE_EQ(a, 0.54);
  EXPECT_DOUBLE_EQ(b, 0.985);
  for (int i = 0; i < 3; ++i) {
    const auto [from, to] = BusInteriorPainter::lockerDepths(i, 3);
    EXPECT_NEAR(to - from, 0.1483, 0.0001) << i;
  }

  const struct {
    QRectF plate;
    double textWidth, scale;
  } names[] = {
      {QRectF(0, 0, 100, 20), 40, 1},      // at most 1
      {QRectF(0, 0, 100, 12), 40, 0.75},   // the plate's height / 16
      {QRectF(0, 0, 100, 6), 40, 0.6},     // never below 0.6 for the height
      {QRectF(0, 0, 100, 20), 188, 0.5},   // a long name fits the width minus 6
  };
  for (const auto& n : names) EXPECT_NEAR(BusInteriorPainter::nameScale(n.plate, n.textWidth), n.scale, 1e-9);

  EXPECT_DOUBLE_EQ(BusInteriorPainter::crestLeft(0), 708);
  EXPECT_DOUBLE_EQ(busdraw::crestLineWidth(10), 1.2);
  EXPECT_DOUBLE_EQ(busdraw::crestLineWidth(40), 2);
}

TEST(BusInteriorTest, RepaintsForANewPaletteOrLookOnly) {
  const TeamIdentity identity = team();
  const BusPalette palette = BusPalette::of(identity);
  const BusInteriorPainter old{palette, identity, {QStringLiteral("Ana")}, QStringLiteral("DejaVu Sans")};
  EXPECT_FALSE((BusInteriorPainter{palette, identity, {QStringLiteral("Bo")}, QStringLiteral("Serif")}.shouldRepaint(old)));
  EXPECT_TRUE((BusInteriorPainter{BusPalette::of(identity), identity, {}, {}}.shouldRepaint(old)));
  EXPECT_TRUE((BusInteriorPainter{palette, team(QStringLiteral("QX")), {}, {}}.shouldRepaint(old)));
  EXPECT_FALSE(BusSeatsPainter{palette}.shouldRepaint(BusSeatsPainter{palette}));
  EXPECT_TRUE(BusSeatsPainter{BusPalette::of(identity)}.shouldRepaint(BusSeatsPainter{palette}));
}

// The kit hangs in its locker: the cavity of a one-name cabin shows the
// kit's colours, a cabin without names shows the bare wall there.
TEST(BusInteriorTest, LockersHoldTheTeamKit) {
  const TeamIdentity identity = team();
  auto draw = [&](QStringList names) {
    QImage image(1440, 880, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    BusInteriorPainter{BusPalette::of(identity), identity, names, QApplication::font().family()}.paint(p, image.size());
    return image;
  };
  const QImage none = draw({});
  const QImage one = draw({QStringLiteral("Ana")});
  int changed = 0;
  // The cavity of a lone locker, depths 0.5667 to 0.9583, heights 0.07 to 0.5.
  for (int y = 200; y < 380; y += 4)
    for (int x = 200; x < 300; x += 4)
      if (none.pixel(x, y) != one.pixel(x, y)) ++changed;
  EXPECT_GT(changed, 200);
  // Nothing else of the cabin moves.
  EXPECT_EQ(none.pixel(720, 400), one.pixel(720, 400));
  EXPECT_EQ(none.pixel(1300, 400), one.pixel(1300, 400));
}

// ---- the banner ----------------------------------------------------------------

TEST(BusBannerTest, LockerSlotsShareTheWidth) {
  EXPECT_NEAR(*BusBannerPainter::slotWidth(360, 3), 104, 1e-9);
  EXPECT_DOUBLE_EQ(BusBannerPainter::kitWidth(104), 54);
  EXPECT_NEAR(*BusBannerPainter::slotWidth(360, 1), 328, 1e-9);
  EXPECT_DOUBLE_EQ(BusBannerPainter::kitWidth(74), 54);
  EXPECT_DOUBLE_EQ(BusBannerPainter::kitWidth(60), 40);
  EXPECT_FALSE(BusBannerPainter::slotWidth(360, 0));
  EXPECT_FALSE(BusBannerPainter::slotWidth(100, 3)) << "a band too narrow has no lockers";
  EXPECT_FALSE(BusBannerPainter::slotWidth(20, 1));
  EXPECT_EQ(BusBannerPainter::lockerRect({360, 236}, 1, 104), QRectF(QPointF(128, 74), QPointF(232, 224)));
}

TEST_F(BusPictureTest, BannerDrawsItsLockersAtEveryWidth) {
  const TeamIdentity identity = team();
  const QStringList names{QStringLiteral("ana"), QStringLiteral("Bo"), QStringLiteral("Céleste")};
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    use(*palette);
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {90, 360, 600, 900, 1400}) {
      const BusPalette bus = BusPalette::of(identity);
      BusBanner banner({bus, identity, names, QApplication::font().family()});
      banner.resize(width, BusBannerPainter::kHeight);
      banner.show();
      QApplication::processEvents();
      const QImage image = banner.grab().toImage();
      grabToPng(&banner, QStringLiteral("bus_banner_%1_%2").arg(width).arg(tone));
      const std::optional<double> slot = BusBannerPainter::slotWidth(width, 3);
      EXPECT_EQ(slot.has_value(), width >= 360) << width;
      // The name plates' team stripes, 17 px above the foot.
      for (int i = 0; i < 3; ++i) {
        const double x = slot ? BusBannerPainter::lockerRect(banner.size(), i, *slot).center().x() : 16 + i * 20;
        const QColor c = image.pixelColor(int(x), BusBannerPainter::kHeight - 17);
        EXPECT_EQ(c == bus.team(), slot.has_value()) << width << " " << i;
      }
      // The rule at the foot, the team colour at half opacity.
      EXPECT_GT(image.pixelColor(width / 2, BusBannerPainter::kHeight - 1).red(), 100) << width;
    }
  }
}

// ---- the scene -----------------------------------------------------------------

// Each screen's view lies at its place, scaled with the scene, in front of
// the cabin and the seats; the vignette does not hide them.
TEST_F(BusPictureTest, ScreensLieAtTheirPlacesAtEveryWidth) {
  const TeamIdentity identity = team();
  const QStringList plates{QStringLiteral("Ana"), QStringLiteral("Bo"), QStringLiteral("Céleste")};
  const struct {
    const char* name;
    QColor colour;
  } screens[] = {{"whiteboard", kBoard}, {"tv", kTv}, {"tablet_left", kLeft}, {"tablet_right", kRight}};
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    use(*palette);
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 900, 1400}) {
      const int height = width * 880 / 1440;
      VectorBusScene scene(identity, BusPalette::of(identity), swatches(), plates);
      scene.resize(width, height);
      scene.show();
      QApplication::processEvents();
      const QImage image = scene.grab().toImage();
      grabToPng(&scene, QStringLiteral("bus_vector_scene_%1_%2").arg(width).arg(tone));
      const QPointF k = scene.canvasScale();
      for (const auto& s : screens) {
        const QRectF place = *VectorBusScene::screenRect(QLatin1String(s.name));
        auto at = [&](double u, double v) {
          return image.pixelColor(int((place.left() + u * place.width()) * k.x()),
                                  int((place.top() + v * place.height()) * k.y()));
        };
        for (const auto& [u, v] : {std::pair{0.5, 0.5}, {0.1, 0.15}, {0.9, 0.85}})
          EXPECT_TRUE(looksLike(at(u, v), s.colour)) << s.name << " " << width << " " << tone.toStdString() << " at " << u << "," << v;
        // Just outside the place: the cabin, not the screen.
        const QColor outside = image.pixelColor(int((place.left() - 6) * k.x()), int(place.center().y() * k.y()));
        EXPECT_FALSE(looksLike(outside, s.colour)) << s.name << " " << width;
      }
    }
  }
}

TEST(VectorBusSceneTest, ContentIsFittedNotStretched) {
  const TeamIdentity identity = team();
  const QRectF board = *VectorBusScene::screenRect(QStringLiteral("whiteboard"));
  EXPECT_EQ(board, QRectF(QPointF(398, 142), QPointF(1042, 682)));
  EXPECT_EQ(VectorBusScene::fitted({644, 540}, board), board);
  const QRectF tv = VectorBusScene::fitted({268, 151}, *VectorBusScene::screenRect(QStringLiteral("tv")));
  EXPECT_NEAR(tv.width(), 256, 1e-9);
  EXPECT_NEAR(tv.height(), 151 * 256.0 / 268, 1e-9);
  EXPECT_NEAR(tv.center().y(), 214, 1e-9);
  EXPECT_EQ(VectorBusScene::fitted({296, 180}, *VectorBusScene::screenRect(QStringLiteral("tablet_left"))),
            QRectF(40, 679, 296, 180));
  EXPECT_FALSE(VectorBusScene::screenRect(QStringLiteral("radio")));

  // A square board view: bands left and right, never stretched.
  VectorBusScene scene(identity, BusPalette::of(identity), swatches(true, {100, 100}), {});
  scene.resize(1440, 880);
  scene.show();
  QApplication::processEvents();
  EXPECT_EQ(scene.screenView(QStringLiteral("whiteboard"))->geometry(), QRect(450, 142, 540, 540));
  // A box of another aspect stretches the canvas, and the places with it.
  scene.resize(1440, 440);
  EXPECT_EQ(scene.screenView(QStringLiteral("tablet_left"))->geometry().size(), QSize(153, 93));
  EXPECT_EQ(scene.screenView(QStringLiteral("whiteboard"))->geometry(), QRect(585, 71, 270, 270));
}

TEST(VectorBusSceneTest, MissingScreensLeaveTheirPlacesEmpty) {
  const TeamIdentity identity = team(std::nullopt, QString());
  VectorBusScene empty(identity, BusPalette::of(identity), {}, {});
  empty.resize(1440, 880);
  empty.show();
  QApplication::processEvents();
  const QImage bare = empty.grab().toImage();
  grabToPng(&empty, QStringLiteral("bus_vector_scene_empty"));
  EXPECT_FALSE(empty.screenView(QStringLiteral("tv")));

  VectorBusScene noTv(identity, BusPalette::of(identity), swatches(false), {});
  noTv.resize(1440, 880);
  noTv.show();
  QApplication::processEvents();
  const QImage image = noTv.grab().toImage();
  EXPECT_FALSE(noTv.screenView(QStringLiteral("tv")));
  // The TV's place shows the same cabin as the empty scene; the board does not.
  EXPECT_EQ(image.pixel(1206, 214), bare.pixel(1206, 214));
  EXPECT_NE(image.pixel(720, 412), bare.pixel(720, 412));
  EXPECT_TRUE(looksLike(image.pixelColor(720, 412), kBoard));

  // A rebuild without the board takes it away.
  noTv.set(identity, BusPalette::of(identity), {}, {});
  QApplication::processEvents();
  EXPECT_FALSE(noTv.screenView(QStringLiteral("whiteboard")));
}

TEST(VectorBusSceneTest, PressesReachTheScreensThroughTheSeatsAndVignette) {
  const TeamIdentity identity = team();
  QMap<QString, ScreenContent> screens = swatches();
  auto* left = static_cast<Swatch*>(screens.value(QStringLiteral("tablet_left")).view.data());
  auto* board = static_cast<Swatch*>(screens.value(QStringLiteral("whiteboard")).view.data());
  QWidget window;
  auto* scene = new VectorBusScene(identity, BusPalette::of(identity), screens, {}, &window);
  // Half size: the offscreen screen is smaller than the canvas.
  window.resize(720, 440);
  scene->resize(720, 440);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.childAt(94, 384), left);
  EXPECT_EQ(window.childAt(360, 206), board);
  // Clicks as the window system brings them, at the screens' middles.
  QTest::mouseClick(left, Qt::LeftButton, {}, left->rect().center());
  QTest::mouseClick(board, Qt::LeftButton, {}, board->rect().center());
  EXPECT_EQ(left->presses, 1);
  EXPECT_EQ(board->presses, 1);
}

}  // namespace
}  // namespace qor::test
