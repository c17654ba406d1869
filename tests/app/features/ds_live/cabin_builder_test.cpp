// The team car's composed cabin: the plain composition and the one through
// the plate-light program, the light of each time of day, the colours, what
// a missing or broken plate does, and the frame's cache of the image.
#include "app/features/ds_live/car/cabin_builder.h"

#include "tests/app/features/ds_live/car_test_plates.h"

#include <QMutex>

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace qor {
namespace {

using test::kPlainX;
using test::kSecondX;
using test::kTrimX;
using test::kWindowX;
using test::near;
using test::testPlates;

// The three channels behave differently under the 20 % brightening of the trim: red is already
// full and stays at 255, green goes from 128 to 153.6, and blue stays 0. One trim pixel therefore
// shows the cap, the gain and the multiplication by zero.
const QColor kOrange(255, 128, 0);
constexpr TeamCarTime kTimes[] = {TeamCarTime::day, TeamCarTime::dusk, TeamCarTime::night};

// Reads row 1, so the image must be at least two pixels high. The column alone picks the region of
// the test plates.
QColor at(const QImage& image, int x) {
  return image.pixelColor(x, 1);
}

// Nothing is clamped here: each factor has to keep its product within 0 to 255, or QColor gets a
// value out of range.
QColor scaled(const QColor& c, double r, double g, double b) {
  return QColor(int(std::lround(c.red() * r)), int(std::lround(c.green() * g)), int(std::lround(c.blue() * b)));
}

std::string hex(const QColor& c) {
  return c.name(QColor::HexArgb).toStdString();
}

// What the program saw: its floats and the colour of each sampler.
struct Seen {
  // Held by the program for each pixel, so that testing the flag and filling both arrays stay one
  // step even if pixels are drawn on several threads.
  QMutex mutex;
  bool done = false;
  // The 33 slots in order: 2 for the size, 8 levels, 7 scales, 1 single value, 3 for the LED tint,
  // 3 for the trim tint and 9 constants.
  std::array<float, 33> floats{};
  std::array<FragmentColor, 8> samples{};
};

// The program keeps a reference to `seen`, so that object has to outlive each set of plates
// holding the program. It returns the same opaque mid grey for every pixel (0.5 × 255 = 127.5,
// read back as about 128), which makes whatever the builder does after the program easy to
// measure.
FragmentProgram recordingProgram(Seen& seen) {
  return FragmentProgram("test/plate_lights", [&seen](const FragmentInput& in) {
    QMutexLocker lock(&seen.mutex);
    // Only the first pixel records. The flag is not cleared here, so a test that wants the values
    // of a second build needs a new Seen.
    if (!seen.done) {
      seen.done = true;
      for (int i = 0; i < 33; ++i) seen.floats[size_t(i)] = in.shader.floatUniform(i);
      // A fixed point is sampled instead of the pixel's own position, so the record is the same
      // whichever pixel is drawn first.
      for (int s = 0; s < 8; ++s) seen.samples[size_t(s)] = in.shader.sample(s, QPointF(0.9, 0.5));
    }
    return FragmentColor{0.5f, 0.5f, 0.5f, 1.0f};
  });
}

TEST(CabinBuilderTest, WithoutTheProgramEveryPassIsAddedAndTheTrimTakesThePrimaryColour) {
  const CarPlates plates = testPlates();
  const QImage cabin = buildCabin(plates, kOrange, TeamCarTime::day);
  ASSERT_EQ(cabin.size(), QSize(8, 4));
  // ambient 100 × 0.9 + window (30, 30, 50) × 0.9 + down 60 × 0.5 + LED 40 × orange + screen 20 × 0.8
  const QColor plain(203, 183, 181);
  // Channel by channel the sum is 90 + 27 + 30 + 40 + 16 = 203 for red, 90 + 27 + 30 + 20 + 16 =
  // 183 for green and 90 + 45 + 30 + 0 + 16 = 181 for blue. Orange lets half of the LED's green
  // through and none of its blue.
  EXPECT_TRUE(near(at(cabin, kPlainX), plain)) << hex(at(cabin, kPlainX));
  // The trim multiplies the finished sum: 203 × 1 stays 203, 183 × 0.602 gives 110, and 181 × 0
  // gives 0.
  EXPECT_TRUE(near(at(cabin, kTrimX), scaled(plain, 1, 128 * 1.2 / 255, 0))) << "orange brightened by 20 %";
  EXPECT_TRUE(near(at(cabin, kSecondX), plain)) << "white as the second colour leaves its region as it is";

  const QImage blue = buildCabin(plates, kOrange, TeamCarTime::day, QColor(0, 0, 200));
  // The second colour is brightened like the first: blue 200 becomes 240, so 181 × 240 / 255
  // leaves about 170, while red and green drop to 0.
  EXPECT_TRUE(near(at(blue, kSecondX), scaled(plain, 0, 0, 240.0 / 255))) << hex(at(blue, kSecondX));
  EXPECT_TRUE(near(at(blue, kPlainX), plain));
}

// The window share is applied after the light is summed or the program has run. Both paths are
// therefore compared with their own undarkened pixel, not with each other.
TEST(CabinBuilderTest, WindowsKeepTheirShareOfLightByTimeOfDayOnEitherPath) {
  Seen seen;
  CarPlates lit = testPlates();
  lit.program = recordingProgram(seen);
  const CarPlates plain = testPlates();
  const QColor plainPixel = at(buildCabin(plain, kOrange, TeamCarTime::day), kPlainX);
  // On the program's grey of 128 these shares give about 28 by day, 51 at dusk and 102 at night.
  // On the plain red of 203 they give 45, 81 and 162.
  const struct {
    TeamCarTime time;
    double kept;
  } cases[] = {{TeamCarTime::day, 0.22}, {TeamCarTime::dusk, 0.40}, {TeamCarTime::night, 0.80}};
  for (const auto& c : cases) {
    const QImage withProgram = buildCabin(lit, kOrange, c.time);
    // 128 instead of the plain sum of (203, 183, 181) proves that the colour came from the
    // program.
    EXPECT_TRUE(near(at(withProgram, kPlainX), QColor(128, 128, 128))) << nameOf(c.time).toStdString();
    EXPECT_TRUE(near(at(withProgram, kWindowX), scaled(QColor(128, 128, 128), c.kept, c.kept, c.kept)))
        << nameOf(c.time).toStdString() << ": " << hex(at(withProgram, kWindowX));

    const QImage without = buildCabin(plain, kOrange, c.time);
    EXPECT_EQ(at(without, kPlainX), plainPixel) << "the plain cabin ignores the time outside the windows";
    EXPECT_TRUE(near(at(without, kWindowX), scaled(plainPixel, c.kept, c.kept, c.kept)))
        << nameOf(c.time).toStdString() << ": " << hex(at(without, kWindowX));
  }
}

TEST(CabinBuilderTest, TheProgramGetsTheLightOfTheTimeTheTintsAndEveryPlate) {
  const struct {
    const char* what;
    TeamCarTime time;
    QColor primary;
    bool lamps;
    // Compared in this order with floats 2 to 9. The third, sixth and seventh are the same for all
    // three times.
    std::array<float, 8> levels;
    // A channel below the floor is raised to it, so pure red gives (1, 0.25, 0.25) here and (1,
    // 0.12, 0.12) for the trim. Black expects 1 in all channels: it leaves the light untinted
    // instead of putting it out.
    std::array<float, 3> led;   // linearTint floor 0.25
    std::array<float, 3> trim;  // linearTint floor 0.12
  } cases[] = {
      {"day, red",
       TeamCarTime::day,
       QColor(255, 0, 0),
       true,
       {1.0f, 0.5f, 1, 1, 0.9f, 0, 0, 1.1f},
       {1, 0.25f, 0.25f},
       {1, 0.12f, 0.12f}},
      {"dusk, black", TeamCarTime::dusk, Qt::black, true, {0.55f, 0.6f, 1, 1, 1, 0, 0, 1.15f}, {1, 1, 1}, {1, 1, 1}},
      {"night, no lamps",
       TeamCarTime::night,
       QColor(0, 0, 255),
       false,
       {0.12f, 0.8f, 1, 0.35f, 1.25f, 0, 0, 1.25f},
       {0.25f, 0.25f, 1},
       {0.12f, 0.12f, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new record for each case, since it accepts only the first pixel it is offered.
    Seen seen;
    CarPlates plates = testPlates(QSizeF(8, 4), c.lamps);
    plates.program = recordingProgram(seen);
    const QImage cabin = buildCabin(plates, c.primary, c.time);
    // If the program never ran, the floats would all still be zero and the checks below would say
    // nothing about the builder.
    ASSERT_TRUE(seen.done);
    const auto& f = seen.floats;
    EXPECT_EQ(f[0], 8);
    EXPECT_EQ(f[1], 4);
    for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(f[2 + i], c.levels[i]) << "level " << i + 1;
    // Floats 10 to 16. The last is 0.7 with lamps and falls back to 1 without them; the one before
    // it is 1 either way.
    const float scales[] = {1.0f, 0.8f, 1.0f, 0.9f, 1.2f, 1.0f, c.lamps ? 0.7f : 1.0f};
    for (size_t i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(f[10 + i], scales[i]) << "scale " << i;
    EXPECT_EQ(f[17], 1);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(f[18 + i], c.led[i], 1e-6) << "LED tint " << i;
      EXPECT_NEAR(f[21 + i], c.trim[i], 1e-6) << "trim tint " << i;
    }
    // Floats 24 to 32 are equal in all three cases, so neither the time, the primary colour nor
    // the lamps may move them.
    const float rest[] = {0.92f, 0.96f, 1.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.25f};
    for (size_t i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(f[24 + i], rest[i]) << "float " << 24 + i;

    // The sampled colours tell the plates apart: ambient 100, down 60, LED 40,
    // window (30, 30, 50), screen 20, brake red, push-to-talk blue, mask none at x 0.9.
    const auto red = [&](int s) { return int(std::lround(seen.samples[size_t(s)].r * 255)); };
    // Samples are floats from 0 to 1. Scaling by 255 and rounding restores the plate's 8-bit
    // value, so the comparisons below can be exact.
    const auto blue = [&](int s) { return int(std::lround(seen.samples[size_t(s)].b * 255)); };
    EXPECT_EQ(red(0), 100);
    EXPECT_EQ(red(1), 60);
    EXPECT_EQ(red(2), 40);
    EXPECT_EQ(blue(3), 50);
    EXPECT_EQ(red(4), 20);
    EXPECT_EQ(red(5), c.lamps ? 90 : 60) << "the down pass stands in for a missing brake pass";
    EXPECT_EQ(blue(6), c.lamps ? 90 : 60) << "and for a missing push-to-talk pass";
    EXPECT_EQ(seen.samples[7].a, 1.0f);
    EXPECT_EQ(cabin.size(), QSize(8, 4));
  }
}

TEST(CabinBuilderTest, ThePlateSizeIsRoundedToWholePixels) {
  const struct {
    QSizeF plate;
    QSize image;
  } cases[] = {{{19.6, 10.4}, {20, 10}}, {{8, 4}, {8, 4}}, {{0, 4}, {0, 0}}, {{-8, 4}, {0, 0}}, {{qQNaN(), 4}, {0, 0}}};
  // Each side is rounded by itself, 19.6 up to 20 and 10.4 down to 10. One side that is zero,
  // negative or not a number empties the whole image, even though the other side is a good 4.
  for (const auto& c : cases) {
    const QImage cabin = buildCabin(testPlates(c.plate), kOrange, TeamCarTime::dusk);
    EXPECT_EQ(cabin.size(), c.image) << c.plate.width() << " x " << c.plate.height();
  }
}

TEST(CabinBuilderTest, AMissingOrBrokenPlateIsLeftOutAndTheRestStillComposes) {
  const QImage whole = buildCabin(testPlates(), kOrange, TeamCarTime::day);
  const QColor plain = at(whole, kPlainX);
  // The wanted colours are the plain (203, 183, 181) less the lost pass. Without the LED, 40 red
  // and 20 green go, leaving (163, 163, 181); without ambient 90 goes from each channel; without
  // the window (27, 27, 45) goes. A null image under its key counts the same as a missing key.
  const struct {
    const char* what;
    std::function<void(CarPlates&)> breakIt;
    QColor plainWant;
    bool masked;  // trim tinted, windows darkened
  } cases[] = {
      {"LED plate missing", [](CarPlates& p) { p.images.remove("led.png"); }, QColor(163, 163, 181), true},
      {"ambient plate broken", [](CarPlates& p) { p.images["ambient.png"] = QImage(); }, QColor(113, 93, 91), true},
      {"no window for any time", [](CarPlates& p) { p.images.remove("window.png"); }, QColor(176, 156, 136), true},
      {"mask missing", [](CarPlates& p) { p.images.remove("mask.png"); }, plain, false},
      {"program fails while drawing",
       [](CarPlates& p) {
         // A throw from the program must not reach the caller or leave a half-drawn image. The
         // result has to be the plain composition, tints and windows included.
         p.program = FragmentProgram("test/failing", [](const FragmentInput&) -> FragmentColor {
           throw std::runtime_error("lost the device");
         });
       },
       plain, true},
  };
  for (const auto& c : cases) {
    CarPlates plates = testPlates();
    c.breakIt(plates);
    const QImage cabin = buildCabin(plates, kOrange, TeamCarTime::day);
    ASSERT_EQ(cabin.size(), QSize(8, 4)) << c.what;
    EXPECT_TRUE(near(at(cabin, kPlainX), c.plainWant)) << c.what << ": " << hex(at(cabin, kPlainX));
    // Trim and window are compared with the plain pixel of the same image, so the test holds
    // whatever that colour is. Without a mask no region can be told apart and all three are equal.
    const bool tinted = at(cabin, kTrimX) != at(cabin, kPlainX);
    const bool darkened = at(cabin, kWindowX) != at(cabin, kPlainX);
    EXPECT_EQ(tinted, c.masked) << c.what;
    EXPECT_EQ(darkened, c.masked) << c.what;
  }
}

TEST(CabinCacheTest, TheCabinIsComposedAgainOnlyWhenItsInputsChange) {
  int built = 0;
  CabinCache cache([&built](const CarPlates& plates, const QColor& primary, TeamCarTime time, const QColor& second) {
    ++built;
    return buildCabin(plates, primary, time, second);
  });
  CarPlates desktop = testPlates();
  // Built from the same test plates as the desktop, so only the layout field can make the cache
  // compose again.
  CarPlates phone = testPlates();
  phone.layout = TeamCarLayout::phone;
  // The steps share one cache and run in order. Each composing step after the first changes a
  // single input of the step before it, so moving a step changes what the others should expect.
  const struct {
    const char* what;
    const CarPlates* plates;
    TeamCarTime time;
    QColor primary;
    QColor second;
    bool composes;
  } steps[] = {
      {"first layout pass", &desktop, TeamCarTime::day, kOrange, Qt::white, true},
      {"same inputs", &desktop, TeamCarTime::day, kOrange, Qt::white, false},
      {"time of day", &desktop, TeamCarTime::night, kOrange, Qt::white, true},
      {"primary colour", &desktop, TeamCarTime::night, Qt::cyan, Qt::white, true},
      {"second colour", &desktop, TeamCarTime::night, Qt::cyan, Qt::red, true},
      {"layout", &phone, TeamCarTime::night, Qt::cyan, Qt::red, true},
      {"same again", &phone, TeamCarTime::night, Qt::cyan, Qt::red, false},
  };
  // A null QImage has cache key 0, so the first composed cabin counts as changed.
  qint64 lastKey = 0;
  for (const auto& s : steps) {
    const int before = built;
    // The cache takes the time before the primary colour, while the builder function above takes
    // the primary colour first.
    const QImage& cabin = cache.cabinFor(*s.plates, s.time, s.primary, s.second);
    EXPECT_EQ(built - before, s.composes ? 1 : 0) << s.what;
    EXPECT_EQ(cabin.cacheKey() != lastKey, s.composes) << s.what << ": a kept cabin is the same image";
    lastKey = cabin.cacheKey();
    ASSERT_TRUE(cache.key());
    EXPECT_EQ(*cache.key(), (CabinKey{s.plates->layout, s.time, s.primary, s.second})) << s.what;
  }
  for (TeamCarTime time : kTimes) EXPECT_FALSE(cache.cabinFor(phone, time, Qt::cyan, Qt::red).isNull());
}

}  // namespace
}  // namespace qor
