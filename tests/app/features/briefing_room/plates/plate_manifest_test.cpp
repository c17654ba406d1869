/*
 * Checks how PlateManifest is read from JSON text: which faults make the whole manifest
 * unreadable, which drop just the faulty entry, and which throw Error. The helpers build the
 * input: logoLayer() wraps slots(), manifestJson() splices the result into a complete manifest,
 * and read() parses it. The input is text because several fallbacks take the entry written first,
 * an order that a QJsonObject does not keep.
 */
#include "app/features/briefing_room/scene/plate_manifest.h"

#include "lib/base/error.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor {
namespace {

// A complete manifest; `extra` is spliced in before the closing brace.
QByteArray manifestJson(const QByteArray& extra = {}) {
  // The text stops after the masks without a closing brace, so a non-empty `extra` must start with
  // a comma. Other tests lean on details here: dusk stands before day, and 0.5 occurs once, so
  // replacing that scale touches the galley pass alone.
  return R"({"width": 1440, "height": 900,
    "passes": {"ambient": {"file": "a.webp", "scale": 1}, "down": {"file": "d.webp", "scale": 2},
               "led": {"file": "l.webp", "scale": 1}, "screen": {"file": "s.webp", "scale": 1},
               "board": {"file": "b.webp", "scale": 1}, "galley": {"file": "g.webp", "scale": 0.5}},
    "windows": {"dusk": {"file": "w_dusk.webp", "scale": 1}, "day": {"file": "w_day.webp", "scale": 1}},
    "masks": {"file": "mask.webp"})" +
         extra + "}";
}

std::optional<PlateManifest> read(const QByteArray& text) { return PlateManifest::fromJsonText(text); }

// Gives a splice for manifestJson(), leading comma included. `slots` lands inside the list
// brackets and `extra` after them, still inside the layer, so `extra` needs a leading comma of its
// own.
QByteArray logoLayer(const QByteArray& slots, const QByteArray& extra = {}) {
  return R"(, "logo_layer": {"rect": [0, 0, 1, 1], "size": [10, 10], "uv": "uv.webp", "slot": "slot.webp",
            "shade": "shade.webp", "slots": [)" +
         slots + "]" + extra + "}";
}

QByteArray slots(int n) {
  QByteArray out;
  for (int i = 0; i < n; ++i) out += (i ? ", " : "") + QByteArray(R"({"id": "s)") + QByteArray::number(i) + "\"}";
  return out;
}

TEST(PlateManifestTest, RootNeedsAnObjectWithPositiveSize) {
  struct Case {
    const char* why;
    QByteArray json;
    bool readable;
  };
  const Case cases[] = {
      {"complete", manifestJson(), true},
      {"fractional width", R"({"width": 1440.5, "height": 900})", true},
      {"zero width", R"({"width": 0, "height": 900})", false},
      {"text width", R"({"width": "1440", "height": 900})", false},
      {"negative height", R"({"width": 1440, "height": -1})", false},
      {"no height", R"({"width": 1440})", false},
      {"a list", R"([1440, 900])", false},
      {"no JSON", "{width: 1440", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.json).has_value(), c.readable) << c.why;
  }
  EXPECT_FALSE(PlateManifest::fromJson(QJsonValue(3)).has_value());
}

TEST(PlateManifestTest, CompleteNeedsEveryPassButTheWindowAWindowAndAMask) {
  const auto full = read(manifestJson());
  ASSERT_TRUE(full);
  EXPECT_TRUE(full->complete());
  EXPECT_EQ(full->passes.value(LightGroup::galley).scale, 0.5);
  EXPECT_FALSE(full->passes.contains(LightGroup::window));

  const auto noMask = read(R"({"width": 1, "height": 1, "passes": {}, "windows": {"day": {"file": "w", "scale": 1}}})");
  ASSERT_TRUE(noMask);
  EXPECT_FALSE(noMask->complete());
  // A malformed pass is dropped, and with it the set's completeness, not the manifest.
  const auto badPass = read(manifestJson().replace(R"("scale": 0.5)", R"("scale": 0)"));
  ASSERT_TRUE(badPass);
  EXPECT_FALSE(badPass->passes.contains(LightGroup::galley));
  EXPECT_FALSE(badPass->complete());
  EXPECT_EQ(toString(LightGroup::led), "LightGroup.led");
}

// The manifest has no night window, so windowFor() has to fall back for it, while day is found by
// name.
TEST(PlateManifestTest, WindowsKeepTheirWrittenOrder) {
  const auto m = read(manifestJson());
  ASSERT_TRUE(m);
  // "dusk" is written first: it is the fallback, though "day" sorts before it.
  EXPECT_EQ(m->windowFor("night")->file, "w_dusk.webp");
  EXPECT_EQ(m->windowFor("day")->file, "w_day.webp");
  EXPECT_EQ(m->anyWindow()->file, "w_dusk.webp");
  const QStringList files = m->files();
  EXPECT_EQ(files.indexOf("w_dusk.webp") + 1, files.indexOf("w_day.webp"));
}

// A quad with five points is dropped, as is one with a one-number point or a text coordinate.
// Numbers after the second are ignored, in quads and anchors alike, so three_numbers stays beside
// tv.
TEST(PlateManifestTest, QuadsAndAnchorsDropWhatDoesNotFit) {
  const auto m = read(manifestJson(R"(, "quads": {
      "tv": [[0.1, 0.1], [0.3, 0.1], [0.3, 0.2], [0.1, 0.2]],
      "five": [[0, 0], [1, 0], [1, 1], [0, 1], [0.5, 0.5]],
      "short_point": [[0, 0], [1], [1, 1], [0, 1]],
      "text_point": [[0, 0], [1, "0"], [1, 1], [0, 1]],
      "three_numbers": [[0, 0, 9], [1, 0], [1, 1], [0, 1]]},
    "anchors": {"seat_near_l": [0.2, 0.6, 7], "bad": [0.2], "worse": "x"})"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->quads.size(), 2);
  EXPECT_TRUE(m->quads.contains("three_numbers"));
  EXPECT_EQ(m->quads.value("three_numbers")[0], QPointF(0, 0));
  EXPECT_EQ(m->anchors.size(), 1);
  EXPECT_EQ(m->anchors.value("seat_near_l"), QPointF(0.2, 0.6));

  // Stored corners are fractions of the picture, and quad() scales them to the given size: (0.1,
  // 0.1) becomes (0.1 * 1000, 0.1 * 500) = (100, 50). An unknown name gives an empty result.
  const auto tv = m->quad("tv", QSizeF(1000, 500));
  ASSERT_TRUE(tv);
  EXPECT_EQ((*tv)[0], QPointF(100, 50));
  EXPECT_EQ((*tv)[2], QPointF(300, 100));
  EXPECT_FALSE(m->quad("whiteboard", QSizeF(1000, 500)));
}

// The manifest names a.webp as ambient and glare, and mask.webp as masks and board_mask; both keep
// their earlier place. The groups do not simply follow the text: depth is written before the logo
// layer but listed after its images.
TEST(PlateManifestTest, FilesListEachImageOnceInItsFirstPlace) {
  const auto m = read(manifestJson(R"(, "glare": {"file": "a.webp", "scale": 1},
      "depth": {"file": "depth.webp"}, "board_mask": {"file": "mask.webp"})" +
                                    logoLayer(slots(1))));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->files(), QStringList({"a.webp", "d.webp", "l.webp", "s.webp", "b.webp", "g.webp", "w_dusk.webp",
                                     "w_day.webp", "mask.webp", "uv.webp", "slot.webp", "shade.webp", "depth.webp"}));
}

// A layer holds 1 to 15 slots, and entries without an id are dropped before counting: fifteen good
// ones plus one without id still make 15, while sixteen good ones cost the whole layer.
TEST(PlateManifestTest, LogoLayerSlotsAreCountedAndChecked) {
  struct Case {
    const char* why;
    QByteArray layer;
    int slots;  // -1: no layer
  };
  const Case cases[] = {
      {"one slot", logoLayer(slots(1)), 1},
      {"fifteen slots", logoLayer(slots(15)), 15},
      {"sixteen slots", logoLayer(slots(16)), -1},
      {"no valid slot", logoLayer(R"({"source": "crest"}, 3)"), -1},
      {"a slot without id does not count", logoLayer(slots(15) + R"(, {"tone": "light"})"), 15},
      {"no rect", logoLayer(slots(1)).replace(R"("rect": [0, 0, 1, 1], )", ""), -1},
      {"three-entry size", logoLayer(slots(1)).replace("[10, 10]", "[10, 10, 1]"), -1},
      {"slots no list", R"(, "logo_layer": {"rect": [0, 0, 1, 1], "size": [1, 1], "uv": "u", "slot": "s",
                            "shade": "h", "slots": {}})",
       -1},
  };
  for (const Case& c : cases) {
    const auto m = read(manifestJson(c.layer));
    ASSERT_TRUE(m) << c.why;
    EXPECT_EQ(m->logoLayer ? int(m->logoLayer->slots.size()) : -1, c.slots) << c.why;
  }

  const auto aspects = read(manifestJson(logoLayer(R"({"id": "a", "aspect": 50}, {"id": "b"},
                                                      {"id": "c", "aspect": 0.01, "tone": "light", "source": "sponsors"})")));
  ASSERT_TRUE(aspects && aspects->logoLayer);
  const auto& s = aspects->logoLayer->slots;
  // Aspect is clamped to the range 0.1 to 10, so 50 becomes 10 and 0.01 becomes 0.1. Slot b gives
  // nothing but its id and so shows the defaults.
  EXPECT_EQ(s[0].aspect, 10);
  EXPECT_EQ(s[1].aspect, 1);
  EXPECT_EQ(s[1].source, "crest");
  EXPECT_EQ(s[1].tone, "dark");
  EXPECT_EQ(s[2].aspect, 0.1);
  EXPECT_EQ(s[2].source, "sponsors");
}

// A wrong type in a layer that otherwise holds up throws instead of dropping the layer. An
// explicit null counts as a wrong type too, unlike a scale that is left out, as logoLayer() does
// by default.
TEST(PlateManifestTest, TypeErrorsOfTheLayersMakeTheManifestUnreadable) {
  const QByteArray unreadable[] = {
      logoLayer(R"({"id": "a", "aspect": "wide"})"),
      logoLayer(slots(1)).replace("[10, 10]", R"([10, "10"])"),
      logoLayer(slots(1), R"(, "diffuse_scale": "1")"),
      logoLayer(slots(1), R"(, "gloss_scale": null)"),
      R"(, "jersey_layer": {"rect": [0, 0, 1, 1], "uv": "u", "shade": "s", "diffuse_scale": 1, "sheen_scale": "x"})",
  };
  for (const QByteArray& layer : unreadable) {
    EXPECT_THROW(read(manifestJson(layer)), Error) << layer.constData();
  }
  // The same faults in a layer that is absent anyway pass.
  const QByteArray harmless[] = {
      logoLayer(slots(16), R"(, "diffuse_scale": "1")"),
      R"(, "jersey_layer": {"rect": [0, 0, 1, 1], "uv": "u", "shade": "s", "sheen_scale": "x"})",
  };
  // Sixteen slots rule out the logo layer, and the jersey layer lacks its diffuse_scale, so in
  // both cases the bad scale does not lead to a throw.
  for (const QByteArray& layer : harmless) {
    EXPECT_NO_THROW(EXPECT_TRUE(read(manifestJson(layer)))) << layer.constData();
  }
}

TEST(PlateManifestTest, KitLayerNeedsADirAndARect) {
  EXPECT_TRUE(read(manifestJson(R"(, "kit_layer": {"dir": "kit", "rect": [0.1, 0.2, 0.3, 0.4]})"))->kitLayer);
  EXPECT_FALSE(read(manifestJson(R"(, "kit_layer": {"dir": 3, "rect": [0.1, 0.2, 0.3, 0.4]})"))->kitLayer);
  EXPECT_FALSE(read(manifestJson(R"(, "kit_layer": {"dir": "kit", "rect": [0.1, 0.2, 0.3]})"))->kitLayer);
  EXPECT_FALSE(read(manifestJson(R"(, "kit_layer": {"dir": "kit", "rect": [0.1, 0.2, 0, 0.4]})"))->kitLayer);
}

// The terrain is settled first, then the light within it. Coast at night goes to village, which
// has no night either, and there to day: v_day, though dusk is written first.
TEST(PlateManifestTest, OutsideFallsBackByTerrainThenDaylight) {
  const auto m = read(manifestJson(R"(, "outside_tint": 3, "outside": {
      "village": {"dusk": {"file": "v_dusk", "scale": 1}, "day": {"file": "v_day", "scale": 2}},
      "city": {"night": {"file": "c_night", "scale": 1}, "day": {"file": "broken", "scale": -1}},
      "coast": {}})"));
  ASSERT_TRUE(m && m->outside);
  EXPECT_EQ(m->outside->tint, 1);
  EXPECT_EQ(m->outside->views.size(), 2);  // the empty coast is dropped
  EXPECT_EQ(m->outside->of("coast", "night")->file, "v_day");
  EXPECT_EQ(m->outside->of("city", "day")->file, "c_night");  // no valid day: the first pass
  EXPECT_EQ(m->outside->of("city", "night")->file, "c_night");

  const auto empty = read(manifestJson(R"(, "outside_tint": 0.2, "outside": {"village": {}})"));
  // Once the empty village is dropped no view is left, so the whole block is absent and its tint
  // with it.
  EXPECT_FALSE(empty->outside);
  // Without a village, the first terrain written.
  const auto first = read(manifestJson(R"(, "outside": {
      "mountains": {"day": {"file": "m", "scale": 1}}, "city": {"day": {"file": "c", "scale": 1}}})"));
  // Mountains is taken because it is written first; in sorted order city would win.
  EXPECT_EQ(first->outside->of("coast", "day")->file, "m");
  EXPECT_EQ(first->outside->tint, OutsideRef::kDefaultTint);
}

TEST(PlateManifestTest, StepInNeedsAClipAndReadsItsExtras) {
  struct Case {
    const char* why;
    QByteArray stepin;
    int frames;  // 0: no step-in
  };
  const Case cases[] = {
      {"minimal", R"({"file": "v.webp", "fps": 12, "frames": 10})", 10},
      {"frames truncated", R"({"file": "v.webp", "fps": 12, "frames": 2.9})", 2},
      {"one frame", R"({"file": "v.webp", "fps": 12, "frames": 1})", 0},
      {"zero fps", R"({"file": "v.webp", "fps": 0, "frames": 10})", 0},
      {"huge frames", R"({"file": "v.webp", "fps": 12, "frames": 1e20})", 0},
      {"no file", R"({"fps": 12, "frames": 10})", 0},
      {"frames as text", R"({"file": "v.webp", "fps": 12, "frames": "10"})", 0},
  };
  for (const Case& c : cases) {
    const auto m = read(manifestJson(R"(, "stepin": )" + c.stepin));
    ASSERT_TRUE(m) << c.why;
    EXPECT_EQ(m->stepIn ? m->stepIn->frames : 0, c.frames) << c.why;
  }

  // Bad extras cost themselves and not the step-in: a scale of 0 or text is dropped, so is a tint
  // with two numbers, and a glass tint given as text falls back to 0.42.
  const auto m = read(manifestJson(R"(, "stepin": {"file": "v", "data": "d", "fps": 12, "frames": 4,
      "scales": {"house": 1.5, "led": 0, "win_day": "x"},
      "window_tint": {"dusk": [1, 0.7, 0.5], "night": [1, 2]},
      "glass_tint": "x", "night_from_dusk": 0.3,
      "outside": {"_sky": {"dusk": {"file": "sky_dusk", "scale": 1}, "day": {"file": "sky_day", "scale": 1}},
                  "coast": {"day": {"file": "c_day", "scale": 1}}, "city": {}}})"));
  ASSERT_TRUE(m && m->stepIn);
  const StepInRef& s = *m->stepIn;
  EXPECT_EQ(s.dataFile, "d");
  EXPECT_EQ(s.scales.keys(), QStringList{"house"});
  EXPECT_EQ(s.windowTint.keys(), QStringList{"dusk"});
  EXPECT_EQ(s.glassTint, 0.42);
  EXPECT_EQ(s.nightFromDusk, 0.3);
  // The _sky entry is kept apart from the terrains and the empty city is dropped, which leaves
  // coast.
  EXPECT_EQ(s.outside.size(), 1);
  EXPECT_EQ(s.outsideOf("mountains", "night")->file, "c_day");  // no village: the first terrain, its first pass
  // The sky falls back to dusk even though a day sky exists, whereas the terrains of OutsideRef
  // prefer day.
  EXPECT_EQ(s.skyOf("night")->file, "sky_dusk");                 // the first sky written
  EXPECT_EQ(s.skyOf("day")->file, "sky_day");

  const auto noSky = read(manifestJson(R"(, "stepin": {"file": "v", "fps": 1, "frames": 2, "outside": {"_sky": {}}})"));
  EXPECT_TRUE(noSky->stepIn->sky.isEmpty());
  EXPECT_FALSE(noSky->stepIn->skyOf("day"));
  EXPECT_FALSE(noSky->stepIn->outsideOf("village", "day"));
}

// jsonKeyOrder() maps an object's path to its keys as written: the empty path is the root, /a the
// object under a. Text that does not parse gives an empty map.
TEST(PlateManifestTest, KeyOrderFollowsTheTextAndFallsBackToSorted) {
  const JsonKeyOrder order = jsonKeyOrder(R"({"b": 1, "a": {"z": 1, "y": [{"q": 1}]}})");
  EXPECT_EQ(order.value(""), QStringList({"b", "a"}));
  EXPECT_EQ(order.value("/a"), QStringList({"z", "y"}));
  EXPECT_TRUE(jsonKeyOrder("{\"a\": ").isEmpty());
  // Read without an order, maps come in sorted key order.
  const auto sorted = PlateManifest::fromJson(QJsonDocument::fromJson(manifestJson()).object());
  ASSERT_TRUE(sorted);
  // QJsonObject keeps its keys sorted, and day sorts before dusk, so the fallback differs from the
  // one read from text.
  EXPECT_EQ(sorted->anyWindow()->file, "w_day.webp");
}

}  // namespace
}  // namespace qor
