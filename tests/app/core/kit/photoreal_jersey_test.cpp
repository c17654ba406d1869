/*
 * Checks the photoreal jersey widget from its choice of plate folder to the pixels it paints. Most
 * tests fill an in-memory asset store, build settings, put the widget in a window whose size
 * decides between phone and desktop, and wait until loading ends before looking at plates,
 * texture, ticker or the flat fallback. The plate cache, status record, shader registry, jersey
 * art and reduced-motion override are shared by the whole process, so a test that changes one has
 * to put it back. Time runs on a virtual clock, while image decoding takes real time and has to be
 * waited for.
 */
#include "app/core/photoreal/photoreal_jersey.h"

#include "app/core/kit/kit_live.h"
#include "app/core/photoreal/photoreal_jersey_shader.h"
#include "app/core/photoreal/photoreal_status.h"
#include "app/core/team_identity/kit/kit_hero.h"
#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_identity/team_identity.h"
#include "lib/base/error.h"
#include "lib/routing/ticker_mode.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/kit/kit_test_kits.h"
#include "tests/app/core/kit/photoreal_test_plates.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonDocument>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace qor {
namespace {

using namespace std::chrono_literals;
using test::plateJson;

// Expected paths are one of these roots plus a bare folder name. The trailing slash belongs to the
// root, because the concatenation in the tables below adds none.
const QString kDesk = QStringLiteral("assets/photoreal/jersey_v3/desktop/");
const QString kPhone = QStringLiteral("assets/photoreal/jersey_v3/phone/");
const QString kLegacy = QStringLiteral("assets/photoreal/jersey/");

// The desktop column is asked for with the animation flag set in every row. The two front views
// that hang or sit on a torso answer with an "_anim" folder, while the backs and the flat view
// ignore the flag and name their still folder. The flat view also has no legacy folder, so it has
// nothing older to fall back on.
TEST(PhotorealJerseyViewTest, NamesFoldersAndSides) {
  struct Case {
    PhotorealJerseyView view;
    const char* text;
    KitSide side;
    QString desktopAnim;  // v3Dir(desktop, anim)
    QString phone;        // v3Dir(phone)
    std::optional<QString> legacy;
  };
  const Case cases[] = {
      {PhotorealJerseyView::hangerFront, "PhotorealJerseyView.hangerFront", KitSide::front,
       kDesk + "hanger_front_anim", kPhone + "hanger_front", kLegacy + "hanger_front"},
      {PhotorealJerseyView::hangerBack, "PhotorealJerseyView.hangerBack", KitSide::back, kDesk + "hanger_back",
       kPhone + "hanger_back", kLegacy + "hanger_back"},
      {PhotorealJerseyView::torsoFront, "PhotorealJerseyView.torsoFront", KitSide::front, kDesk + "torso_front_anim",
       kPhone + "torso_front", kLegacy + "torso_front"},
      {PhotorealJerseyView::torsoBack, "PhotorealJerseyView.torsoBack", KitSide::back, kDesk + "torso_back",
       kPhone + "torso_back", kLegacy + "torso_back"},
      {PhotorealJerseyView::flatFront, "PhotorealJerseyView.flatFront", KitSide::front, kDesk + "flat_front",
       kPhone + "flat_front", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.view.toString(), c.text);
    EXPECT_EQ(c.view.side(), c.side);
    EXPECT_EQ(c.view.v3Dir(false, true), c.desktopAnim);
    EXPECT_EQ(c.view.v3Dir(true), c.phone);
    EXPECT_EQ(c.view.legacyFolder(), c.legacy);
  }
  EXPECT_EQ(PhotorealJerseyView::of(KitSide::front), PhotorealJerseyView::torsoFront);
  EXPECT_EQ(PhotorealJerseyView::of(KitSide::back), PhotorealJerseyView::torsoBack);
}

TEST(PhotorealJerseyViewTest, TextureScalesAreFlooredAndCapped) {
  struct Case {
    bool v3;
    double width;
    double dpr;
    double expected;
  };
  const Case cases[] = {
      {true, 10, 1, 1.5},   {true, 224, 1, 0.85 * 1.3}, {true, 800, 2, 6.0}, {true, 300, 1, 300 * 0.85 / 224 * 1.3},
      {false, 10, 1, 2.0},  {false, 400, 1, 400 * 0.6 / 96 * 1.3},          {false, 2000, 1, 9.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v3 << " " << c.width << " " << c.dpr);
    // Some rows hold the raw formula value, such as 0.85 x 1.3 = 1.105, so the expectation is
    // clamped here to the limits of its own layout before it is compared.
    EXPECT_NEAR(PhotorealJersey::textureScaleFor(c.v3, c.width, c.dpr), std::clamp(c.expected, c.v3 ? 1.5 : 2.0, c.v3 ? 6.0 : 9.0),
                1e-9);
  }
  // The shorter side decides, whatever the orientation: 1200 x 599 is a phone, and 600 x 900 is
  // not, since 600 itself already counts as a desktop.
  EXPECT_TRUE(PhotorealJersey::phoneOf(QSize(1200, 599)));
  EXPECT_FALSE(PhotorealJersey::phoneOf(QSize(600, 900)));
  EXPECT_FALSE(PhotorealJersey::phoneOf(QSize()));  // no media size: a desktop
}

// A texture builder that counts its calls and the scales it was asked for.
struct CountingTextures {
  int calls = 0;
  QList<double> scales;
  std::shared_ptr<const PhotorealTextureBuilder> builder() {
    // The lambda keeps a pointer to this counter, so the counter must outlive every view that
    // holds the builder. The fixture owns both and drops the window first.
    return std::make_shared<const PhotorealTextureBuilder>([this](double scale) -> std::optional<QImage> {
      ++calls;
      scales << scale;
      // Two sides of 240 x 250 units lie next to each other, so a scale of 2.5 gives an image of
      // 1200 x 625 pixels.
      QImage image(int(std::lround(480 * scale)), int(std::lround(250 * scale)), QImage::Format_RGBA8888);
      image.fill(QColor(200, 30, 40));
      return image;
    });
  }
};

// What the view paints, on a transparent ground.
QImage shotOf(QWidget* w) {
  QImage image(w->size(), QImage::Format_RGBA8888_Premultiplied);
  // A new QImage has undefined pixels, so it must be cleared before rendering. Because the window
  // background is left out of the render flags, places the jersey does not cover stay transparent
  // and tests can read their alpha.
  image.fill(Qt::transparent);
  w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image.convertToFormat(QImage::Format_RGBA8888);
}

// Gives each test its own plate store, a counting texture builder and a registered shader program,
// with an empty status record. Tests change the settings or add folders first and call show()
// afterwards, because the view begins to load as soon as it is shown with them.
class PhotorealJerseyTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    registerPhotorealJerseyProgram();
    PhotorealStatus::instance().resetForTesting();
  }
  void TearDown() override {
    // The window goes first, while the virtual clock, the plate scope and the texture counter
    // still exist, and pumping events then lets deliveries that were already queued run out. The
    // reduced-motion override is cleared here so that it cannot leak into the next test.
    window_.reset();
    test::pumpEvents();
    setPlatformReduceMotionForTesting(std::nullopt);
    PhotorealStatus::instance().resetForTesting();
    VirtualTimeTest::TearDown();
  }

  PhotorealJerseySettings settings(PhotorealJerseyView view, bool animate = false) {
    PhotorealJerseySettings s;
    s.rendition = test::classicRendition(KitTemplate::hoops);
    s.monogram = QStringLiteral("AB");
    s.view = view;
    s.animate = animate;
    s.textureFor = textures.builder();
    return s;
  }

  // The window size chooses phone or desktop plates and the jersey size sets the texture scale, so
  // the two are separate arguments. The window owns the jersey, and a second call replaces the
  // window: pointers returned by an earlier call dangle from then on.
  PhotorealJersey* show(PhotorealJerseySettings s, QSize window = QSize(1200, 900), QSize jersey = QSize(400, 500)) {
    window_ = std::make_unique<QWidget>();
    window_->resize(window);
    auto* j = new PhotorealJersey(std::move(s), window_.get());
    j->setGeometry(QRect(QPoint(0, 0), jersey));
    window_->show();
    return j;
  }

  // Waits (real time: the images decode on pool threads) until the view settled.
  static bool settled(PhotorealJersey* j) {
    // Settled means that loading has ended, not that it succeeded. A view that found no plates
    // settles too, which is why tests go on to check showsFallback() or plates().
    return test::waitUntil([j] { return !j->isLoading(); });
  }

  // Members are destroyed in reverse order, so the window has to stay declared after the plate
  // scope and the counter that its jersey uses.
  test::PhotorealPlatesScope scope;
  CountingTextures textures;
  std::unique_ptr<QWidget> window_;
};

// Lists the folders in the order the view tries them: animated before still, v3 before legacy. A
// legacy animated folder appears just for the front hanger on a desktop; the phone and the torso
// go straight to the legacy still. No folder exists in the store here, so each view settles
// without plates and its ticker must stay off.
TEST_F(PhotorealJerseyTest, CandidatesFollowViewDeviceAndMotion) {
  struct Case {
    const char* why;
    PhotorealJerseyView view;
    bool animate;
    bool phone;
    bool reduced;
    QStringList expected;
  };
  const Case cases[] = {
      {"animated front hanger on a desktop", PhotorealJerseyView::hangerFront, true, false, false,
       {kDesk + "hanger_front_anim", kDesk + "hanger_front", kLegacy + "hanger_front_anim", kLegacy + "hanger_front"}},
      {"animated front hanger on a phone", PhotorealJerseyView::hangerFront, true, true, false,
       {kPhone + "hanger_front_anim", kPhone + "hanger_front", kLegacy + "hanger_front"}},
      {"still front hanger", PhotorealJerseyView::hangerFront, false, false, false,
       {kDesk + "hanger_front", kLegacy + "hanger_front"}},
      {"reduced motion", PhotorealJerseyView::hangerFront, true, false, true,
       {kDesk + "hanger_front", kLegacy + "hanger_front"}},
      {"animated front torso", PhotorealJerseyView::torsoFront, true, false, false,
       {kDesk + "torso_front_anim", kDesk + "torso_front", kLegacy + "torso_front"}},
      {"backs never animate", PhotorealJerseyView::hangerBack, true, false, false,
       {kDesk + "hanger_back", kLegacy + "hanger_back"}},
      {"torso back", PhotorealJerseyView::torsoBack, true, true, false, {kPhone + "torso_back", kLegacy + "torso_back"}},
      {"the flat view", PhotorealJerseyView::flatFront, true, false, false, {kDesk + "flat_front"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The override is set before the view is made, so that its first list of candidates already
    // follows it. Reduced motion gives the same list as a still view.
    setPlatformReduceMotionForTesting(std::optional<bool>(c.reduced));
    PhotorealJersey* j = show(settings(c.view, c.animate), c.phone ? QSize(420, 800) : QSize(1200, 900));
    EXPECT_EQ(j->candidates(), c.expected);
    EXPECT_TRUE(settled(j));
    EXPECT_FALSE(j->tickerRunning());
  }
}

TEST_F(PhotorealJerseyTest, AWindowThatShrinksBelow600SwitchesToThePhonePlates) {
  PhotorealJersey* j = show(settings(PhotorealJerseyView::torsoFront));
  EXPECT_EQ(j->candidates().first(), kDesk + "torso_front");
  // The width stays at 1200 and the height alone drops below 600, so this also shows that the
  // shorter side counts. The candidates are checked at once, without waiting for the new load.
  window_->resize(1200, 590);
  EXPECT_TRUE(j->isPhone());
  EXPECT_EQ(j->candidates().first(), kPhone + "torso_front");
  EXPECT_TRUE(settled(j));
}

// Covers both ways to end on the flat kit: no folder that loads, or plates without a shader to
// draw them. The fallback must keep the side and the proportions of the photoreal view, so that a
// layout does not jump: at a width of 400 an aspect of 0.8 asks for a height of 500, and the
// square flat view for 400.
TEST_F(PhotorealJerseyTest, FallsBackToTheFlatKitWhenPlatesOrShaderAreMissing) {
  struct Case {
    const char* why;
    PhotorealJerseyView view;
    bool plates;
    bool shader;
    double aspect;
  };
  const Case cases[] = {
      {"no plates", PhotorealJerseyView::hangerFront, false, true, 0.8},
      {"no plates for the flat view", PhotorealJerseyView::flatFront, false, true, 1.0},
      {"no shader", PhotorealJerseyView::hangerFront, true, false, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    test::PhotorealPlatesScope local;  // a fresh cache and shader for each case
    if (c.plates) local.assets().addFolder(kDesk + "hanger_front", plateJson(R"(, "layout": "v3")"));
    // Loaded programs are kept even after their asset is unregistered, so this has an effect only
    // because the local scope starts without one. It must also happen before the view is shown.
    if (!c.shader) FragmentProgram::unregisterAsset(PhotorealShaders::jerseyAsset());
    // The status record is shared, and the check below expects exactly one entry, so what an
    // earlier case recorded has to go first.
    PhotorealStatus::instance().resetForTesting();
    PhotorealJersey* j = show(settings(c.view));
    ASSERT_TRUE(settled(j));
    EXPECT_TRUE(j->showsFallback());
    ASSERT_TRUE(j->fallback());
    EXPECT_TRUE(j->fallback()->isVisible());
    EXPECT_EQ(j->fallback()->settings().side, c.view.side());
    EXPECT_TRUE(j->fallback()->settings().sponsors.isEmpty());
    EXPECT_DOUBLE_EQ(j->aspectRatio(), c.aspect);
    EXPECT_EQ(j->heightForWidth(400), int(std::lround(400 / c.aspect)));
    // Padded by 24 inside the jersey's box.
    EXPECT_EQ(j->fallback()->geometry().left(), 24);
    if (!c.plates) {
      // Only the last folder's failure is recorded.
      const auto& fallbacks = PhotorealStatus::instance().fallbacks();
      ASSERT_EQ(fallbacks.size(), 1);
      EXPECT_EQ(fallbacks.first().first, "jersey plates " + j->candidates().last().section('/', -1));
    }
    // The "no shader" case took the program out of the registry. Putting it back each time keeps
    // the cases independent of their order.
    registerPhotorealJerseyProgram();
  }
}

TEST_F(PhotorealJerseyTest, PlatesShaderAndTextureDrawTheJersey) {
  // The plate images are tiny because the shader works on the CPU and the test needs one flat
  // colour. The jersey box of 400 x 500 has the aspect of the plate size in the JSON, 80 x 100, so
  // the plate fills it.
  scope.assets().addFolder(kDesk + "hanger_front", plateJson(R"(, "layout": "v3")"), QSize(8, 10));
  PhotorealJersey* j = show(settings(PhotorealJerseyView::hangerFront));
  ASSERT_TRUE(settled(j));
  ASSERT_FALSE(j->showsFallback());
  EXPECT_FALSE(j->fallback() && j->fallback()->isVisible());
  EXPECT_DOUBLE_EQ(j->aspectRatio(), 0.8);
  // The window may still settle its size once after the first paint (a
  // loaded machine), which is a new texture scale; reuse has its own test.
  EXPECT_GE(textures.calls, 1);
  EXPECT_LE(textures.calls, 2);
  EXPECT_FALSE(j->texture().isNull());
  EXPECT_FALSE(j->painter()->framePosition());  // a still set
  EXPECT_TRUE(PhotorealStatus::instance().shown().contains("jersey plates hanger_front"));
  // White plates: the whole box is cloth and shows the texture's red.
  const QImage shot = shotOf(j);
  const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
  // The texture is a plain (200, 30, 40), but lighting changes the exact values, so the limits ask
  // only for a clear red.
  EXPECT_GT(centre.red(), 150);
  EXPECT_LT(centre.green(), 120);
}

// Zero frames make the first folder's JSON invalid, so the view must go on to the still folder.
// The exposure of 0.9 marks which set was loaded. A refusal followed by a success leaves the list
// of fallbacks empty, because the view did get its plates.
TEST_F(PhotorealJerseyTest, ARefusedPlateSetMakesTheViewTryTheNextFolder) {
  scope.assets().addFolder(kDesk + "torso_front_anim", plateJson(R"(, "cols": 4, "frames": 0, "layout": "v3")"));
  scope.assets().addFolder(kDesk + "torso_front", plateJson(R"(, "layout": "v3", "exposure": 0.9)"));
  PhotorealJersey* j = show(settings(PhotorealJerseyView::torsoFront, true));
  ASSERT_TRUE(settled(j));
  ASSERT_TRUE(j->plates());
  EXPECT_EQ(j->plates()->exposure, 0.9);
  EXPECT_FALSE(j->showsFallback());
  EXPECT_TRUE(PhotorealStatus::instance().fallbacks().isEmpty());
  EXPECT_FALSE(j->tickerRunning());  // the still set that loaded does not animate
}

TEST_F(PhotorealJerseyTest, AnimatedPlatesTickOnTheFrameTicker) {
  // The sheet of 32 x 20 pixels holds 4 x 2 cells of 8 x 10 pixels, one for each of the 8 frames.
  scope.assets().addFolder(kDesk + "hanger_front_anim",
                           plateJson(R"(, "cols": 4, "rows": 2, "frames": 8, "fps": 6, "layout": "v3")"), QSize(32, 20));
  scope.assets().addFolder(kDesk + "hanger_front", plateJson(R"(, "layout": "v3")"));
  // Small: every frame repaints, and the shader runs on the CPU.
  PhotorealJersey* j = show(settings(PhotorealJerseyView::hangerFront, true), QSize(1200, 900), QSize(40, 50));
  ASSERT_TRUE(settled(j));
  ASSERT_TRUE(j->tickerRunning());
  ASSERT_TRUE(j->painter()->framePosition());
  EXPECT_EQ(j->framePosition(), 0.0);
  struct Step {
    std::chrono::milliseconds advance;
    double expected;  // (seconds since the start x 6) modulo 8
  };
  // The advances add up, because the clock is not reset between steps. After 2 s the position is
  // 12 modulo 8 = 4, and after 2.25 s it is 13.5 modulo 8 = 5.5, so the last two steps also cover
  // the wrap.
  const Step steps[] = {{500ms, 3.0}, {500ms, 6.0}, {1000ms, 4.0}, {250ms, 5.5}};
  for (const Step& s : steps) {
    clock.advance(s.advance);
    // Frames land every 16 ms: the position is at most one frame behind.
    EXPECT_NEAR(j->framePosition(), s.expected, 6 * 0.017);
    EXPECT_GE(j->framePosition(), 0);
    EXPECT_LT(j->framePosition(), 8);
  }
  // A page the router keeps hidden pauses it; shown again, it plays from the start.
  routing::TickerMode::setEnabled(window_.get(), false);
  EXPECT_FALSE(j->tickerRunning());
  EXPECT_EQ(j->framePosition(), 0.0);
  routing::TickerMode::setEnabled(window_.get(), true);
  EXPECT_TRUE(j->tickerRunning());
  clock.advance(500ms);
  EXPECT_NEAR(j->framePosition(), 3.0, 6 * 0.017);
  // Still from here on: the animated folder is no longer a candidate.
  PhotorealJerseySettings still = j->settings();
  still.animate = false;
  j->setSettings(still);
  // The old set may still be in place right after the settings change, so the wait looks for the
  // still set itself: it has one frame, the animated one has 8.
  ASSERT_TRUE(test::waitUntil([&] { return j->plates() && j->plates()->frames == 1; }));
  EXPECT_FALSE(j->tickerRunning());
  EXPECT_EQ(j->framePosition(), 0.0);
  EXPECT_FALSE(j->painter()->framePosition());
}

// The still folder itself carries two frames here. Reduced motion therefore has to stop the ticker
// as well as leave out the "_anim" folder, since choosing another folder would not be enough.
TEST_F(PhotorealJerseyTest, ReducedMotionKeepsAnimatedPlatesStill) {
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  scope.assets().addFolder(kDesk + "torso_front", plateJson(R"(, "cols": 2, "frames": 2, "fps": 4, "layout": "v3")"),
                           QSize(16, 10));
  PhotorealJersey* j = show(settings(PhotorealJerseyView::torsoFront, true));
  ASSERT_TRUE(settled(j));
  EXPECT_FALSE(j->tickerRunning());
  clock.advance(1s);
  EXPECT_EQ(j->framePosition(), 0.0);
}

// The wanted scale is rounded to the nearest half, and a texture is built only when that result
// changes. 2.6 and 2.7 both round to 2.5 and reuse the first texture; 2.2 rounds to 2.0 and 2.8 to
// 3.0, so each of those costs one more call.
TEST_F(PhotorealJerseyTest, TheTextureIsMadeAgainOnlyForANewHalfStepOrNewInputs) {
  scope.assets().addFolder(kDesk + "torso_back", plateJson(R"(, "layout": "v3")"));
  // Width for a scale: w x 0.85 / 224 x 1.3 (device pixel ratio 1).
  const auto widthFor = [](double scale) { return int(std::lround(scale * 224 / (0.85 * 1.3))); };
  PhotorealJersey* j = show(settings(PhotorealJerseyView::torsoBack), QSize(1200, 900), QSize(widthFor(2.3), 2000));
  ASSERT_TRUE(settled(j));
  struct Step {
    double scale;
    int calls;
    double made;
  };
  const Step steps[] = {{2.3, 1, 2.5}, {2.6, 1, 2.5}, {2.7, 1, 2.5}, {2.2, 2, 2.0}, {2.8, 3, 3.0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.scale);
    j->resize(widthFor(s.scale), 2000);
    EXPECT_EQ(textures.calls, s.calls);
    EXPECT_EQ(j->textureScale(), s.made);
  }
  // Equal inputs keep it, a new font family too; a new monogram does not.
  j->setSettings(j->settings());
  QFont font = j->font();
  font.setFamily(QStringLiteral("DejaVu Serif"));
  j->setFont(font);
  EXPECT_EQ(textures.calls, 3);
  PhotorealJerseySettings renamed = j->settings();
  renamed.monogram = QStringLiteral("CD");
  j->setSettings(renamed);
  EXPECT_EQ(textures.calls, 4);
}

// The first load is held at a gate while the settings move on to another view, so the two loads
// finish in the reverse of the order they began. The exposures, 0.5 and 0.7, tell which result the
// view took.
TEST_F(PhotorealJerseyTest, OnlyTheNewestLoadChangesTheView) {
  scope.assets().addFolder(kDesk + "hanger_front", plateJson(R"(, "layout": "v3", "exposure": 0.5)"));
  scope.assets().addFolder(kDesk + "torso_front", plateJson(R"(, "layout": "v3", "exposure": 0.7)"));
  scope.assets().gate(kDesk + "hanger_front");
  PhotorealJersey* j = show(settings(PhotorealJerseyView::hangerFront));
  PhotorealJerseySettings torso = j->settings();
  torso.view = PhotorealJerseyView::torsoFront;
  j->setSettings(torso);
  ASSERT_TRUE(settled(j));
  ASSERT_TRUE(j->plates());
  EXPECT_EQ(j->plates()->exposure, 0.7);
  // The older load ends now: it changes nothing.
  scope.assets().open(kDesk + "hanger_front");
  // Four reads, plate.json and three images, show that the older load really got through its
  // files. The pause of 100 ms after it gives the decoding threads time to deliver, as there is no
  // visible change to wait for.
  ASSERT_TRUE(test::waitUntil([&] { return scope.assets().readsUnder(kDesk + "hanger_front") == 4; }));
  test::pumpEvents();
  test::waitUntil([] { return false; }, 100);
  EXPECT_EQ(j->plates()->exposure, 0.7);
}

// The logo address is passed beside the JSON, so a crest mode of "logo" needs both the JSON and
// the second argument to describe an uploaded logo.
TeamIdentity identityWith(const char* json, std::optional<QString> logo = std::nullopt) {
  return TeamIdentity::fromJson(QJsonDocument::fromJson(json).object(), QStringLiteral("Alpha"), {.logoUrl = logo});
}

// The hanger comes wrapped in an aspect box that holds the jersey as its child. Focus starts the
// animation for the front alone, and no texture builder is set, which leaves the jersey to make
// the texture from its own rendition.
TEST_F(PhotorealJerseyTest, TheHangerArtChoosesViewMotionAndTheFlatArt) {
  const PhotorealJerseyArt art;
  EXPECT_EQ(art.hook(), QPointF(0.548, 0.042));
  const TeamIdentity designed = identityWith(R"({"crest":{"mode":"designed"}})");
  struct Case {
    const char* why;
    bool back;
    bool focused;
    PhotorealJerseyView view;
    bool animate;
  };
  const Case cases[] = {
      {"front", false, false, PhotorealJerseyView::hangerFront, false},
      {"focused front plays", false, true, PhotorealJerseyView::hangerFront, true},
      {"focused back stays still", true, true, PhotorealJerseyView::hangerBack, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::unique_ptr<QWidget> hanger(art.hanger(designed, c.back, c.focused));
    auto* box = dynamic_cast<JerseyAspectBox*>(hanger.get());
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->aspect(), 0.8);
    auto* jersey = dynamic_cast<PhotorealJersey*>(box->child());
    ASSERT_TRUE(jersey);
    EXPECT_EQ(jersey->settings().view, c.view);
    EXPECT_EQ(jersey->settings().animate, c.animate);
    EXPECT_EQ(jersey->settings().parameter, 0.35);
    EXPECT_FALSE(jersey->settings().textureFor);
    // The result does not matter here. Waiting lets the load end before the box, and the jersey in
    // it, is deleted at the end of the loop body.
    settled(jersey);
  }
  // An uploaded logo on the chest: drawn flat, and recorded.
  std::unique_ptr<QWidget> flat(
      art.hanger(identityWith(R"({"crest":{"mode":"logo"}})", QStringLiteral("https://x.test/logo.png")), false, true));
  // The flat drawing is recognised by its object name and by having no photoreal jersey below it.
  // Focus was requested as well, and it does not change that choice.
  EXPECT_EQ(flat->objectName(), "flat-jersey-hanger");
  EXPECT_FALSE(flat->findChild<PhotorealJersey*>());
  EXPECT_FALSE(PhotorealStatus::instance().fallbacks().isEmpty());
}

// With photoreal on, the kit hero's live view of each side is the photoreal
// torso of that side, animated; a turn keeps both views; a kit with an
// uploaded-logo crest stays the flat live kit; off again, the flat kit.
TEST_F(PhotorealJerseyTest, TheKitHeroShowsThePhotorealTorsoOfEachSideWhenInstalled) {
  const TeamIdentity designed = identityWith(R"({"crest":{"mode":"designed"}})");
  // Installing sets process-wide state: the jersey art and the builder for live kits. It has to
  // come before the heroes are built, and it is undone further down.
  installPhotoreal();
  ASSERT_TRUE(liveKitJerseyBuilder());
  {
    KitHero hero(designed, KitHero::Options{});
    hero.resize(320, 520);
    for (const auto& [side, view] : {std::pair{KitSide::front, PhotorealJerseyView(PhotorealJerseyView::torsoFront)},
                                     std::pair{KitSide::back, PhotorealJerseyView(PhotorealJerseyView::torsoBack)}}) {
      auto* jersey = qobject_cast<PhotorealJersey*>(hero.sideView(side));
      ASSERT_NE(jersey, nullptr) << int(side);
      EXPECT_EQ(jersey->settings().view, view);
      EXPECT_TRUE(jersey->settings().animate);
      EXPECT_EQ(jersey->settings().parameter, 0.35);
      EXPECT_EQ(jersey->settings().crest, kitCrestOf(designed));
      EXPECT_EQ(jersey->settings().rendition, resolveKitRendition(designed).rendition);
      // A side is shown either by the photoreal view or by the flat one, so a null flat view
      // confirms that the hero did not build both.
      EXPECT_EQ(hero.flatView(side), nullptr);
    }
    QWidget* front = hero.sideView(KitSide::front);
    QWidget* back = hero.sideView(KitSide::back);
    hero.turn();
    // The pointers are compared rather than the settings, because rebuilding an equal view would
    // load its plates and make its texture again.
    EXPECT_EQ(hero.sideView(KitSide::front), front) << "a turn keeps the views it has";
    EXPECT_EQ(hero.sideView(KitSide::back), back);
    for (QWidget* w : {front, back}) settled(static_cast<PhotorealJersey*>(w));
  }
  {
    const TeamIdentity logo = identityWith(R"({"crest":{"mode":"logo"},"kit":{"logos":{"chest":"crest"}}})",
                                           QStringLiteral("https://x.test/logo.png"));
    KitHero hero(logo, KitHero::Options{});
    EXPECT_NE(hero.flatView(KitSide::front), nullptr) << "an uploaded-logo crest is drawn flat";
    EXPECT_EQ(qobject_cast<PhotorealJersey*>(hero.sideView(KitSide::front)), nullptr);
  }
  PhotorealStatus::instance().resetForTesting();
  // Clearing the art instance removes the live builder too. A hero built from now on uses the flat
  // kit even for the designed crest that was photoreal above.
  JerseyArt::setInstance(nullptr);
  EXPECT_FALSE(liveKitJerseyBuilder());
  KitHero flat(designed, KitHero::Options{});
  EXPECT_NE(flat.flatView(KitSide::front), nullptr);
}

// The framed jersey has a single candidate, as the flat view has neither an animated nor a legacy
// folder. If that one folder fails, the flat kit is what remains.
TEST_F(PhotorealJerseyTest, TheFramedJerseyIsTheStillFlatView) {
  const TeamIdentity identity = identityWith(R"({"crest":{"mode":"designed"}})");
  std::unique_ptr<PhotorealJersey> j(photorealJerseyFor(identity));
  EXPECT_EQ(j->settings().view, PhotorealJerseyView::flatFront);
  EXPECT_FALSE(j->settings().animate);
  EXPECT_EQ(j->settings().monogram, identity.monogram());
  EXPECT_EQ(j->settings().crest, kitCrestOf(identity));
  EXPECT_EQ(j->candidates(), QStringList{kDesk + "flat_front"});
  settled(j.get());
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// A hooped kit in the v3 layout (front left, back right): navy and white
// hoops, a red collar band and red cuffs, a white chest panel on the front.
QImage hoopedTexture(double s) {
  // The width of one side is rounded first and then doubled, so both halves have the same number
  // of pixels at any scale. At 1.5 a side is 360 wide and the image 720 x 375.
  const int w = int(std::lround(240 * s));
  const int h = int(std::lround(250 * s));
  QImage image(2 * w, h, QImage::Format_RGBA8888);
  image.fill(QColor(20, 34, 84));
  QPainter p(&image);
  p.scale(s, s);
  for (int side = 0; side < 2; ++side) {
    p.save();
    p.translate(240 * side, 0);
    // Hoops start at 60, 104, 148, 192 and 236. The last would reach 256 and is cut off by the
    // lower edge of the image at 250.
    for (int y = 60; y < 250; y += 44) p.fillRect(QRectF(0, y, 240, 20), QColor(236, 236, 230));
    p.fillRect(QRectF(80, 0, 80, 38), QColor(200, 30, 40));
    p.fillRect(QRectF(0, 106, 60, 40), QColor(200, 30, 40));
    p.fillRect(QRectF(180, 106, 60, 40), QColor(200, 30, 40));
    if (side == 0) p.fillRect(QRectF(96, 70, 48, 16), QColor(250, 200, 40));
    p.restore();
  }
  return image;
}

// Runs the real plates from the resources through the whole path, at two sizes for each view. The
// checks look for features that hold at either size, such as opaque cloth, clear corners, bands
// and the hook, and do not compare with stored images.
TEST_F(PhotorealJerseyTest, TheShippedPlatesDressAHoopedKit) {
  PhotorealPlateCache resources(std::make_shared<ResourcePhotorealAssets>());
  // The shared cache now points to a local object. The window has to be gone and the pointer set
  // back before this function returns, which is what its last two lines do.
  PhotorealPlateCache::setAppForTesting(&resources);
  const QString out = qEnvironmentVariable("QOR_PHOTOREAL_PREVIEW");
  struct Case {
    PhotorealJerseyView view;
    const char* name;
  };
  const Case cases[] = {{PhotorealJerseyView::hangerFront, "hanger_front"},
                        {PhotorealJerseyView::hangerBack, "hanger_back"},
                        {PhotorealJerseyView::torsoFront, "torso_front"},
                        {PhotorealJerseyView::torsoBack, "torso_back"},
                        {PhotorealJerseyView::flatFront, "flat_front"}};
  for (const Case& c : cases) {
    for (const int width : {256, 512}) {
      SCOPED_TRACE(testing::Message() << c.name << " " << width);
      PhotorealJerseySettings s = settings(c.view);
      s.textureFor = std::make_shared<const PhotorealTextureBuilder>(
          [](double scale) -> std::optional<QImage> { return hoopedTexture(scale); });
      // The flat view is square and the others are 4 to 5, so a width of 256 gives a height of 256
      // or 320. Matching the box to the plate leaves no margins, and the fractions below then
      // refer to the plate itself.
      const int height = c.view == PhotorealJerseyView::flatFront ? width : width * 5 / 4;
      PhotorealJersey* j = show(std::move(s), QSize(1200, 900), QSize(width, height));
      ASSERT_TRUE(settled(j));
      ASSERT_FALSE(j->showsFallback());
      const QImage shot = shotOf(j);
      // Setting the environment variable to a folder keeps the pictures for a look by eye, for
      // example jersey_hanger_front_256.png. Without it nothing is written.
      if (!out.isEmpty()) shot.save(out + QStringLiteral("/jersey_%1_%2.png").arg(c.name).arg(width));
      const auto at = [&](double fx, double fy) { return shot.pixelColor(int(fx * shot.width()), int(fy * shot.height())); };
      // Cloth in the middle of the chest, nothing in the bottom corners.
      EXPECT_EQ(at(0.5, 0.62).alpha(), 255);
      EXPECT_EQ(at(0.02, 0.98).alpha(), 0);
      EXPECT_EQ(at(0.98, 0.98).alpha(), 0);
      // The hoops show as light and dark bands down the body.
      int light = 0, dark = 0;
      // Samples the centre line in steps of one percent. Before shading the hoops have a lightness
      // of 233 and the navy 52, so 140 separates them with room for light and folds, and pixels
      // that are not fully opaque are left out.
      for (double fy = 0.4; fy < 0.85; fy += 0.01) {
        const QColor c2 = at(0.5, fy);
        if (c2.alpha() < 255) continue;
        (c2.lightness() > 140 ? light : dark) += 1;
      }
      EXPECT_GT(light, 5);
      EXPECT_GT(dark, 5);
      if (c.view == PhotorealJerseyView::hangerFront || c.view == PhotorealJerseyView::hangerBack) {
        // The hook's curl sits at the art's hook point.
        bool hook = false;
        // The hook is thin, so a patch of 7 x 7 pixels is searched. At 256 x 320 it is centred
        // near (140, 13), with the rows running from 11 to 17.
        for (int dy = -2; dy <= 4; ++dy)
          for (int dx = -3; dx <= 3; ++dx)
            hook |= shot.pixelColor(int(0.548 * shot.width()) + dx, int(0.042 * shot.height()) + dy).alpha() > 128;
        EXPECT_TRUE(hook);
      }
    }
  }
  window_.reset();
  PhotorealPlateCache::setAppForTesting(&scope.cache());
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// A builder that throws counts as having answered for that scale. Going from 400 to 402 pixels
// moves the scale from about 1.97 to 1.98, and both round to 2.0, so no second call may follow.
TEST_F(PhotorealJerseyTest, ATextureMakerThatThrowsNeitherAbortsNorAsksAgain) {
  scope.assets().addFolder(kDesk + "hanger_back", plateJson(R"(, "layout": "v3")"));
  int calls = 0;
  PhotorealJerseySettings s = settings(PhotorealJerseyView::hangerBack);
  s.textureFor = std::make_shared<const PhotorealTextureBuilder>([&calls](double) -> std::optional<QImage> {
    ++calls;
    throw Error(QStringLiteral("FormatException"), QStringLiteral("\"angle\" is no number"));
  });
  PhotorealJersey* j = show(std::move(s));
  ASSERT_TRUE(settled(j));
  EXPECT_EQ(calls, 1);
  // The classic rendition's texture stands in; the same width asks nothing again.
  j->resize(j->width() + 2, j->height());
  EXPECT_EQ(calls, 1);
}

TEST_F(PhotorealJerseyTest, AClassicKitIsDressedThroughItsOwnTexture) {
  scope.assets().addFolder(kDesk + "torso_front", plateJson(R"(, "layout": "v3")"));
  PhotorealJerseySettings s = settings(PhotorealJerseyView::torsoFront);
  // Without a builder the view makes the texture from its rendition. The width check shows the v3
  // arrangement of two sides of 240 units: at a scale of 2.0 that is 960 pixels.
  s.textureFor.reset();
  PhotorealJersey* j = show(std::move(s));
  ASSERT_TRUE(settled(j));
  EXPECT_FALSE(j->showsFallback());
  EXPECT_EQ(j->texture().width(), int(std::lround(240 * j->textureScale())) * 2);
}

// read is drawn as the classic rendition, photoreal still.
TEST_F(PhotorealJerseyTest, AHostileStoredDesignIsDressedClassic) {
  scope.assets().addFolder(kDesk + "torso_back", plateJson(R"(, "layout": "v3")"));
  PhotorealJerseySettings s = settings(PhotorealJerseyView::torsoBack);
  s.textureFor.reset();
  // The angle is text where a number belongs and the scale is zero. The view must still settle
  // with a texture and without the flat fallback, so a bad stored pattern costs the pattern and
  // not the photoreal look.
  s.rendition = s.rendition.withV3(KitV3Look{
      QJsonDocument::fromJson(R"({"pattern": "waves", "angle": "30", "scale": 0, "colors": ["#FF0000"]})").object(),
      QStringLiteral("Alpha"), QStringLiteral("AB")});
  PhotorealJersey* j = show(std::move(s));
  ASSERT_TRUE(settled(j));
  EXPECT_FALSE(j->showsFallback());
  EXPECT_FALSE(j->texture().isNull());
}

}  // namespace
}  // namespace qor

namespace qor {
namespace {

TEST_F(PhotorealJerseyTest, InstallingPhotorealMakesItTheJerseyArtAndLoadsItsShader) {
  // The fixture has already registered the shader. Taking it out first makes the later load prove
  // that installPhotoreal() registers it by itself.
  FragmentProgram::unregisterAsset(PhotorealShaders::jerseyAsset());
  EXPECT_EQ(JerseyArt::instance().hook(), QPointF(0.5, 0.135));  // the flat kind
  installPhotoreal();
  EXPECT_EQ(JerseyArt::instance().hook(), QPointF(0.548, 0.042));
  EXPECT_TRUE(test::run(PhotorealShaders::jersey()));
  // The art instance outlives the test, so it is cleared again, and the hook point shows that the
  // flat art is back.
  JerseyArt::setInstance(nullptr);
  EXPECT_EQ(JerseyArt::instance().hook(), QPointF(0.5, 0.135));
}

}  // namespace
}  // namespace qor
