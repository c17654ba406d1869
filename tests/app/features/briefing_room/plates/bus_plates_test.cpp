/*
 * Checks how a plate set is loaded, shared between callers, refused when broken and trimmed of its
 * optional pieces, and how its outside views are cached. The tests hand BusPlates a store, either
 * files in memory or the module's own, and run the load to its end. The store counts its reads,
 * which is how a test tells a remembered answer from a fresh one. Loaded sets and registered
 * shader programs are shared by the whole program, so a store must be set through resetForTesting
 * before the first load, and the fixture puts both back around each test.
 */
#include "app/core/photoreal/photoreal_plates.h"
#include "app/features/briefing_room/scene/bus_plates.h"

#include "tests/support/harness/test_helpers.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Files by asset path, counting every read.
class MemoryStore : public PlateAssetStore {
 public:
  QHash<QString, QByteArray> files;
  QHash<QString, int> reads;

  QCoro::Task<std::optional<QByteArray>> read(QString path) override {
    // Counted before the lookup, so asking for a file that is not there counts too. The tests for
    // failed loads rely on that to notice a second attempt.
    reads[path] += 1;
    const auto it = files.constFind(path);
    if (it == files.cend()) co_return std::nullopt;
    co_return *it;
  }
  int totalReads() const {
    int n = 0;
    for (int r : reads) n += r;
    return n;
  }
};

// The module's own files, counting reads.
class CountingResources : public PlateAssetStore {
 public:
  ResourcePlateAssets inner;
  QHash<QString, int> reads;
  QCoro::Task<std::optional<QByteArray>> read(QString path) override {
    // The path is counted before it is moved into the inner store; after the move it could no
    // longer serve as the key.
    reads[path] += 1;
    return inner.read(std::move(path));
  }
};

QByteArray sourceFile(const QString& path) {
  QFile f(QStringLiteral(QOR_SOURCE_DIR "/") + path);
  // A file that cannot be opened gives empty bytes, so the caller has to check for that before
  // using them as a clip.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// The extra text is pasted in after the masks entry and before the closing brace. It must
// therefore start with a comma and hold whole members, as in: , "depth": {"file": "a.png"}. Left
// empty, the manifest has just the required pieces.
QByteArray manifestJson(const QByteArray& extra = {}) {
  return R"({"width": 360, "height": 640,
    "passes": {"ambient": {"file": "a.png", "scale": 1}, "down": {"file": "d.png", "scale": 1},
               "led": {"file": "l.png", "scale": 1}, "screen": {"file": "s.png", "scale": 1},
               "board": {"file": "b.png", "scale": 1}, "galley": {"file": "g.png", "scale": 1}},
    "windows": {"day": {"file": "w.png", "scale": 1}},
    "masks": {"file": "m.png"})" +
         extra + "}";
}

// A complete small set under `set` in the store.
void addSet(MemoryStore& store, const QString& set, const QByteArray& extra = {}) {
  const QString dir = BusPlates::folder(set) + u'/';
  store.files.insert(dir + "plates.json", manifestJson(extra));
  // One file for each name in manifestJson. The pictures are 8 x 8 although the manifest says 360
  // x 640, and the set still loads.
  for (const char* f : {"a.png", "d.png", "l.png", "s.png", "b.png", "g.png", "w.png", "m.png"})
    store.files.insert(dir + f, test::pngBytes(8, 8));
}

class BusPlatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerBusPlatePrograms();
    // Without the logo program a loaded set has a null logoProgram, the state the tests start
    // from; a test that wants one registers it itself before loading.
    FragmentProgram::unregisterAsset(BusPlates::plateLogosAsset());
  }
  void TearDown() override {
    // Loads are remembered by set name, so a result left here would answer the next test's load of
    // the same name.
    BusPlates::resetForTesting();
    registerBusPlatePrograms();
    FragmentProgram::unregisterAsset(BusPlates::plateLogosAsset());
  }
};

TEST_F(BusPlatesTest, TheGeneratedSetsLoadWithEveryPiece) {
  auto store = std::make_shared<CountingResources>();
  BusPlates::resetForTesting(store);
  struct Case {
    QString set;
    QSizeF size;
  };
  for (const Case& c : {Case{"desktop", {1440, 900}}, Case{"phone", {360, 640}}}) {
    const std::shared_ptr<PhotoPlates> plates = test::run(BusPlates::load(c.set));
    ASSERT_TRUE(plates) << c.set.toStdString();
    EXPECT_EQ(plates->size(), c.size);
    const PlateManifest& m = plates->manifest();
    EXPECT_TRUE(m.complete());
    for (const QString& file : m.files()) EXPECT_FALSE(plates->images()[file].isNull()) << file.toStdString();
    EXPECT_TRUE(plates->images()[QStringLiteral("nothing.webp")].isNull());
    // A piece the manifest does not name is looked up with an empty optional and gives a null
    // image, like an unknown file name.
    EXPECT_TRUE(plates->images()[std::optional<QString>()].isNull());
    for (const char* quad : {"whiteboard", "tv", "tablet_left", "tablet_right", "crest", "plate_0", "plate_1", "plate_2"})
      EXPECT_TRUE(m.quads.contains(quad)) << quad;
    for (const char* seat : {"seat_mid_l", "seat_mid_r", "seat_near_l", "seat_near_r"}) EXPECT_TRUE(m.anchors.contains(seat));
    EXPECT_TRUE(plates->depth());
    // The desktop's jersey hangs on the front wall in photoreal plates of
    // its own folder; the phone's view does not reach it.
    if (c.set == u"desktop") {
      ASSERT_EQ(plates->kitDir(), "assets/briefing_bus/desktop/kit");
      EXPECT_TRUE(test::run(PhotorealPlates::load(*plates->kitDir())));
    } else {
      EXPECT_FALSE(plates->kitDir());
    }
    ASSERT_TRUE(m.logoLayer);
    EXPECT_FALSE(plates->logoProgram());  // the logo program is not registered here
    ASSERT_TRUE(plates->stepIn());
    EXPECT_FALSE(plates->stepIn()->firstVideoFrame().isNull());
    EXPECT_FALSE(plates->stepIn()->firstDataFrame().isNull());
    EXPECT_GE(m.stepIn->frames, 2);
    for (const QString terrain : {"village", "city", "mountains", "coast"}) {
      for (const QString time : {"day", "dusk", "night"}) {
        EXPECT_TRUE(test::run(plates->outside(terrain, time))) << terrain.toStdString() << time.toStdString();
        EXPECT_TRUE(test::run(plates->stepIn()->outside(terrain, time)));
      }
    }
  }
  // Each file of a set is read once.
  for (auto it = store->reads.cbegin(); it != store->reads.cend(); ++it) {
    // Outside views are left out of the count: a newer view pushes out the one before, so the same
    // file may rightly be read again.
    if (!it.key().contains("/outside/")) {
      EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    }
  }
}

TEST_F(BusPlatesTest, CallersShareOneLoadAndItsResult) {
  auto store = std::make_shared<CountingResources>();
  BusPlates::resetForTesting(store);
  QCoro::Task<std::shared_ptr<PhotoPlates>> first = BusPlates::load("desktop");
  // Asked for before the first result is taken, while the third call comes after both are in.
  // Equal pointers show that all three got the same set, and the manifest's single read that there
  // was one load.
  QCoro::Task<std::shared_ptr<PhotoPlates>> second = BusPlates::load("desktop");
  const auto a = test::run(std::move(first));
  const auto b = test::run(std::move(second));
  const auto c = test::run(BusPlates::load("desktop"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_EQ(store->reads.value("assets/briefing_bus/desktop/plates.json"), 1);
}

TEST_F(BusPlatesTest, ABrokenSetGivesNoneAndIsNotRetried) {
  struct Case {
    const char* why;
    std::function<void(MemoryStore&)> setUp;
    QString set = "phone";
  };
  const Case cases[] = {
      {"no manifest", [](MemoryStore& s) { addSet(s, "phone"); s.files.remove("assets/briefing_bus/phone/plates.json"); }},
      {"no JSON", [](MemoryStore& s) { addSet(s, "phone"); s.files["assets/briefing_bus/phone/plates.json"] = "{\"width\": "; }},
      {"not complete", [](MemoryStore& s) {
         addSet(s, "phone");
         // Valid JSON with a size but no passes, windows or masks, so it parses and fails only on
         // completeness.
         s.files["assets/briefing_bus/phone/plates.json"] = R"({"width": 1, "height": 1})";
       }},
      {"a layer's type error", [](MemoryStore& s) {
         // The sheen scale is text where a number belongs. An error in an optional layer's types
         // fails the whole set, unlike a layer that is simply absent.
         addSet(s, "phone", R"(, "jersey_layer": {"rect": [0, 0, 1, 1], "uv": "u", "shade": "s", "diffuse_scale": 1,
                                "sheen_scale": "x"})");
       }},
      {"mask missing", [](MemoryStore& s) { addSet(s, "phone"); s.files.remove("assets/briefing_bus/phone/m.png"); }},
      {"pass undecodable", [](MemoryStore& s) { addSet(s, "phone"); s.files["assets/briefing_bus/phone/d.png"] = "not an image"; }},
      {"unknown set", [](MemoryStore& s) { addSet(s, "tablet"); }, "tablet"},
      {"no plate light program", [](MemoryStore& s) {
         addSet(s, "phone");
         FragmentProgram::unregisterAsset(BusPlates::plateLightsAsset());
       }},
  };
  for (const Case& c : cases) {
    auto store = std::make_shared<MemoryStore>();
    c.setUp(*store);
    // Gives each case its own store and forgets the failure before it; most cases load the phone
    // set and would otherwise get the remembered null without reading anything.
    BusPlates::resetForTesting(store);
    EXPECT_FALSE(test::run(BusPlates::load(c.set))) << c.why;
    const int reads = store->totalReads();
    EXPECT_FALSE(test::run(BusPlates::load(c.set))) << c.why;
    // The second load answers from the remembered failure: the total stays at the count taken
    // after the first.
    EXPECT_EQ(store->totalReads(), reads) << c.why;
    // Undoes the case that removes the plate light program. That case is last in the table, so
    // without this the tablet load below would fail for want of the program and not for its name.
    registerBusPlatePrograms();
  }
  // The unknown set reads and decodes all of its files before it gives up.
  auto store = std::make_shared<MemoryStore>();
  addSet(*store, "tablet");
  BusPlates::resetForTesting(store);
  EXPECT_FALSE(test::run(BusPlates::load("tablet")));
  EXPECT_EQ(store->reads.value("assets/briefing_bus/tablet/m.png"), 1);
}

TEST_F(BusPlatesTest, OptionalPiecesAreLeftOutAlone) {
  // The logo and depth entries all point at a.png, which addSet already stores, so no more files
  // are needed. The kit's folder has no files at all: the set only joins its name to its own
  // folder.
  const QByteArray logo = R"(, "logo_layer": {"rect": [0, 0, 1, 1], "size": [1, 1], "uv": "a.png", "slot": "a.png",
                              "shade": "a.png", "slots": [{"id": "x"}]}, "kit_layer": {"dir": "kit", "rect": [0, 0, 1, 1]},
                              "depth": {"file": "a.png"})";
  auto store = std::make_shared<MemoryStore>();
  addSet(*store, "phone", logo);
  addSet(*store, "desktop", logo);
  BusPlates::resetForTesting(store);
  const auto without = test::run(BusPlates::load("phone"));
  ASSERT_TRUE(without);
  EXPECT_FALSE(without->logoProgram());
  EXPECT_EQ(without->kitDir(), "assets/briefing_bus/phone/kit");
  EXPECT_TRUE(without->depth());
  EXPECT_FALSE(without->stepIn());

  // Registered after the phone set was loaded. The desktop set is used for the second half because
  // the phone's result is already remembered and would not be built again.
  FragmentProgram::registerAsset(BusPlates::plateLogosAsset(), [](const FragmentInput&) { return FragmentColor{}; });
  const auto with = test::run(BusPlates::load("desktop"));
  ASSERT_TRUE(with);
  EXPECT_TRUE(with->logoProgram());
}

TEST_F(BusPlatesTest, AStepInNeedsTwoAnimatedClips) {
  // A real animated clip is needed here, as pngBytes makes a still picture.
  const QByteArray clip = sourceFile("assets/briefing_bus/phone/stepin.webp");
  ASSERT_FALSE(clip.isEmpty());
  struct Case {
    const char* why;
    QByteArray stepin;
    QByteArray data;
    bool clip;
  };
  const Case cases[] = {
      {"both animated", R"({"file": "v.webp", "data": "d.webp", "fps": 12, "frames": 10})", clip, true},
      {"still data clip", R"({"file": "v.webp", "data": "d.webp", "fps": 12, "frames": 10})", test::pngBytes(4, 4), false},
      {"no data clip", R"({"file": "v.webp", "fps": 12, "frames": 10})", clip, false},
      {"data clip missing", R"({"file": "v.webp", "data": "gone.webp", "fps": 12, "frames": 10})", clip, false},
  };
  for (const Case& c : cases) {
    auto store = std::make_shared<MemoryStore>();
    addSet(*store, "phone", R"(, "stepin": )" + c.stepin);
    // The video clip is good in every case, so only the data clip decides. In the last case d.webp
    // is good too, but the manifest asks for gone.webp, which is never stored.
    store->files.insert("assets/briefing_bus/phone/v.webp", clip);
    store->files.insert("assets/briefing_bus/phone/d.webp", c.data);
    BusPlates::resetForTesting(store);
    const auto plates = test::run(BusPlates::load("phone"));
    ASSERT_TRUE(plates) << c.why;  // the set loads either way
    EXPECT_EQ(bool(plates->stepIn()), c.clip) << c.why;
    if (plates->stepIn()) {
      EXPECT_EQ(plates->stepIn()->videoBytes(), clip);
    }
  }
}

TEST_F(BusPlatesTest, OutsideViewsLoadLazilyAndKeepOnlyTheNewestFile) {
  auto store = std::make_shared<MemoryStore>();
  // The village and the city have a day pass only, the coast a night pass only, and the sky a day
  // pass only, so asking for another time shows what is used instead.
  addSet(*store, "phone", R"(, "outside_tint": 0.3, "outside": {
      "village": {"day": {"file": "o_village.png", "scale": 2}}, "city": {"day": {"file": "o_city.png", "scale": 1}}},
    "stepin": {"file": "v.webp", "data": "v.webp", "fps": 12, "frames": 10, "outside": {
      "_sky": {"day": {"file": "sky_day.png", "scale": 1}}, "coast": {"night": {"file": "o_city.png", "scale": 1}}}})");
  addSet(*store, "desktop");
  const QString dir = "assets/briefing_bus/phone/";
  store->files.insert(dir + "o_village.png", test::pngBytes(4, 4));
  store->files.insert(dir + "o_city.png", test::pngBytes(4, 4));
  store->files.insert(dir + "sky_day.png", test::pngBytes(2, 2));
  store->files.insert(dir + "v.webp", sourceFile("assets/briefing_bus/phone/stepin.webp"));
  BusPlates::resetForTesting(store);
  const auto plates = test::run(BusPlates::load("phone"));
  ASSERT_TRUE(plates);

  // Two callers before the file has arrived share its one read.
  QCoro::Task<std::shared_ptr<const PlateOutside>> early = plates->outside("village", "day");
  // The first request is still held unfinished by its task here; both must come back with the same
  // object from one read.
  const auto village = test::run(plates->outside("village", "day"));
  EXPECT_EQ(test::run(std::move(early)), village);
  EXPECT_EQ(store->reads.value(dir + "o_village.png"), 1);
  ASSERT_TRUE(village);
  EXPECT_EQ(village->scale, 2);
  EXPECT_EQ(village->tint, 0.3);
  EXPECT_EQ(plates->cachedOutsideFiles(), QStringList{"o_village.png"});
  // The village has no night pass, so its day pass answers, and that file is the one in the cache.
  EXPECT_EQ(test::run(plates->outside("village", "night")), village);  // the same file: cached
  ASSERT_TRUE(test::run(plates->outside("city", "day")));
  EXPECT_EQ(plates->cachedOutsideFiles(), QStringList{"o_city.png"});
  // The city's view took the single cache place, so this goes back to the store and brings the
  // count from 1 to 2.
  test::run(plates->outside("village", "day"));
  EXPECT_EQ(store->reads.value(dir + "o_village.png"), 2);  // dropped, so read anew
  EXPECT_EQ(plates->lastOutside()->image.size(), QSize(4, 4));

  // The step-in's view: the coast's only pass, the first sky; cached under both files.
  ASSERT_TRUE(plates->stepIn());
  // The sizes tell the two pictures apart: the view is 4 x 4 and the sky 2 x 2. The cache key
  // joins both file names, view first.
  const auto step = test::run(plates->stepIn()->outside("coast", "night"));
  ASSERT_TRUE(step);
  EXPECT_EQ(step->skyImage.size(), QSize(2, 2));
  EXPECT_EQ(plates->stepIn()->cachedOutsideKeys(), QStringList{"o_city.png|sky_day.png"});

  // A set without outside views answers none and reads nothing.
  const auto desktop = test::run(BusPlates::load("desktop"));
  ASSERT_TRUE(desktop);
  // Taken after the desktop set has loaded, so that only reads caused by the outside request would
  // change the total.
  const int reads = store->totalReads();
  EXPECT_FALSE(test::run(desktop->outside("city", "dusk")));
  EXPECT_EQ(store->totalReads(), reads);
}


}  // namespace
}  // namespace qor
