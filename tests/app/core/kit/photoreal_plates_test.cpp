/*
 * Checks the layers below the jersey widget: reading plate JSON, loading and sharing plate
 * folders, choosing animation frames, filling the shader's uniforms and the pixels that come out.
 * Parsing either yields a valid description or throws, and the loader adds the three images and
 * remembers the outcome, good or bad, for each folder. The painter combines plates, kit texture
 * and frame position into a configured shader. Shader tests use images of one or two pixels, so
 * that each result can be worked out by hand. The shader registry and the status record are
 * shared, so tests register the program before they use it.
 */
#include "app/core/photoreal/photoreal_jersey_shader.h"
#include "app/core/photoreal/photoreal_plates.h"
#include "app/core/photoreal/photoreal_shader_check.h"
#include "app/core/photoreal/photoreal_status.h"

#include "lib/base/error.h"
#include "tests/app/core/kit/photoreal_test_plates.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonDocument>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qor {
namespace {

using test::plateJson;

// Text that does not parse becomes an empty object, which is refused for its missing size. New
// cases therefore need well-formed JSON, or they throw for another reason than the one they name.
PhotorealPlates read(const QByteArray& json) { return PhotorealPlates::fromJson(QJsonDocument::fromJson(json).object()); }

// Size, the two scales and the exposure must be present, while the grid, the rate and the layout
// have defaults that describe a single still frame. Counts lose their fraction, so 4.7 columns
// become 4, but the rate keeps it. The layout is compared with case: "V3" is accepted as text and
// is not v3.
TEST(PhotorealPlatesTest, PlateJsonReadsItsKeysWithTheirDefaults) {
  const PhotorealPlates still = read(plateJson());
  EXPECT_EQ(still.size, QSizeF(80, 100));
  EXPECT_EQ(still.diffuseScale, 0.8);
  EXPECT_EQ(still.sheenScale, 2);
  EXPECT_EQ(still.exposure, 1);
  EXPECT_EQ(still.cols, 1);
  EXPECT_EQ(still.rows, 1);
  EXPECT_EQ(still.frames, 1);
  EXPECT_EQ(still.fps, 0);
  EXPECT_EQ(still.layout, "nominal");
  EXPECT_FALSE(still.v3());

  const PhotorealPlates anim =
      read(plateJson(R"(, "cols": 4.7, "rows": 2, "frames": 2.9, "fps": 6.5, "layout": "v3", "note": "ignored")"));
  EXPECT_EQ(anim.cols, 4);  // the whole part
  EXPECT_EQ(anim.frames, 2);
  EXPECT_EQ(anim.fps, 6.5);
  EXPECT_TRUE(anim.v3());
  EXPECT_FALSE(read(plateJson(R"(, "layout": "V3")")).v3());
}

// Each case spoils one value and leaves the rest valid. Two of the limits come from later use:
// counts must fit an int after truncation, so 0.9 frames become 0 and fail, and the frames must
// fit the grid, so 5 frames in 2 x 2 cells fail.
TEST(PhotorealPlatesTest, PlateJsonRefusesMissingWrongAndHostileValues) {
  struct Case {
    const char* why;
    QByteArray json;
  };
  // This is the valid tail for cases that spoil the size or the diffuse scale. The painter hands
  // the scales to the shader as reciprocals in floats: 1 / 1e-320 overflows a double, and 1 /
  // 1e-300 fits a double but no float, so both of those are refused.
  const QByteArray sheen = R"("sheen_scale": 2, "exposure": 1)";
  const Case cases[] = {
      {"no size", R"({"diffuse_scale": 1, "sheen_scale": 2, "exposure": 1})"},
      {"no diffuse scale", R"({"size": [8, 10], "sheen_scale": 2, "exposure": 1})"},
      {"no sheen scale", R"({"size": [8, 10], "diffuse_scale": 1, "exposure": 1})"},
      {"no exposure", R"({"size": [8, 10], "diffuse_scale": 1, "sheen_scale": 2})"},
      {"size as text", R"({"size": "8x10", "diffuse_scale": 1, )" + sheen + "}"},
      {"size of one number", R"({"size": [8], "diffuse_scale": 1, )" + sheen + "}"},
      {"size with a text", R"({"size": [8, "10"], "diffuse_scale": 1, )" + sheen + "}"},
      {"zero size", R"({"size": [0, 10], "diffuse_scale": 1, )" + sheen + "}"},
      {"negative size", R"({"size": [8, -10], "diffuse_scale": 1, )" + sheen + "}"},
      {"huge size", R"({"size": [1e300, 10], "diffuse_scale": 1, )" + sheen + "}"},
      {"diffuse scale as text", R"({"size": [8, 10], "diffuse_scale": "1", )" + sheen + "}"},
      {"zero diffuse scale", R"({"size": [8, 10], "diffuse_scale": 0, )" + sheen + "}"},
      {"negative diffuse scale", R"({"size": [8, 10], "diffuse_scale": -2, )" + sheen + "}"},
      {"diffuse scale whose reciprocal overflows", R"({"size": [8, 10], "diffuse_scale": 1e-320, )" + sheen + "}"},
      {"diffuse scale whose reciprocal no float holds", R"({"size": [8, 10], "diffuse_scale": 1e-300, )" + sheen + "}"},
      {"huge sheen scale", R"({"size": [8, 10], "diffuse_scale": 1, "sheen_scale": 1e300, "exposure": 1})"},
      {"huge exposure", R"({"size": [8, 10], "diffuse_scale": 1, "sheen_scale": 2, "exposure": 1e300})"},
      {"zero sheen scale", R"({"size": [8, 10], "diffuse_scale": 1, "sheen_scale": 0, "exposure": 1})"},
      {"exposure null", R"({"size": [8, 10], "diffuse_scale": 1, "sheen_scale": 2, "exposure": null})"},
      {"negative exposure", R"({"size": [8, 10], "diffuse_scale": 1, "sheen_scale": 2, "exposure": -1})"},
      {"frames zero", plateJson(R"(, "frames": 0)")},
      {"frames below one after truncation", plateJson(R"(, "frames": 0.9)")},
      {"negative frames", plateJson(R"(, "frames": -3)")},
      {"frames past int", plateJson(R"(, "cols": 2, "frames": 1e20)")},
      {"frames as text", plateJson(R"(, "frames": "2")")},
      {"more frames than cells", plateJson(R"(, "cols": 2, "rows": 2, "frames": 5)")},
      {"zero cols", plateJson(R"(, "cols": 0)")},
      {"negative rows", plateJson(R"(, "rows": -1)")},
      {"cols past int", plateJson(R"(, "cols": 1e20)")},
      {"cols as a list", plateJson(R"(, "cols": [2])")},
      {"negative fps", plateJson(R"(, "fps": -1)")},
      {"absurd fps", plateJson(R"(, "fps": 1e9)")},
      {"fps as text", plateJson(R"(, "fps": "6")")},
      {"layout as a number", plateJson(R"(, "layout": 3)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_THROW(read(c.json), Error);
  }
}

// The scope gives each test a store and cache of its own. The status record is a process-wide
// singleton, so it is emptied on both sides of a test.
class PhotorealPlateLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { PhotorealStatus::instance().resetForTesting(); }
  void TearDown() override { PhotorealStatus::instance().resetForTesting(); }
  test::PhotorealPlatesScope scope;
};

TEST_F(PhotorealPlateLoadTest, CallersOfOneFolderShareOneLoad) {
  auto& assets = scope.assets();
  assets.addFolder("p/a", plateJson(R"(, "layout": "v3")"), QSize(8, 10));
  // The gate has to close before the first call and open after the second. Otherwise the first
  // load could finish early, and the test would show reuse of a finished result instead of joining
  // a running one.
  assets.gate("p/a");
  auto first = PhotorealPlates::load("p/a");
  auto second = PhotorealPlates::load("p/a");  // joins while the first waits
  assets.open("p/a");
  const auto a = test::run(std::move(first));
  const auto b = test::run(std::move(second));
  const auto c = test::run(PhotorealPlates::load("p/a"));  // after it finished
  ASSERT_TRUE(a);
  // Comparing pointers shows that the callers share one object, so the decoded images exist once
  // in memory.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a.get(), c.get());
  EXPECT_EQ(assets.readsUnder("p/a"), 4);  // plate.json and three images, once
  EXPECT_EQ(a->uv.size(), QSize(8, 10));
  EXPECT_EQ(a->uv.format(), QImage::Format_RGBA8888);
  EXPECT_TRUE(a->v3());
}

// A failure is remembered just as a success is. The first load must throw after at least one read,
// and the second must throw the same kind of error with the count of reads unchanged. Attempts on
// a folder that does not exist count as reads too.
TEST_F(PhotorealPlateLoadTest, AFailedFolderStaysFailedWithoutReadingAgain) {
  auto& assets = scope.assets();
  struct Case {
    const char* why;
    QString folder;
  };
  assets.files.insert("bad/json/plate.json", "{not json");
  assets.files.insert("bad/array/plate.json", "[1, 2]");
  assets.addFolder("bad/image", plateJson());
  // Replaces one image of an otherwise valid folder, so the JSON passes and the failure comes from
  // decoding.
  assets.files.insert("bad/image/shade.webp", "no image at all");
  assets.addFolder("bad/frames", plateJson(R"(, "frames": 0)"));
  assets.addFolder("bad/grid", plateJson(R"(, "cols": 16, "frames": 16)"), QSize(8, 10));  // 16 cells in 8 pixels
  assets.files.insert("bad/missing_image/plate.json", plateJson());
  const Case cases[] = {{"malformed JSON", "bad/json"},      {"no object", "bad/array"},
                        {"an image that does not decode", "bad/image"},
                        {"zero frames", "bad/frames"},      {"a grid finer than its images", "bad/grid"},
                        {"a missing image", "bad/missing_image"}, {"no folder", "bad/none"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_THROW(test::run(PhotorealPlates::load(c.folder)), Error);
    const int reads = assets.readsUnder(c.folder);
    EXPECT_GE(reads, 1);
    EXPECT_THROW(test::run(PhotorealPlates::load(c.folder)), Error);
    EXPECT_EQ(assets.readsUnder(c.folder), reads);
  }
}

TEST_F(PhotorealPlateLoadTest, TheShippedPlatesLoadFromTheResources) {
  // A separate cache reads the compiled-in resources, so the in-memory store of the fixture plays
  // no part in this test.
  PhotorealPlateCache resources(std::make_shared<ResourcePhotorealAssets>());
  for (const char* device : {"desktop", "phone"}) {
    for (const char* folder : {"hanger_front", "hanger_back", "torso_front", "torso_back", "flat_front",
                               "hanger_front_anim", "torso_front_anim"}) {
      const QString path = QStringLiteral("assets/photoreal/jersey_v3/%1/%2").arg(device, folder);
      SCOPED_TRACE(path.toStdString());
      const auto plates = test::run(resources.load(path));
      ASSERT_TRUE(plates);
      EXPECT_TRUE(plates->v3());
      const bool anim = path.endsWith("_anim");
      // The name and the content must agree: an "_anim" folder has at least two frames and any
      // other has one. The view relies on the name when it orders its candidates.
      EXPECT_EQ(plates->frames >= 2, anim);
      // Each image holds the whole grid of plate-sized cells.
      for (const QImage* image : {&plates->uv, &plates->shade, &plates->props})
        EXPECT_EQ(image->size(), QSize(int(plates->size.width()) * plates->cols,
                                       int(plates->size.height()) * plates->rows));
    }
  }
}

TEST_F(PhotorealPlateLoadTest, TheJerseyShaderLoadsOnceAndPassesItsProbe) {
  registerPhotorealJerseyProgram();
  const auto program = test::run(PhotorealShaders::jersey());
  ASSERT_TRUE(program);
  EXPECT_TRUE(PhotorealStatus::instance().shown().contains("jersey shader"));
  EXPECT_TRUE(photorealShaderDraws(*program, &PhotorealShaders::configureJerseyProbe));
  // Kept for the run: gone from the registry, the same program comes back.
  FragmentProgram::unregisterAsset(PhotorealShaders::jerseyAsset());
  EXPECT_TRUE(test::run(PhotorealShaders::jersey()));
  // Dropping the kept program forces a real load, which now fails because the asset is gone. It
  // yields an empty result and a status entry rather than an exception.
  PhotorealShaders::resetForTesting();
  EXPECT_FALSE(test::run(PhotorealShaders::jersey()));
  const auto& fallbacks = PhotorealStatus::instance().fallbacks();
  ASSERT_EQ(fallbacks.size(), 1);
  EXPECT_EQ(fallbacks.first().first, "jersey shader");
  EXPECT_TRUE(fallbacks.first().second.startsWith("did not load ("));
  // The registry outlives this test, so the program goes back for the tests that run after it.
  registerPhotorealJerseyProgram();
}

// The expected triple is the frame, the one after it and the share of that next frame. 5.25 of 4
// has the whole part 5, which wraps to 1, giving 1, 2 and 0.25. Negative times round down first:
// -0.5 becomes -1, wraps to 3 and leaves 0.5. NaN and infinity have no position, so they give the
// first frame without a blend.
TEST(PhotorealFrameTest, FramesWrapAndAreNeverNegative) {
  struct Case {
    double t;
    int frames;
    PhotorealFrame expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {5.25, 4, {1, 2, 0.25}}, {0, 1, {0, 0, 0}},        {3.5, 4, {3, 0, 0.5}}, {7.0, 8, {7, 0, 0}},
      {-0.5, 4, {3, 0, 0.5}},  {-9.0, 4, {3, 0, 0}},      {nan, 4, {0, 1, 0}},   {inf, 3, {0, 1, 0}},
      {0.75, 0, {0, 0, 0.75}},  // a count below one paints as one frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t << " of " << c.frames);
    EXPECT_EQ(PhotorealFrame::at(c.t, c.frames), c.expected);
  }
  // This value lies far beyond any integer type, so it has to be wrapped before it is converted.
  // The exact frame is not fixed here, only its range and that the next one follows it.
  const PhotorealFrame huge = PhotorealFrame::at(1e300, 7);
  EXPECT_GE(huge.frame, 0);
  EXPECT_LT(huge.frame, 7);
  EXPECT_EQ(huge.next, (huge.frame + 1) % 7);
}

// Each call makes a new object with equal content, which the repaint test uses to tell identity
// from equality. The scales of 2 and 4 give the exact reciprocals 0.5 and 0.25.
std::shared_ptr<const PhotorealPlates> gridPlates() {
  auto p = std::make_shared<PhotorealPlates>(read(plateJson(R"(, "cols": 2, "rows": 2, "frames": 4, "fps": 6)")));
  p->diffuseScale = 2;
  p->sheenScale = 4;
  p->exposure = 1.2;
  return p;
}

TEST(PhotorealPainterTest, UniformsCarryPlatesFrameAndFlag) {
  registerPhotorealJerseyProgram();
  const FragmentProgram program = FragmentProgram::fromAsset(PhotorealShaders::jerseyAsset());
  auto frame = std::make_shared<PhotorealFramePosition>(5.25);
  QImage texture(4, 2, QImage::Format_RGBA8888);
  texture.fill(Qt::red);
  const PhotorealPainter animated(FragmentShader(program), gridPlates(), texture, 0.35, frame, true);
  const FragmentShader s = animated.configured(QSizeF(200, 250));
  // The order of the uniforms is a contract with the shader, so moving one shifts what all later
  // ones mean. Slots 0 to 7 hold the painted size, the plate size, both reciprocals, the exposure
  // and the parameter. Position 5.25 of 4 frames puts the blend 0.25 in slot 11 and frames 1 and 2
  // in slots 14 and 15, after the grid of 2 x 2. Slot 16 is the flag.
  const float expected[20] = {200, 250, 80, 100, 0.5f, 0.25f, 1.2f, 0.35f, 0.6f, 1, 0.86f, 0.25f, 2, 2, 1, 2, 1, 0.03f,
                              0, 0};
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(s.floatUniform(i), expected[i]);
  }
  // The kit texture has to be bound as sampler 2.
  ASSERT_TRUE(s.imageSampler(2));
  EXPECT_EQ(s.imageSampler(2)->pixelColor(0, 0), QColor(Qt::red));

  // A still set paints at t = 0 whatever its frame count says.
  const PhotorealPainter still(FragmentShader(program), gridPlates(), texture, 0.35, nullptr, false);
  const FragmentShader t = still.configured(QSizeF(10, 10));
  EXPECT_EQ(t.floatUniform(11), 0);
  EXPECT_EQ(t.floatUniform(14), 0);
  EXPECT_EQ(t.floatUniform(15), 1);
  EXPECT_EQ(t.floatUniform(16), 0);
}

// Each line changes one input and keeps the others. Inputs are compared by identity: a copied
// texture, an equal set of plates or another position object at the same 0.0 all ask for a
// repaint. That can cost a needless repaint but saves comparing pixels.
TEST(PhotorealPainterTest, RepaintsUnlessTextureAndPlatesAndFrameAndFlagAreTheSame) {
  registerPhotorealJerseyProgram();
  const FragmentProgram program = FragmentProgram::fromAsset(PhotorealShaders::jerseyAsset());
  const auto plates = gridPlates();
  auto frame = std::make_shared<PhotorealFramePosition>(0.0);
  QImage texture(4, 2, QImage::Format_RGBA8888);
  texture.fill(Qt::red);
  QImage otherTexture = texture.copy();
  const PhotorealPainter old(FragmentShader(program), plates, texture, 0.35, frame, false);
  EXPECT_FALSE(PhotorealPainter(FragmentShader(program), plates, texture, 0.35, frame, false).shouldRepaint(old));
  EXPECT_TRUE(PhotorealPainter(FragmentShader(program), plates, otherTexture, 0.35, frame, false).shouldRepaint(old));
  EXPECT_TRUE(PhotorealPainter(FragmentShader(program), gridPlates(), texture, 0.35, frame, false).shouldRepaint(old));
  EXPECT_TRUE(PhotorealPainter(FragmentShader(program), plates, texture, 0.35,
                               std::make_shared<PhotorealFramePosition>(0.0), false)
                  .shouldRepaint(old));
  EXPECT_TRUE(PhotorealPainter(FragmentShader(program), plates, texture, 0.35, frame, true).shouldRepaint(old));
}

// A one-cell plate of 2 x 1 pixels, painted at 2 x 1: what each pixel shows.
TEST(PhotorealShaderTest, ThePlateLooksUpItsSideOfTheKitAndLaysThePropsOver) {
  registerPhotorealJerseyProgram();
  const FragmentProgram program = FragmentProgram::fromAsset(PhotorealShaders::jerseyAsset());
  // The kit: front red with a green right half of its box, back blue.
  QImage kit(8, 2, QImage::Format_RGBA8888);
  // Columns 0 to 3 are the front and 4 to 7 the back. A uv red of 40 is 0.16 of a side and lands
  // in column 0, 230 is 0.9 and lands in column 3, which is green, and a uv blue of 255 moves the
  // lookup to the back. Both rows are alike, so the vertical position has no influence.
  kit.fill(QColor(255, 0, 0));
  for (int y = 0; y < 2; ++y) {
    for (int x = 2; x < 4; ++x) kit.setPixelColor(x, y, QColor(0, 255, 0));
    for (int x = 4; x < 8; ++x) kit.setPixelColor(x, y, QColor(0, 0, 255));
  }
  struct Case {
    const char* why;
    QColor uv;      // R across, G down, B side, A cloth
    QColor props;   // laid over
    QColor expected;
  };
  const Case cases[] = {
      {"front, left of its box", QColor(40, 128, 0, 255), QColor(0, 0, 0, 0), QColor(255, 0, 0, 255)},
      {"front, right of its box", QColor(230, 128, 0, 255), QColor(0, 0, 0, 0), QColor(0, 255, 0, 255)},
      {"back", QColor(40, 128, 255, 255), QColor(0, 0, 0, 0), QColor(0, 0, 255, 255)},
      {"no cloth", QColor(40, 128, 0, 0), QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)},
      {"a prop over the cloth", QColor(40, 128, 0, 255), QColor(255, 255, 255, 255), QColor(255, 255, 255, 255)},
      {"a prop where there is no cloth", QColor(40, 128, 0, 0), QColor(255, 255, 255, 255),
       QColor(255, 255, 255, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto plates = std::make_shared<PhotorealPlates>(read(plateJson()));
    // The plate is cut to one pixel and both scales are set to 1, so that full diffuse light
    // returns the kit colour and the expected values can be plain colours.
    plates->size = QSizeF(1, 1);
    plates->diffuseScale = 1;
    plates->sheenScale = 1;
    QImage uv(1, 1, QImage::Format_RGBA8888);
    uv.setPixelColor(0, 0, c.uv);
    QImage shade(1, 1, QImage::Format_RGBA8888);
    shade.setPixelColor(0, 0, QColor(255, 0, 0));  // full diffuse light, no sheen
    QImage props(1, 1, QImage::Format_RGBA8888);
    props.setPixelColor(0, 0, c.props);
    plates->uv = uv;
    plates->shade = shade;
    plates->props = props;
    const PhotorealPainter painter(FragmentShader(program), plates, kit, 0.35, nullptr, false);
    const QImage out = painter.configured(QSizeF(1, 1)).render(QSize(1, 1)).convertToFormat(QImage::Format_RGBA8888);
    const QColor got = out.pixelColor(0, 0);
    EXPECT_NEAR(got.alpha(), c.expected.alpha(), 2);
    // A fully transparent pixel has no meaningful colour, so there the alpha alone is compared.
    if (c.expected.alpha() > 0) {
      EXPECT_NEAR(got.red(), c.expected.red(), 8);
      EXPECT_NEAR(got.green(), c.expected.green(), 8);
      EXPECT_NEAR(got.blue(), c.expected.blue(), 8);
    }
  }
}

TEST(PhotorealShaderTest, ItDrawsTheFrameOfTheGridAndBlendsTowardsTheNext) {
  registerPhotorealJerseyProgram();
  const FragmentProgram program = FragmentProgram::fromAsset(PhotorealShaders::jerseyAsset());
  // Two frames side by side: the first shows the front (red), the second the back (blue).
  auto plates = std::make_shared<PhotorealPlates>(read(plateJson(R"(, "cols": 2, "frames": 2, "fps": 1)")));
  plates->size = QSizeF(1, 1);
  plates->diffuseScale = 1;
  QImage uv(2, 1, QImage::Format_RGBA8888);
  // The two cells differ in the blue channel alone, which selects the side, so red means frame 0
  // and blue means frame 1.
  uv.setPixelColor(0, 0, QColor(128, 128, 0, 255));
  uv.setPixelColor(1, 0, QColor(128, 128, 255, 255));
  QImage shade(2, 1, QImage::Format_RGBA8888);
  shade.fill(QColor(255, 0, 0));
  QImage props(2, 1, QImage::Format_RGBA8888);
  props.fill(Qt::transparent);
  plates->uv = uv;
  plates->shade = shade;
  plates->props = props;
  QImage kit(2, 1, QImage::Format_RGBA8888);
  kit.setPixelColor(0, 0, QColor(255, 0, 0));
  kit.setPixelColor(1, 0, QColor(0, 0, 255));
  auto frame = std::make_shared<PhotorealFramePosition>(1.0);
  const auto colourAt = [&](double t, bool phone) {
    // The painter reads the time from the shared position object, so the value is set before the
    // shader is configured. Position 2.0 of 2 frames wraps to 0, and 0.5 lies midway, so a desktop
    // mixes red and blue while the phone flag keeps frame 0.
    frame->setValue(t);
    const PhotorealPainter painter(FragmentShader(program), plates, kit, 0.35, frame, phone);
    return painter.configured(QSizeF(1, 1)).render(QSize(1, 1)).convertToFormat(QImage::Format_RGBA8888).pixelColor(0, 0);
  };
  EXPECT_GT(colourAt(1.0, false).blue(), 240);  // frame 1: the back
  EXPECT_GT(colourAt(2.0, false).red(), 240);   // wraps to frame 0
  const QColor half = colourAt(0.5, false);
  EXPECT_GT(half.red(), 100);
  EXPECT_GT(half.blue(), 100);
  EXPECT_GT(colourAt(0.5, true).red(), 240);  // a phone shows the frame unblended
}

}  // namespace
}  // namespace qor
