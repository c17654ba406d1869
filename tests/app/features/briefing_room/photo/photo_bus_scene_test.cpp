// The photo bus scene: which layers it builds from which inputs, where it
// puts names, seats and photos, that the screens take the pointer through
// their quads, and how the generated sets look (pictures under
// QOR_TEST_OUTPUT, at 900 and 1400 wide in both app palettes).
#include "app/features/briefing_room/scene/photo_bus_scene.h"

#include "app/core/photoreal/photoreal_jersey_shader.h"
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme.h"
#include "app/features/briefing_room/scene/bus_immersion.h"
#include "app/features/briefing_room/scene/bus_kit_layer.h"
#include "app/features/briefing_room/scene/logo_atlas.h"
#include "app/features/briefing_room/scene/photo_scene_painters.h"
#include "app/features/briefing_room/scene/step_in_layer.h"
#include "app/features/briefing_room/scene/vector_bus_interior.h"
#include "tests/app/features/briefing_room/photo/photo_test_support.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

class Swatch : public QWidget {
 public:
  explicit Swatch(QColor colour) : colour_(colour) {}
  int presses = 0;
  QPoint lastPress;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), colour_);
    // The 6 px pen is centred on a rectangle inset by 3 px, so the whole stroke stays within the
    // widget instead of losing its outer half.
    p.setPen(QPen(Qt::white, 6));
    p.drawRect(rect().adjusted(3, 3, -3, -3));
  }
  void mousePressEvent(QMouseEvent* e) override {
    ++presses;
    // The position is local to this widget, which lets the pointer test compare it with the design
    // size and not with scene pixels.
    lastPress = e->position().toPoint();
  }

 private:
  QColor colour_;
};

// Makes new parentless views on each call, paired with the design size each is laid out at. A test
// that rebuilds a scene with the same views has to keep the returned map, because a second call
// would give it different widgets.
QMap<QString, ScreenContent> screens(bool tv = true) {
  QMap<QString, ScreenContent> all;
  all.insert(QStringLiteral("whiteboard"), {new Swatch(QColor(0xF5, 0xF6, 0xF8)), {644, 540}});
  if (tv) all.insert(QStringLiteral("tv"), {new Swatch(QColor(0x10, 0x30, 0x90)), {268, 151}});
  all.insert(QStringLiteral("tablet_left"), {new Swatch(QColor(0x16, 0x1B, 0x22)), {296, 180}});
  all.insert(QStringLiteral("tablet_right"), {new Swatch(QColor(0x22, 0x16, 0x1B)), {296, 180}});
  return all;
}

// Three names for plates 0 to 2. The first two also have an entry in the seat photos of inputs(),
// the third has none.
const QStringList kNames{QStringLiteral("Ana Lopez"), QStringLiteral("Bo Kim"), QStringLiteral("Céleste Roy")};

// A plate set like the desktop one with changes to its manifest and parts.
std::shared_ptr<PhotoPlates> variant(const std::function<void(PhotoPlates::Parts&)>& change) {
  const std::shared_ptr<PhotoPlates> base = generatedPlates(QStringLiteral("desktop"));
  // The values are given by position, so their order has to follow the members of Parts. A member
  // added there needs its value here too, or the variant would silently differ from the desktop
  // set.
  PhotoPlates::Parts parts{base->manifest(), base->images(), base->program(), base->logoProgram(), base->size(),
                           base->depth(),    base->kitDir(), base->stepIn(),  base->read()};
  // Runs on the loose parts before the new set is built from them, so a case can drop or edit
  // anything without touching a finished PhotoPlates.
  change(parts);
  return std::make_shared<PhotoPlates>(std::move(parts));
}

// Shared ground for the scene tests: the shader programs are registered, the desktop set is loaded
// and the motion stands at the end of the entrance. The application's style and palette are
// remembered because the render test applies a theme to the whole process.
class PhotoBusSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerPhotorealJerseyProgram();
    registerPlateLogosProgram();
    registerBusStepInProgram();
    desktop = generatedPlates(QStringLiteral("desktop"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use desktop
    // without checking it again.
    ASSERT_TRUE(desktop);
    // An entrance value of 1 is the finished state, the same one the immersion test reaches after
    // running the whole step.
    motion.set({.enter = 1});
    style = QApplication::style()->name();
    platform = QApplication::palette();
  }
  void TearDown() override {
    registerBusPlatePrograms();
    // The colours, style and palette belong to the process, not to the fixture. Without these
    // lines, tests that run later would inherit the last theme of the render loop.
    QorColors::activate(QorPalette::dark());
    QApplication::setStyle(style);
    // Comes after setStyle, because changing the style can put the application palette back to its
    // defaults.
    QApplication::setPalette(platform);
  }

  // Gives a scene everything it can use, so a test removes or changes just the input it is about.
  // The plate set must not be null, as its manifest is read here for the logo slots.
  PhotoSceneInputs inputs(std::shared_ptr<PhotoPlates> plates) {
    PhotoSceneInputs in;
    in.plates = std::move(plates);
    // The scene gets a bare pointer to the fixture's motion. That holds because the scenes are
    // locals of the test bodies and are gone before the fixture is.
    in.motion = &motion;
    in.followers = {QStringLiteral("AL"), QStringLiteral("BK")};
    // One entry without an address and one with: Ana Lopez at index 0 gets no photo layer, Bo Kim
    // at index 1 gets seat-photo-1. The index in the key is thus the place in this list, not a
    // count of the photos shown.
    in.seatPhotos = {{QStringLiteral("Ana Lopez"), std::nullopt},
                     {QStringLiteral("Bo Kim"), QStringLiteral("https://example.org/bo.png")}};
    in.logoProgram = FragmentProgram::fromAsset(BusPlates::plateLogosAsset());
    // The slots come from the set's logo layer; a set without one gets an empty list, so a variant
    // that drops the layer can still use this helper.
    in.logoAtlas =
        paintLogoAtlas(in.plates->manifest().logoLayer ? in.plates->manifest().logoLayer->slots : QList<LogoSlotRef>{},
                       photoTeam(), QApplication::font().family(), QImage());
    // Above zero on purpose: at 0 the scene leaves out the house-dim layer, as one of the cases
    // below checks.
    in.houseDim = 0.3;
    in.printLight = 0.8;
    in.kitLight = 0.9;
    return in;
  }

  BusMotion motion;
  std::shared_ptr<PhotoPlates> desktop;
  QString style;
  QPalette platform;
};

// Checks the order twice, in the keys the scene reports and in its real child widgets. Qt paints
// later siblings over earlier ones, so the second check is the one that decides what covers what.
TEST_F(PhotoBusSceneTest, TheDesktopSetStacksEveryLayerInOrder) {
  const TeamIdentity team = photoTeam();
  PhotoBusScene scene(team, BusPalette::of(team), screens(), kNames, inputs(desktop));
  EXPECT_EQ(scene.size(), QSize(1440, 900));
  // The list follows from the inputs: three names give three plate-name layers and one photo
  // address gives one seat photo. The whiteboard has no screen- key of its own; its layer is
  // called board. There is no kits or kit-light entry because this set brings its own kit layer.
  const QStringList want{"plate",
                         "bus-kit",
                         "merch-logos",
                         "crest",
                         "plate-name-0",
                         "plate-name-1",
                         "plate-name-2",
                         "board",
                         "screen-tv",
                         "screen-tablet_left",
                         "screen-tablet_right",
                         "screen-glare",
                         "house-dim",
                         "vignette",
                         "followers",
                         "seat-photo-1",
                         "bus-stepin"};
  EXPECT_EQ(scene.layerKeys(), want);
  // Children stack in that order.
  QStringList stacked;
  // Each layer carries its key as object name and is a direct child of the scene. Children with
  // other names are skipped, so helper widgets do not disturb the comparison.
  for (QObject* child : scene.children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w && want.contains(w->objectName())) stacked << w->objectName();
  }
  EXPECT_EQ(stacked, want);
  // With a depth field the kit, logos, names, photos move; crest and board do not.
  for (const char* key : {"bus-kit", "merch-logos", "plate-name-0", "seat-photo-1"})
    EXPECT_TRUE(dynamic_cast<BusParallax*>(scene.layer(key))) << key;
  for (const char* key : {"plate", "crest", "board", "vignette", "bus-stepin"})
    EXPECT_FALSE(dynamic_cast<BusParallax*>(scene.layer(key))) << key;
  // The kit layer takes the manifest's rectangle in plate pixels.
  const QRectF kit = desktop->manifest().kitLayer->rect;
  // The manifest holds rectangles as fractions of the plate, here turned into pixels of the 1440
  // by 900 scene. A left edge of 0.25, for example, would land at 360.
  EXPECT_EQ(scene.layer("bus-kit")->geometry(),
            QRectF(kit.left() * 1440, kit.top() * 900, kit.width() * 1440, kit.height() * 900).toRect());
  ASSERT_TRUE(scene.kitLayer());
  EXPECT_EQ(scene.kitLayer()->dir(), *desktop->kitDir());
  // Flat kits and the kit layer exclude each other. The first case of the next test goes further:
  // a set whose kit layer has no folder shows neither.
  EXPECT_TRUE(scene.flatKitQuads().isEmpty());
  EXPECT_TRUE(scene.stepInLayer());
  for (const char* name : {"whiteboard", "tv", "tablet_left", "tablet_right"})
    EXPECT_TRUE(scene.screenView(name)) << name;
}

// What each change of the inputs adds or removes.
TEST_F(PhotoBusSceneTest, LayersFollowTheirConditions) {
  const TeamIdentity team = photoTeam();
  // The first function edits the plate set before the inputs are made from it, the second edits
  // the finished inputs. Only the keys a case is about are listed; the rest of the stack is not
  // checked here.
  struct Case {
    const char* name;
    std::function<void(PhotoPlates::Parts&)> parts;
    std::function<void(PhotoSceneInputs&)> photo;
    bool withTv;
    QStringList present;
    QStringList absent;
  };
  const auto noParts = [](PhotoPlates::Parts&) {};
  const auto noPhoto = [](PhotoSceneInputs&) {};
  // The logo shader case has to clear the program in two places, in the plate set and in the
  // inputs, since both carry one.
  const Case cases[] = {
      {"kit layer without a folder",
       [](PhotoPlates::Parts& p) { p.kitDir.reset(); },
       noPhoto,
       true,
       {},
       {"bus-kit", "kits", "kit-light"}},
      {"flat kits on jerseys 2 and 5",
       [](PhotoPlates::Parts& p) {
         // The kit layer has to go first of all, because flat kits are not drawn for a set that
         // has one, even if jersey quads exist.
         p.manifest.kitLayer.reset();
         // With jerseys 0 and 1 gone and 5 and 2 added, the scene must end up with exactly two
         // flat kits, which also shows that gaps in the numbering are allowed.
         p.manifest.quads.remove("jersey_0");
         p.manifest.quads.remove("jersey_1");
         // Jersey 5 is put in before jersey 2, while the check below expects 2 first. The kits are
         // ordered by index, not by insertion.
         p.manifest.quads.insert("jersey_5",
                                 {QPointF(0.7, 0.4), QPointF(0.72, 0.4), QPointF(0.72, 0.46), QPointF(0.7, 0.46)});
         p.manifest.quads.insert("jersey_2",
                                 {QPointF(0.2, 0.4), QPointF(0.22, 0.4), QPointF(0.22, 0.46), QPointF(0.2, 0.46)});
       },
       noPhoto,
       true,
       {"kits", "kit-light"},
       {"bus-kit"}},
      {"no house dim", noParts, [](PhotoSceneInputs& in) { in.houseDim = 0; }, true, {"vignette"}, {"house-dim"}},
      {"no atlas yet", noParts, [](PhotoSceneInputs& in) { in.logoAtlas = QImage(); }, true, {}, {"merch-logos"}},
      {"no logo shader",
       [](PhotoPlates::Parts& p) { p.logoProgram.reset(); },
       [](PhotoSceneInputs& in) { in.logoProgram.reset(); },
       true,
       {},
       {"merch-logos"}},
      {"no step-in", [](PhotoPlates::Parts& p) { p.stepIn.reset(); }, noPhoto, true, {}, {"bus-stepin"}},
      {"no tv content", noParts, noPhoto, false, {"screen-glare", "screen-tablet_left"}, {"screen-tv"}},
      {"no board quad",
       [](PhotoPlates::Parts& p) { p.manifest.quads.remove("whiteboard"); },
       noPhoto,
       true,
       {"screen-tv"},
       {"board"}},
      {"no crest quad", [](PhotoPlates::Parts& p) { p.manifest.quads.remove("crest"); }, noPhoto, true, {}, {"crest"}},
  };
  for (const Case& c : cases) {
    PhotoSceneInputs in = inputs(variant(c.parts));
    // Must follow inputs(), which fills in the dim, the atlas and the logo program; run earlier,
    // the case's change would be overwritten.
    c.photo(in);
    PhotoBusScene scene(team, BusPalette::of(team), screens(c.withTv), kNames, in);
    for (const QString& key : c.present)
      EXPECT_TRUE(scene.layerKeys().contains(key)) << c.name << ": " << key.toStdString();
    for (const QString& key : c.absent)
      EXPECT_FALSE(scene.layerKeys().contains(key)) << c.name << ": " << key.toStdString();
    // The name is a plain C string, so it is wrapped for the comparison; a bare == would compare
    // two addresses.
    if (QLatin1String(c.name) == QLatin1String("flat kits on jerseys 2 and 5")) {
      const QList<PlateQuad> kits = scene.flatKitQuads();
      // Fatal on purpose, as the next lines index into the list.
      ASSERT_EQ(kits.size(), 2);
      // Jersey 2 starts at 0.2 of 1440, which is 288, and jersey 5 at 0.7, which is 1008. Swapped
      // entries would miss by 720 pixels.
      EXPECT_NEAR(kits[0][0].x(), 0.2 * 1440, 1e-6) << "index order";
      EXPECT_NEAR(kits[1][0].x(), 0.7 * 1440, 1e-6);
      // The light lies over the kits, so it has to come later in the stack.
      EXPECT_LT(scene.layerKeys().indexOf("kits"), scene.layerKeys().indexOf("kit-light"));
    }
  }
}

// Uses one altered set for three rules at once: which plates get a name, which seats are used, and
// that nothing is shifted when there is no depth field.
TEST_F(PhotoBusSceneTest, NamesSeatsAndPhotosFindTheirPlaces) {
  const TeamIdentity team = photoTeam();
  const auto plates = variant([](PhotoPlates::Parts& p) {
    PlateQuad& q1 = p.manifest.quads["plate_1"];
    // At 0.29 this corner is just above the 0.3 line. One corner is enough to cost the plate its
    // name, although the other three stay where they were.
    q1[1].setY(0.29);  // one corner in the top 30 %
    p.manifest.anchors.remove("seat_mid_l");
    p.depth.reset();
  });
  PhotoSceneInputs in = inputs(plates);
  // The first seat asked for has lost its anchor above. It has to be skipped, not placed at the
  // origin, so a single seat point is left.
  in.seats = {QStringLiteral("seat_mid_l"), QStringLiteral("seat_near_r")};
  in.seatPhotos = {{QStringLiteral("Bo Kim"), QStringLiteral("https://example.org/bo.png")}};
  PhotoBusScene scene(team, BusPalette::of(team), screens(), kNames, in);
  // Plates keep their own index when one drops out: the result is 0 and 2, and the layer keys
  // follow the same numbers.
  EXPECT_EQ(scene.namedPlates(), (QList<int>{0, 2}));
  EXPECT_FALSE(scene.layerKeys().contains("plate-name-1"));
  const QPointF nearR(plates->manifest().anchors.value("seat_near_r").x() * 1440,
                      plates->manifest().anchors.value("seat_near_r").y() * 900);
  ASSERT_EQ(scene.seatPoints(), QList<QPointF>{nearR});
  // Photo 0 goes to the first existing seat; below 0.45 of the height it is near (36 px).
  QWidget* photo = scene.layer("seat-photo-0");
  ASSERT_TRUE(photo);
  const bool near = nearR.y() > 0.45 * 900;
  const double r = near ? 18 : 14;
  // The photo is centred 16 px above the seat point. A near seat at (1000, 600) with radius 18
  // would give a 36 px square with its top left corner at (982, 566).
  EXPECT_EQ(photo->geometry(),
            QRect(int(std::lround(nearR.x() - r)), int(std::lround(nearR.y() - 16 - r)), int(2 * r), int(2 * r)));
  // Without a depth field no layer moves with the camera.
  for (const QString& key : scene.layerKeys())
    EXPECT_FALSE(dynamic_cast<BusParallax*>(scene.layer(key))) << key.toStdString();
  // With no depth field every point has to count as lying at the reference depth; one point is
  // sampled here.
  EXPECT_EQ(scene.zAt(QPointF(10, 10)), PhotoBusScene::kReferenceDepth);
}

TEST_F(PhotoBusSceneTest, ScreensTakeThePointerThroughTheirQuads) {
  const TeamIdentity team = photoTeam();
  // The map is kept in a local because the rebuild further down has to hand the scene these very
  // widgets again.
  QMap<QString, ScreenContent> views = screens();
  auto* tv = static_cast<Swatch*>(views.value("tv").view.data());
  auto* board = static_cast<Swatch*>(views.value("whiteboard").view.data());
  PhotoBusScene scene(team, BusPalette::of(team), views, kNames, inputs(desktop));
  scene.show();
  // childAt finds visible children only, so the scene has to be on screen before the clicks are
  // aimed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene));

  struct Case {
    const char* quad;
    Swatch* view;
    QSize design;
  };
  for (const Case& c : {Case{"tv", tv, {268, 151}}, Case{"whiteboard", board, {644, 540}}}) {
    const PlateQuad q = *scene.q(c.quad);
    // The middle of one diagonal. In a quad drawn in perspective this is not exactly where the
    // design's centre lands, hence the tolerance of 4 design pixels below.
    const QPoint centre = ((q[0] + q[2]) / 2).toPoint();
    // Looks the target up as Qt would for a real click, with glare, dim and vignette lying above.
    // If one of those took the pointer, the view's count would stay at 0.
    QWidget* target = scene.childAt(centre);
    ASSERT_TRUE(target) << c.quad;
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(&scene, centre));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(&scene, centre));
    EXPECT_EQ(c.view->presses, 1) << c.quad;
    // The click in scene pixels has to arrive in design coordinates: about (134, 75) for the tv
    // and (322, 270) for the whiteboard.
    EXPECT_NEAR(c.view->lastPress.x(), c.design.width() / 2, 4) << c.quad;
    EXPECT_NEAR(c.view->lastPress.y(), c.design.height() / 2, 4) << c.quad;
  }
  // Outside every screen no screen takes the pointer.
  if (QWidget* floor = scene.childAt(QPoint(700, 880))) {
    QTest::mousePress(floor, Qt::LeftButton, {}, floor->mapFrom(&scene, QPoint(700, 880)));
    QTest::mouseRelease(floor, Qt::LeftButton, {}, floor->mapFrom(&scene, QPoint(700, 880)));
  }
  // Still the single press from the loop; the click near the lower edge added none.
  EXPECT_EQ(tv->presses, 1);
  EXPECT_EQ(board->presses, 1);

  // A rebuild keeps the views; one without the tv lets its view go.
  scene.set(team, BusPalette::of(team), views, kNames, inputs(desktop));
  EXPECT_EQ(scene.screenView("tv"), tv);
  // Clears itself when the widget is destroyed. The raw tv pointer dangles after the deletion
  // below and must not be used from there on.
  QPointer<Swatch> gone = tv;
  QMap<QString, ScreenContent> fewer = views;
  fewer.remove("tv");
  scene.set(team, BusPalette::of(team), fewer, kNames, inputs(desktop));
  EXPECT_FALSE(scene.layerKeys().contains("screen-tv"));
  // The view is let go through deleteLater, which waits for an event loop. Sending the deferred
  // deletes by hand carries them out here, so the next line can check for the result.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
  EXPECT_EQ(scene.screenView("whiteboard"), board);
}

// The crest band's letters take their gradient from the house light: at the
// lowest light they are dimmer than at full light, on the same dark enamel.
TEST(CrestBandPainterTest, TheLettersDimWithTheHouseLightOnTheirDarkPlate) {
  const TeamIdentity team = photoTeam();
  // Starts from white, so a plate that was left out or too thin would show up as a bright pixel
  // and fail the enamel checks.
  const auto paintAt = [&team](double light) {
    QImage image(464, 28, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);  // a lit plate under the band
    QPainter p(&image);
    CrestBandPainter{team, BusPalette::of(team), light}.paint(p, QSizeF(464, 28));
    p.end();
    return image;
  };
  // Takes the brightest grey as a measure of the letters. The 3 px border is left out because the
  // white ground shows at the corners and would win every time.
  const auto brightest = [](const QImage& image) {
    int most = 0;
    // Inside the plate's rounded corners, where the lit plate shows through.
    for (int y = 3; y < image.height() - 3; ++y)
      for (int x = 3; x < image.width() - 3; ++x) most = std::max(most, qGray(image.pixel(x, y)));
    return most;
  };
  const QImage dim = paintAt(0);
  const QImage lit = paintAt(1);
  // The middle row, 2 px from the left edge: clear of the rounded corners and of the area searched
  // for letters.
  EXPECT_LT(qGray(dim.pixel(2, 14)), 40) << "the enamel stays dark";
  EXPECT_LT(qGray(lit.pixel(2, 14)), 40);
  const int full = brightest(lit);
  EXPECT_GE(full, qGray(BusPalette::text().rgb()) - 40) << "full light: the letters' top colour";
  // a = 0.6 at the lowest light: the top colour is 0.6 of the way from the void colour to the text colour.
  const QColor expected = busdraw::lerp(BusPalette::voidColor(), BusPalette::text(), 0.6);
  EXPECT_LE(brightest(dim), qGray(expected.rgb()) + 8);
  // Asks for a real gap between the two pictures; a painter that ignored the house light would
  // give the same value twice and fail.
  EXPECT_LT(brightest(dim), full - 20);
}

// The generated sets as the room shows them, in both app palettes; the
// pictures are for looking at, the probes catch a lost plate or screen.
TEST_F(PhotoBusSceneTest, RendersTheGeneratedSets) {
  registerPhotorealJerseyProgram();
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    QorColors::activate(*palette);
    // The theme is applied before the scene is built, so nothing in it is made under the previous
    // palette.
    QorTheme::apply(QorTheme::forPalette(*palette, qorAccentThemes().front()));
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    const TeamIdentity team = photoTeam();
    PhotoSceneInputs in = inputs(desktop);
    in.frame.screenTint = {0.62, 0.66, 0.75};
    PhotoBusScene scene(team, BusPalette::of(team), screens(), kNames, in);
    scene.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene));
    // The kit layer is not ready at once. Rendering before that would save pictures with the kits
    // missing.
    ASSERT_TRUE(waitUntil([&] { return scene.kitLayer() && scene.kitLayer()->ready(); }, 20000));
    QImage full(1440, 900, QImage::Format_ARGB32_Premultiplied);
    // Black ground, so any spot the scene fails to paint counts as dark in the probe below.
    full.fill(Qt::black);
    scene.render(&full);
    QString dir = qEnvironmentVariable("QOR_TEST_OUTPUT");
    if (dir.isEmpty()) dir = QDir::tempPath() + QStringLiteral("/qor-test-output");
    QDir().mkpath(dir);
    for (int width : {900, 1400}) {
      full.scaledToWidth(width, Qt::SmoothTransformation)
          .save(dir + QStringLiteral("/bus_photo_scene_%1_%2.png").arg(width).arg(tone));
    }
    // The lit plate fills the scene, the board shows its content.
    int dark = 0;
    for (int y = 0; y < 900; y += 30)
      for (int x = 0; x < 1440; x += 30) dark += qGray(full.pixel(x, y)) < 4;
    // The probe grid is 48 by 30, or 1440 points, so fewer than 360 may be almost black. A lost
    // plate would leave far more than that.
    EXPECT_LT(dark, 48 * 30 / 4) << tone.toStdString();
    const PlateQuad q = *scene.q("whiteboard");
    // The swatch alone has a grey of about 245. The limit is much lower because dim, glare and
    // tint may take some of it, but an empty board would be near 0.
    EXPECT_GT(qGray(full.pixel(((q[0] + q[2]) / 2).toPoint())), 120) << "the whiteboard is light";
  }
  // The phone set.
  const std::shared_ptr<PhotoPlates> phone = generatedPlates(QStringLiteral("phone"));
  ASSERT_TRUE(phone);
  const TeamIdentity team = photoTeam();
  PhotoSceneInputs in = inputs(phone);
  // The phone scene is tried with the whiteboard as its single screen and without followers or
  // seat photos.
  in.followers.clear();
  in.seatPhotos.clear();
  QMap<QString, ScreenContent> board;
  board.insert(QStringLiteral("whiteboard"), {new Swatch(QColor(0xF5, 0xF6, 0xF8)), {644, 540}});
  PhotoBusScene scene(team, BusPalette::of(team), board, kNames, in);
  EXPECT_EQ(scene.size(), QSize(360, 640));
  scene.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene));
  grabToPng(&scene, QStringLiteral("bus_photo_scene_phone"));
  EXPECT_GT(qGray(scene.grab().toImage().pixel(150, 203)), 200) << "the board is clear up to its top";
}

}  // namespace
}  // namespace qor::test

#include "lib/ui/app_lifecycle.h"
#include "lib/ui/reduce_motion.h"

namespace qor::test {
namespace {

// The scene inside the immersion host on virtual time: the step-in clip
// follows the host's ticker, stands still while the window is hidden or
// minimised, and lets go of everything at the end; the camera then moves
// the layers that have a depth and leaves the board where it is.
class PhotoBusImmersionTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    // The base class comes first, since it sets up the virtual time that the rest of the test runs
    // on.
    VirtualTimeTest::SetUp();
    // Overrides the platform's setting, so that a machine with reduced motion switched on runs the
    // same test.
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);
    registerBusStepInProgram();
    registerPhotorealJerseyProgram();
  }
  void TearDown() override {
    // Destroys the host and scene while the motion they point to is alive; the events pumped next
    // clear up what was posted for later.
    window.reset();
    pumpEvents();
    AppLifecycle::instance().setStateForTesting(std::nullopt);
    setPlatformReduceMotionForTesting(std::nullopt);
    registerBusPlatePrograms();
  }
  // Advances in frames of 16 ms instead of one jump, so the ticker sees a run of frames. The span
  // is rounded up to whole frames: 1000 ms becomes 63 steps, or 1008 ms.
  void runFor(std::chrono::milliseconds span) {
    for (std::chrono::milliseconds t{0}; t < span; t += std::chrono::milliseconds(16))
      clock.advance(std::chrono::milliseconds(16));
    pumpEvents();
  }
  // Declared before the window, so it is destroyed after it; scene and host both hold a pointer to
  // it.
  BusMotion motion;
  std::unique_ptr<QWidget> window;
};

TEST_F(PhotoBusImmersionTest, TheStepInFollowsTheTickerAndTheCameraMovesDepthLayers) {
  using std::chrono::milliseconds;
  // The phone set: the small plate keeps the many repaints cheap.
  const std::shared_ptr<PhotoPlates> plates = generatedPlates(QStringLiteral("phone"));
  const TeamIdentity team = photoTeam();
  PhotoSceneInputs in;
  in.plates = plates;
  in.motion = &motion;
  window = std::make_unique<QWidget>();
  window->resize(360, 640);
  auto* scene = new PhotoBusScene(team, BusPalette::of(team), screens(), kNames, in);
  auto* host = new BusImmersion(&motion, scene, true, true, window.get());
  // Host, window and phone plate are all 360 by 640.
  host->setGeometry(0, 0, 360, 640);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  BusStepInLayer* stepIn = scene->stepInLayer();
  ASSERT_TRUE(stepIn);
  const int frames = plates->stepIn()->ref().frames;

  runFor(milliseconds(800));
  // The layer may still be catching up when the clock stops, so the frame index is read once it
  // has settled.
  ASSERT_TRUE(waitUntil([&] { return !stepIn->advancing(); }));
  const int shown = stepIn->shownIndex();
  EXPECT_EQ(shown, BusStepInLayer::targetFor(motion.stepVideo(), frames));
  // Rules out an empty success, in which target and shown frame agree because neither has left
  // frame 0.
  EXPECT_GT(shown, 0);
  QString dir = qEnvironmentVariable("QOR_TEST_OUTPUT");
  if (dir.isEmpty()) dir = QDir::tempPath() + QStringLiteral("/qor-test-output");
  QDir().mkpath(dir);
  window->grab().save(dir + QStringLiteral("/bus_photo_scene_step_in.png"));

  // Hidden, then minimised: the clip stands where it was.
  window->hide();
  // Longer than the 800 ms that brought the clip this far, so a ticker that kept running would
  // clearly show in the index checked below.
  runFor(milliseconds(1000));
  window->show();
  pumpEvents();
  // Stands for the minimised window. No time is run between showing the window and this line, so
  // the clip gets no chance to move in between.
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::hidden);
  runFor(milliseconds(1000));
  EXPECT_EQ(stepIn->shownIndex(), shown);
  EXPECT_FALSE(stepIn->advancing());
  AppLifecycle::instance().setStateForTesting(AppLifecycleState::resumed);

  // The rest of the step: the clip ends and the layer lets everything go.
  runFor(milliseconds(2000));
  EXPECT_DOUBLE_EQ(motion.enter(), 1);
  ASSERT_TRUE(waitUntil([&] { return !stepIn->advancing(); }));
  EXPECT_TRUE(stepIn->released());
  EXPECT_FALSE(stepIn->hasDecoders());

  // The camera: depth layers move, the board group does not.
  QWidget* kit = static_cast<BusParallax*>(scene->layer("plate-name-0"))->child();
  QWidget* board = scene->layer("board");
  const QRect kitBefore = kit->geometry();
  const QRect boardBefore = board->geometry();
  // The tv's movement is read from its mask, the region its quad covers, and not from the widget's
  // geometry.
  const QRegion tvBefore = scene->layer("screen-tv")->mask();
  // No events are pumped before the checks, so the layers have to follow the motion within this
  // call.
  motion.set({.parallax = QPointF(1, 1)});
  EXPECT_NE(kit->geometry(), kitBefore);
  EXPECT_EQ(board->geometry(), boardBefore);
  EXPECT_NE(scene->layer("screen-tv")->mask(), tvBefore) << "the tv moves with its depth";
}

}  // namespace
}  // namespace qor::test
