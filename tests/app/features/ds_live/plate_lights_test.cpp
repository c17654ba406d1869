// The plate-light program: the team car's cabin lit through it for each time
// of day and in the team's colours, the inputs the bus adds, its fast row
// form against the pixel form, and its check at the team car's load.
#include "app/core/photoreal/plate_light_program.h"

#include "app/core/photoreal/photoreal_shader_check.h"
#include "app/core/photoreal/photoreal_status.h"
#include "app/features/ds_live/car/cabin_builder.h"
#include "app/features/ds_live/car/car_assets.h"
#include "tests/app/features/ds_live/car_test_plates.h"
#include "tests/support/harness/test_helpers.h"

#include <QDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace qor {
namespace {

using test::kPlainX;
using test::kSecondX;
using test::kTrimX;
using test::kWindowX;
using test::testPlates;

// The tests keep their results in arrays filled in this order and read them by index, so 0 is day,
// 1 is dusk and 2 is night. Reordering the list would swap what those comparisons mean.
constexpr TeamCarTime kTimes[] = {TeamCarTime::day, TeamCarTime::dusk, TeamCarTime::night};

// The three weights add up to 1, so white gives 1 and black gives 0. They are applied to the
// stored channel values as they are, without linearising them first, so the result suits
// comparisons between pictures rather than measurements of light.
double luma(const QColor& c) {
  return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

// Mean colour of the image's pixels where `keep` holds, as 0..1 per channel.
template <class Keep>
std::array<double, 3> meanWhere(const QImage& image, Keep keep) {
  std::array<double, 3> sum{};
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (!keep(x, y)) continue;
      const QColor c = image.pixelColor(x, y);
      sum[0] += c.redF();
      sum[1] += c.greenF();
      sum[2] += c.blueF();
      ++n;
    }
  // When `keep` matches no pixel the sums are divided by 1 instead of 0, so an empty selection
  // yields black, not NaN.
  for (double& s : sum) s /= std::max(n, 1);
  return sum;
}

class PlateLightsTest : public ::testing::Test {
 protected:
  // The photoreal status and the asset registry are shared by the whole process. The status is
  // cleared before the program is registered, and TearDown undoes both, so a fallback or a
  // registration from one test does not reach the next.
  void SetUp() override {
    PhotorealStatus::instance().resetForTesting();
    registerPlateLightProgram();
  }
  void TearDown() override {
    FragmentProgram::unregisterAsset(TeamCarAssets::shaderAsset());
    PhotorealStatus::instance().resetForTesting();
  }

  // Takes the plates by value, so the caller's own set stays without a program. Tests rely on that
  // to build the same plates once with the program and once without it.
  static CarPlates lit(CarPlates plates) {
    plates.program = FragmentProgram::fromAsset(TeamCarAssets::shaderAsset());
    return plates;
  }
};

TEST_F(PlateLightsTest, TheTeamCarsLoadAcceptsTheProgramForBothLayouts) {
  // Probes the registered program directly first, so a failure here points at the shader itself
  // and not at the loading of the two layouts below.
  EXPECT_TRUE(photorealShaderDraws(FragmentProgram::fromAsset(TeamCarAssets::shaderAsset()), probePlateShader));
  TeamCarAssets assets(std::make_shared<ResourceCarAssetBundle>());
  const std::shared_ptr<const CarPlates> desktop = test::run(assets.plates(TeamCarLayout::desktop));
  const std::shared_ptr<const CarPlates> phone = test::run(assets.plates(TeamCarLayout::phone));
  ASSERT_TRUE(desktop && phone);
  EXPECT_TRUE(desktop->program && phone->program);
  EXPECT_TRUE(PhotorealStatus::instance().fallbacks().isEmpty());
  EXPECT_TRUE(PhotorealStatus::instance().shown().contains(QStringLiteral("team car")));
}

// Left half lit only by the ambient pass, right half only by the screens.
CarPlates ambientAndScreens() {
  CarPlates plates = testPlates();
  QImage left = test::flat(Qt::black);
  QImage right = test::flat(Qt::black);
  // Columns 0 to 3 of the grey go into the ambient pass and columns 4 to 7 into the screen pass. A
  // pixel at x = 1 therefore answers for the ambient light and one at x = 6 for the screens.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) (x < 4 ? left : right).setPixelColor(x, y, QColor(140, 140, 140));
  // The remaining light passes are black so that they add nothing to either half, and the black
  // mask further down marks no trim, second colour or glass.
  for (const char* name : {"down.png", "led.png", "brake.png", "ptt.png", "window.png"})
    plates.images[name] = test::flat(Qt::black);
  plates.images["ambient.png"] = left;
  plates.images["screen.png"] = right;
  plates.images["mask.png"] = test::flat(Qt::black);
  return plates;
}

TEST_F(PlateLightsTest, NightDarkensTheCabinWhileItsScreensStayLit) {
  const CarPlates plates = lit(ambientAndScreens());
  std::array<double, 3> ambient{};
  std::array<double, 3> screens{};
  for (size_t i = 0; i < 3; ++i) {
    const QImage cabin = buildCabin(plates, Qt::red, kTimes[i]);
    ASSERT_EQ(cabin.size(), QSize(8, 4));
    ambient[i] = luma(cabin.pixelColor(1, 1));
    screens[i] = luma(cabin.pixelColor(6, 2));
  }
  EXPECT_GT(ambient[0], ambient[1]) << "dusk is dimmer than day";
  // The bound is a ratio, so it holds whatever the day's absolute brightness is: with a day value
  // of 0.5, night has to stay under 0.2.
  EXPECT_LT(ambient[2], 0.4 * ambient[0]) << "night is much darker than day: " << ambient[2] << " / " << ambient[0];
  EXPECT_GE(screens[2], screens[0]) << "the screens glow as brightly at night";
  EXPECT_GT(screens[2], 3 * ambient[2]);

  // Without the program the cabin ignores the time of day.
  const QColor plainDay = buildCabin(ambientAndScreens(), Qt::red, TeamCarTime::day).pixelColor(1, 1);
  EXPECT_EQ(buildCabin(ambientAndScreens(), Qt::red, TeamCarTime::night).pixelColor(1, 1), plainDay);
}

// The trim column 1 and the plain column 6 lie alike about the vignette's focus.
constexpr int kTrimAtFocusX = 1;
// Column 1 shares a two-column block with kTrimX, so it carries the same trim. It also mirrors the
// plain column: in a picture 8 wide the pixel centres are 1.5 and 6.5, both 2.5 from the middle at
// 4. Any difference between the two then comes from the tint and not from the vignette.
static_assert(kTrimAtFocusX / 2 == kTrimX / 2 && 7 - kTrimAtFocusX == kPlainX);

TEST_F(PlateLightsTest, TheTrimTakesThePrimaryColourAndBlackOrWhiteStayNeutral) {
  const CarPlates plates = lit(testPlates());
  const QImage white = buildCabin(plates, Qt::white, TeamCarTime::day);
  const QImage black = buildCabin(plates, Qt::black, TeamCarTime::day);
  EXPECT_EQ(black, white) << "a black primary tints nothing, as white does";
  EXPECT_EQ(white.pixelColor(kTrimAtFocusX, 1), white.pixelColor(kPlainX, 1)) << "neutral trim";

  // The program leaves the mask's blue region to the second colour.
  CarPlates noSecond = testPlates();
  // This QImage is a copy that detaches on the first write, so the edited mask has to be stored
  // back into the map before the plates are lit.
  QImage mask = noSecond.images["mask.png"];
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 6; ++x) mask.setPixelColor(x, y, Qt::black);
  noSecond.images["mask.png"] = mask;
  noSecond = lit(noSecond);

  const struct {
    const char* what;
    QColor primary;
    int strongest;  // the trim's strongest channel: 0 red, 1 green, 2 blue
  } cases[] = {{"orange", QColor(255, 128, 0), 0}, {"green", QColor(0, 160, 60), 1}, {"blue", QColor(20, 40, 230), 2}};
  for (const auto& c : cases) {
    const QImage cabin = buildCabin(plates, c.primary, TeamCarTime::day);
    const QColor trim = cabin.pixelColor(kTrimAtFocusX, 1);
    const QColor plain = cabin.pixelColor(kPlainX, 1);
    const int channels[] = {trim.red(), trim.green(), trim.blue()};
    const int plainChannels[] = {plain.red(), plain.green(), plain.blue()};
    for (int ch = 0; ch < 3; ++ch) {
      if (ch == c.strongest) continue;
      // The margin of 30 out of 255 keeps rounding from passing as a tint. For the green case,
      // green has to beat both red and blue by more than 30 steps.
      EXPECT_GT(channels[c.strongest], channels[ch] + 30) << c.what << ": trim " << trim.name().toStdString();
      EXPECT_LT(channels[ch], plainChannels[ch]) << c.what << ": the trim loses the other colours";
    }
    EXPECT_NE(plain, white.pixelColor(kPlainX, 1)) << c.what << ": the LED light takes the colour too";
    // Column kSecondX is marked in one mask and blacked out in the other. Equal pixels show that
    // the program applies no tint of its own there, even while the primary colour changes.
    EXPECT_EQ(cabin.pixelColor(kSecondX, 1), buildCabin(noSecond, c.primary, TeamCarTime::day).pixelColor(kSecondX, 1))
        << c.what;
  }
}

TEST_F(PlateLightsTest, PlatesWithoutLampPassesComposeAndTheLampsAreLitOnlyByTheirLevels) {
  const QImage withLamps = buildCabin(lit(testPlates()), Qt::red, TeamCarTime::night);
  const QImage without = buildCabin(lit(testPlates(QSizeF(8, 4), false)), Qt::red, TeamCarTime::night);
  ASSERT_EQ(without.size(), QSize(8, 4));
  EXPECT_EQ(without, withLamps) << "the cabin adds its lamps live: their levels are 0 here";

  // The same program lights them when a caller sets their levels.
  FragmentShader shader(FragmentProgram::fromAsset(TeamCarAssets::shaderAsset()));
  // These are the floats for the night cabin, with both lamp levels at 0. Only samplers 5 and 6
  // are set below, so no other picture can light the result and the first render has to be black.
  const std::array<float, 33> floats = plateLightFloats(testPlates(), Qt::red, TeamCarTime::night);
  for (int i = 0; i < 33; ++i) shader.setFloat(i, floats[size_t(i)]);
  shader.setImageSampler(5, test::flat(QColor(200, 0, 0)));
  shader.setImageSampler(6, test::flat(QColor(0, 0, 200)));
  const QColor dark = shader.render(QSize(8, 4)).pixelColor(1, 1);
  // Floats 7 and 8 are the levels of the lamps in samplers 5 and 6. One lamp is pure red and the
  // other pure blue, so each shows up in its own channel, and green has to stay at 0.
  shader.setFloat(7, 1);
  shader.setFloat(8, 1);
  const QColor lamps = shader.render(QSize(8, 4)).pixelColor(1, 1);
  EXPECT_EQ(dark, QColor(Qt::black));
  EXPECT_GT(lamps.red(), 150);
  EXPECT_GT(lamps.blue(), 150);
  EXPECT_EQ(lamps.green(), 0);
}

// A shader over patterned plates of another size than the picture, every
// input of the bus set, so that every path of the program is taken.
FragmentShader busShader(const FragmentProgram& program) {
  FragmentShader shader(program);
  // The first two floats are the picture's width and height and have to match the 40 by 23 size
  // that the caller renders.
  const float floats[49] = {40, 23,  1,    0.5f, 1.1f, 0.8f, 1.2f, 0.6f, 0.4f, 1.3f, 1,    0.9f, 1,
                            1,  1.1f, 1,    1,    1,    1,    0.4f, 0.2f, 1,    0.42f, 0.42f, 0.62f, 0.66f,
                            0.75f, 0.02f, 1.9f, 1,   0.5f, 0.36f, 0.25f, 0.03f, -0.02f, 0.139f, 1, 2.5f,
                            0.1f, 1.03f, 0.98f, 0.42f, 1,  1,    0,    1,    1,    0,    0};
  for (int i = 0; i < 49; ++i) shader.setFloat(i, floats[i]);
  for (int s = 0; s < 10; ++s) {
    // Each sampler gets its own width, from 13 to 22, and a height from 7 to 9; sampler 4, for
    // example, is 17 by 8. Reading one plate with the size of another would then change the
    // picture.
    QImage image(13 + s, 7 + s % 3, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, y, qRgb((x * 37 + s * 11) % 256, (y * 53 + x * 7) % 256, (x * y * 19 + s * 29) % 256));
    shader.setImageSampler(s, image);
  }
  return shader;
}

TEST_F(PlateLightsTest, TheRowFormDrawsWhatThePixelFormDraws) {
  const FragmentProgram program = FragmentProgram::fromAsset(TeamCarAssets::shaderAsset());
  // Without a row form both renders would go through the pixel form, and the comparison would pass
  // without testing anything.
  ASSERT_TRUE(program.rowFunction());
  const FragmentProgram pixelsOnly("test/plate_lights_pixels", program.function());
  const QImage rows = busShader(program).render(QSize(40, 23));
  const QImage pixels = busShader(pixelsOnly).render(QSize(40, 23));
  ASSERT_EQ(rows.size(), QSize(40, 23));
  EXPECT_EQ(rows, pixels);
  // Two blank pictures would be equal as well, so the 920 pixels are also counted as fully opaque.
  int opaque = 0;
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 40; ++x) opaque += qAlpha(rows.pixel(x, y)) == 255;
  EXPECT_EQ(opaque, 40 * 23);
}

// One plain pass over a glass (mask green) left half, for the bus's inputs.
FragmentShader glassShader() {
  FragmentShader shader(FragmentProgram::fromAsset(TeamCarAssets::shaderAsset()));
  // The neutral starting point for the cases that follow: gain (float 28) is 1, the vignette
  // (float 32) is 0, and the lamp levels (floats 7 and 8) are 0. Floats from 33 up are left unset,
  // so a case that sets one turns on just that input.
  const float floats[33] = {8, 4, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1,
                            1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0.5f, 0.5f, 0};
  for (int i = 0; i < 33; ++i) shader.setFloat(i, floats[i]);
  QImage mask = test::flat(Qt::black);
  QImage window = test::flat(Qt::black);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      mask.setPixelColor(x, y, Qt::green);
      window.setPixelColor(x, y, QColor(60, 60, 60));
    }
  shader.setImageSampler(0, test::flat(QColor(90, 90, 90)));  // ambient
  shader.setImageSampler(3, window);
  shader.setImageSampler(4, test::flat(QColor(40, 40, 40)));  // screen
  shader.setImageSampler(7, mask);
  shader.setImageSampler(8, test::flat(QColor(200, 160, 120)));  // outside view
  return shader;
}

TEST_F(PlateLightsTest, TheBusInputsShowTheOutsideInTheGlassAndDimTheDaylight) {
  const QImage plain = glassShader().render(QSize(8, 4));
  const auto glass = [](const QImage& i) { return luma(i.pixelColor(1, 1)); };
  const auto cabin = [](const QImage& i) { return luma(i.pixelColor(6, 1)); };
  // Some inputs work only together. Floats 41 and 42 show no outside view until 43 is set, and 39
  // has no effect without 38. Overcast and rain leave the cabin pixel alone because the window
  // pass is black in the right half.
  const struct {
    const char* what;
    std::vector<std::pair<int, float>> floats;
    int glassChange;  // -1 darker, 0 the same, 1 brighter
    int cabinChange;
  } cases[] = {
      {"an outside view", {{41, 0.42f}, {42, 1}, {43, 1}}, 1, 0},
      {"an outside view not switched on", {{41, 0.42f}, {42, 1}}, 0, 0},
      {"overcast", {{45, 1}}, -1, 0},
      {"rain", {{45, 1}, {46, 1}}, -1, 0},
      {"the live screens breathing", {{38, 0.1f}, {39, 1.3f}}, 1, 1},
      {"breathing while not live", {{39, 1.3f}}, 0, 0},
      {"twice the gain", {{28, 2}}, 1, 1},
      {"a vignette", {{32, 0.8f}}, -1, -1},
  };
  for (const auto& c : cases) {
    // Starts from a fresh shader for each case, so the floats of one case do not carry over into
    // the next.
    FragmentShader shader = glassShader();
    for (const auto& [index, value] : c.floats) shader.setFloat(index, value);
    const QImage image = shader.render(QSize(8, 4));
    // Reduces a difference to its sign, with a dead band of 0.001. One 8-bit step of grey moves
    // the luma by about 0.0039 and still counts as a change, while a single step of blue, about
    // 0.0003, counts as the same.
    const auto change = [](double now, double before) { return now > before + 1e-3 ? 1 : now < before - 1e-3 ? -1 : 0; };
    EXPECT_EQ(change(glass(image), glass(plain)), c.glassChange) << c.what;
    EXPECT_EQ(change(cabin(image), cabin(plain)), c.cabinChange) << c.what;
  }
}

TEST_F(PlateLightsTest, TheShippedCabinIsDarkAtNightAndWarmAtDusk) {
  TeamCarAssets assets(std::make_shared<ResourceCarAssetBundle>());
  const std::shared_ptr<const CarPlates> desktop = test::run(assets.plates(TeamCarLayout::desktop));
  ASSERT_TRUE(desktop && desktop->program);
  const QImage mask = desktop->image(desktop->manifest.mask).value_or(QImage());
  const QImage screens = desktop->pass(QStringLiteral("screen")).value_or(QImage());
  const QImage leds = desktop->pass(QStringLiteral("led")).value_or(QImage());
  ASSERT_FALSE(mask.isNull() || screens.isNull() || leds.isNull());
  // The cabin away from the glass, the screens' glow and the LED strips'
  // light: where the daylight and the roof light fall; and the glow itself.
  const auto cabinArea = [&](int x, int y) {
    // The three plates are read at the coordinates of the rendered picture, which is why the loop
    // below checks the picture's size against the mask before it takes any mean.
    return qGreen(mask.pixel(x, y)) < 20 && qGray(screens.pixel(x, y)) < 16 && qGray(leds.pixel(x, y)) < 16;
  };
  const auto glowArea = [&](int x, int y) { return qGray(screens.pixel(x, y)) > 60; };

  // The cabins go where the test output goes, to be looked at.
  QString dir = qEnvironmentVariable("QOR_TEST_OUTPUT");
  if (dir.isEmpty()) dir = QDir::tempPath() + QStringLiteral("/qor-test-output");
  // QImage::save does not create folders, so the output directory has to exist before the first
  // picture is written.
  QDir().mkpath(dir);
  const QColor primary(0xE6, 0x46, 0x28);
  std::array<std::array<double, 3>, 3> cabin{};
  std::array<std::array<double, 3>, 3> glow{};
  for (size_t i = 0; i < 3; ++i) {
    const QImage image = buildCabin(*desktop, primary, kTimes[i]);
    ASSERT_EQ(image.size(), mask.size());
    image.save(dir + QStringLiteral("/plate_lights_desktop_%1.png").arg(nameOf(kTimes[i])));
    cabin[i] = meanWhere(image, cabinArea);
    glow[i] = meanWhere(image, glowArea);
  }
  const auto lum = [](const std::array<double, 3>& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; };
  EXPECT_LT(lum(cabin[2]), 0.5 * lum(cabin[0])) << "night " << lum(cabin[2]) << ", day " << lum(cabin[0]);
  EXPECT_LT(lum(cabin[1]), lum(cabin[0]));
  EXPECT_GT(lum(glow[2]), 0.8 * lum(glow[0])) << "the screens still light their surroundings at night";
  // Warmth is measured as red divided by blue, which cancels the drop in brightness at dusk. If
  // the day's ratio is 1.0, dusk has to exceed 1.2.
  EXPECT_GT(cabin[1][0] / cabin[1][2], 1.2 * cabin[0][0] / cabin[0][2]) << "dusk light is warmer than day light";
}

}  // namespace
}  // namespace qor
