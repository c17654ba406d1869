/*
 * Checks when photoreal drawing counts as working and what is reported when it falls back. The
 * shader loader and the jersey fit check both record their outcome in the one PhotorealStatus
 * instance, and its summary line is what most of the tests compare. Entries are kept by name, so a
 * later success under the same name clears an earlier fallback. The instance is reset around each
 * test, because the order and number of its entries matter.
 */
#include "app/core/photoreal/photoreal_jersey_fits.h"
#include "app/core/photoreal/photoreal_shader_check.h"
#include "app/core/photoreal/photoreal_status.h"

#include "lib/base/error.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

class PhotorealTest : public ::testing::Test {
 protected:
  void SetUp() override { status().resetForTesting(); }
  void TearDown() override { status().resetForTesting(); }
  static PhotorealStatus& status() { return PhotorealStatus::instance(); }
};

TEST_F(PhotorealTest, TheSummaryFollowsInstallOkAndFallbacks) {
  EXPECT_EQ(status().summary(), "off (not installed)");
  EXPECT_FALSE(photorealTrophiesOn());
  installPhotoreal();
  EXPECT_TRUE(photorealTrophiesOn());
  EXPECT_EQ(status().summary(), "on (nothing shown yet)");
  status().ok("jersey A");
  EXPECT_EQ(status().summary(), "on");
  // Only the first line of a reason reaches the summary, so the stack lines are missing from the
  // text expected below. Any fallback also outweighs the success of jersey A, and the line no
  // longer says "on".
  status().fallback("jersey B", "did not load (bad)\nstack line 1\nstack line 2");
  status().fallback("trophy", "draws nothing on this renderer");
  EXPECT_EQ(status().summary(), "fallback (jersey B: did not load (bad); trophy: draws nothing on this renderer)");
  status().fallback("jersey B", "check failed (x)");  // keeps its place
  EXPECT_EQ(status().summary(), "fallback (jersey B: check failed (x); trophy: draws nothing on this renderer)");
  // A success removes the entry, so the next fallback under this name is appended after the trophy
  // instead of taking its old place.
  status().ok("jersey B");
  status().fallback("jersey B", "again");  // recorded anew: goes last
  EXPECT_EQ(status().summary(), "fallback (trophy: draws nothing on this renderer; jersey B: again)");
  status().ok("jersey B");
  status().ok("trophy");
  EXPECT_EQ(status().summary(), "on");
  status().fallback("jersey A", "x");
  // A name is either shown or fallen back: recording the fallback takes jersey A out of the shown
  // set.
  EXPECT_FALSE(status().shown().contains("jersey A"));
}

TEST_F(PhotorealTest, TheLoaderChecksThatTheShaderDraws) {
  installPhotoreal();
  // A shader that cannot be loaded gives an empty result and a recorded reason; no error reaches
  // the caller.
  EXPECT_FALSE(loadCheckedPhotorealShader("shaders/missing.frag", {}, "jersey A"));
  EXPECT_TRUE(status().summary().startsWith("fallback (jersey A: did not load ("));

  // This shader loads and runs but has alpha 0 everywhere, so it must be refused for drawing
  // nothing, whatever its colour.
  FragmentProgram::registerAsset("shaders/clear.frag", [](const FragmentInput&) { return FragmentColor{1, 1, 1, 0}; });
  EXPECT_FALSE(loadCheckedPhotorealShader("shaders/clear.frag", {}, "jersey A"));
  EXPECT_EQ(status().summary(), "fallback (jersey A: draws nothing on this renderer)");

  // A shader that draws only where its sampler is set: the configure step must bind the test texture.
  FragmentProgram::registerAsset("shaders/textured.frag", [](const FragmentInput& in) {
    const FragmentColor t = in.shader.sample(0, QPointF(0.5, 0.5));
    // The alpha is that of the texture times uniform 1, so the check passes only if configure has
    // supplied both.
    return FragmentColor{t.r, t.g, t.b, t.a * in.shader.floatUniform(1)};
  });
  EXPECT_FALSE(loadCheckedPhotorealShader("shaders/textured.frag", {}, "jersey A"));
  bool textureWasWhite = false;
  const auto program = loadCheckedPhotorealShader(
      "shaders/textured.frag",
      [&](FragmentShader& shader, const QImage& texture) {
        // The flag is kept outside the lambda, so the texture can be judged after the load, apart
        // from whether the shader drew.
        textureWasWhite = texture.size() == QSize(1, 1) && texture.pixelColor(0, 0) == QColor(Qt::white);
        shader.setImageSampler(0, texture);
        shader.setFloat(1, 1.0f);
      },
      "jersey A");
  EXPECT_TRUE(program);
  EXPECT_TRUE(textureWasWhite);
  // Three failures were recorded for jersey A above; this one success clears them.
  EXPECT_EQ(status().summary(), "on");

  // An error thrown while configuring is caught by the loader and becomes the reason, with its
  // type before its message.
  EXPECT_FALSE(loadCheckedPhotorealShader(
      "shaders/textured.frag",
      [](FragmentShader&, const QImage&) { throw Error(QStringLiteral("Exception"), QStringLiteral("no uniform")); },
      "trophy"));
  EXPECT_EQ(status().summary(), "fallback (trophy: check failed (Exception: no uniform))");
  // Registered assets outlive the test, so they are removed here to keep the names free.
  for (const char* p : {"shaders/clear.frag", "shaders/textured.frag"}) FragmentProgram::unregisterAsset(p);
}

TEST_F(PhotorealTest, OnlyTheTwoProbePixelsCount) {
  // Draws only the pixel at column 2, row 2 of the 4x4 probe.
  FragmentProgram corner("corner", [](const FragmentInput& in) {
    // fragCoord points at pixel centres, so column 2 arrives as 2.5 and the cast brings it back to
    // 2.
    const bool hit = int(in.fragCoord.x()) == 2 && int(in.fragCoord.y()) == 2;
    return FragmentColor{1, 1, 1, hit ? 1.0f : 0.0f};
  });
  EXPECT_TRUE(photorealShaderDraws(corner, {}));
  FragmentProgram edge("edge", [](const FragmentInput& in) {
    return FragmentColor{1, 1, 1, int(in.fragCoord.x()) == 0 ? 1.0f : 0.0f};
  });
  // The whole of column 0 is painted and still does not count, so a shader that draws only along
  // that edge is refused.
  EXPECT_FALSE(photorealShaderDraws(edge, {}));
}

// Builds the identity from card design JSON, so that a row of the table needs only the parts of
// the design it is about.
TeamIdentity identity(const char* cardDesign, std::optional<QString> logo, const char* name = "Alpha") {
  return TeamIdentity::fromJson(QJsonDocument::fromJson(cardDesign).object(), name, {.logoUrl = logo});
}

TEST_F(PhotorealTest, AnUploadedLogoCrestOnTheKitIsDrawnFlat) {
  const QString logo = QStringLiteral("https://x/logo.png");
  // The jersey fails to fit only if three things meet: the crest is in logo mode, the logo address
  // is not blank, and a place on the kit shows the crest. Taking the crest off the chest is not
  // enough if the back has it. A v3 part counts for a custom kit but is ignored for a zwift one,
  // which then keeps its default chest crest.
  const struct {
    const char* design;
    std::optional<QString> logo;
    bool fits;
  } cases[] = {
      {R"({"crest":{"mode":"logo"}})", logo, false},                 // default kit: chest crest
      {R"({"crest":{"mode":"logo"}})", QStringLiteral("  "), true},  // no logo address
      {R"({"crest":{"mode":"designed"}})", logo, true},              // monogram crest
      {R"({"crest":{"mode":"logo"},"kit":{"logos":{"chest":"none","back":"crest"}}})", logo, false},
      {R"({"crest":{"mode":"logo"},"kit":{"logos":{"chest":"none","sleeve":"none"}}})", logo, true},
      {R"({"crest":{"mode":"logo"},"kit":{"source":"custom","v3":{"chest":"crest"}}})", logo, false},
      {R"({"crest":{"mode":"logo"},"kit":{"source":"custom","v3":{"chest":"logo"}}})", logo, true},
      {R"({"crest":{"mode":"logo"},"kit":{"source":"zwift","v3":{"chest":"logo"}}})", logo,
       false},  // no v3 on Zwift kits
  };
  for (const auto& c : cases) EXPECT_EQ(photorealJerseyFits(identity(c.design, c.logo)), c.fits) << c.design;

  // The team name is empty here, and the entry is still recorded under a usable name, "jersey
  // kit".
  EXPECT_FALSE(photorealJerseyFitsRecorded(identity(R"({"crest":{"mode":"logo"}})", logo, "")));
  // value(0) gives an empty pair if nothing was recorded, so the check fails cleanly instead of
  // reading past the end.
  EXPECT_EQ(status().fallbacks().value(0).first, "jersey kit");
  EXPECT_EQ(status().fallbacks().value(0).second, "uploaded logo crest (drawn by design)");
  EXPECT_TRUE(photorealJerseyFitsRecorded(identity(R"({"crest":{"mode":"designed"}})", logo)));
  // A kit that fits adds no entry, and it does not clear the one recorded before it.
  EXPECT_EQ(status().fallbacks().size(), 1);
}

}  // namespace
}  // namespace qor
