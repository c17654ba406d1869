// The team car's manifests, the run-wide loads of its plates and road over a
// bundle of files, their failures, and the assets the module ships.
#include "app/features/ds_live/car/car_assets.h"

#include "app/core/photoreal/photoreal_status.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::run;

// Checks the test's own JSON. A typing error would otherwise give an empty object, and a case
// meant to be refused would pass for the wrong reason.
QJsonValue parse(const char* text) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return doc.object();
}

// A manifest with one of its parts replaced: `passes`, `quads` and `road` as JSON text.
std::string plates(const char* passes, const char* quads = R"({"main": [[0.2,0.3],[0.8,0.3],[0.8,0.8],[0.2,0.8]]})",
                   const char* road = R"({"quad": [[0,0],[1,0],[1,0.6],[0,0.6]]})",
                   const char* windows = R"({"day": {"file": "w.png", "scale": 1}})") {
  // The parts are pasted in as they are, with no check. The text ends with the closing brace of
  // the outer object, which lets a test insert another key just before it.
  return std::string(R"({"width": 1920, "height": 1080, "masks": {"file": "mask.png"}, "passes": )") + passes +
         R"(, "quads": )" + quads + R"(, "road": )" + road + R"(, "windows": )" + windows + "}";
}

// The four passes a manifest cannot do without. Others, such as the brake pass, may be missing or
// unusable without the manifest being refused.
constexpr const char* kPasses =
    R"({"ambient": {"file": "a.png", "scale": 1}, "down": {"file": "d.png", "scale": 0.8},
        "led": {"file": "l.png", "scale": 1}, "screen": {"file": "s.png", "scale": 1.5}})";

TEST(CarManifestTest, AcceptsOnlyWhatItsRulesAllow) {
  const std::string base = plates(kPasses);
  // Most cases leave the other parts valid, so that the changed part decides the result. Extra
  // keys are ignored, while a missing scale, a quad without exactly four points or a point without
  // exactly two numbers refuses the whole manifest.
  const struct {
    const char* what;
    std::string json;
    bool accepted;
  } cases[] = {
      {"complete", base, true},
      {"no led pass", plates(R"({"ambient": {"file": "a.png", "scale": 1}, "down": {"file": "d.png", "scale": 1},
                  "screen": {"file": "s.png", "scale": 1}})"),
       false},
      {"screen without scale",
       plates(R"({"ambient": {"file": "a.png", "scale": 1}, "down": {"file": "d.png", "scale": 1},
                  "led": {"file": "l.png", "scale": 1}, "screen": {"file": "s.png"}})"),
       false},
      {"a pass with an extra key",
       plates(R"({"ambient": {"file": "a.png", "scale": 1, "note": "x"}, "down": {"file": "d.png", "scale": 1},
                  "led": {"file": "l.png", "scale": 1}, "screen": {"file": "s.png", "scale": 1}})"),
       true},
      {"main of five points", plates(kPasses, R"({"main": [[0,0],[1,0],[1,1],[0,1],[0.5,0.5]]})"), false},
      {"road point of three numbers",
       plates(kPasses, R"({"main": [[0.2,0.3],[0.8,0.3],[0.8,0.8],[0.2,0.8]]})",
              R"({"quad": [[0,0],[1,0],[1,0.6],[0.1,0.2,0.3]]})"),
       false},
      {"no window",
       plates(kPasses, R"({"main": [[0,0],[1,0],[1,1],[0,1]]})", R"({"quad": [[0,0],[1,0],[1,1],[0,1]]})",
              R"({"day": {"file": 3, "scale": 1}})"),
       false},
      {"width as text", R"({"width": "1920", "height": 1080})", false},
      {"mask without a file",
       [&] {
         std::string s = base;
         // 20 is the length of the replaced text, from its opening to its closing brace. Another
         // file name there needs another count.
         s.replace(s.find(R"({"file": "mask.png"})"), 20, R"({"name": "mask.png"})");
         return s;
       }(),
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(CarManifest::fromJson(parse(c.json.c_str())).has_value(), c.accepted) << c.what;
}

TEST(CarManifestTest, KeepsTheGoodEntriesAndListsTheFilesItNeeds) {
  // Mixes good and bad entries: two passes share one file, the brake pass names a number as its
  // file, and the phone quad has only three points. The bad ones sit in optional parts, so the
  // manifest must still be accepted without them.
  const std::string json = plates(
      R"({"ambient": {"file": "a.png", "scale": 1}, "down": {"file": "a.png", "scale": 0.5},
          "led": {"file": "l.png", "scale": 1}, "screen": {"file": "s.png", "scale": 1.5},
          "brake": {"file": 7, "scale": 1}})",
      R"({"main": [[0.2,0.3],[0.8,0.3],[0.8,0.8],[0.2,0.8]], "phone": [[0,0],[1,0],[1,1]]})");
  std::string withGlare = json;
  // Inserted before the last character, the outer closing brace, so the key lands at the top
  // level.
  withGlare.insert(withGlare.size() - 1, R"(, "glare": {"file": "g.png", "scale": 1})");
  const std::optional<CarManifest> m = CarManifest::fromJson(parse(withGlare.c_str()));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->size, QSizeF(1920, 1080));
  EXPECT_FALSE(m->passes.contains("brake")) << "a file that is a number skips that pass only";
  EXPECT_FALSE(m->quad("phone")) << "three points are no quad";
  EXPECT_EQ(m->main()[2], QPointF(0.8, 0.8));
  EXPECT_EQ(m->road[2], QPointF(1, 0.6));
  // The order is passes, windows, mask, glare. A file shared by two passes is listed twice here,
  // and it is the loader that must read it only once.
  EXPECT_EQ(m->files(), QStringList({"a.png", "a.png", "l.png", "s.png", "w.png", "mask.png", "g.png"}));
  // The manifest has a window for the day only, so night gets that one instead of none.
  EXPECT_EQ(m->windowFor(TeamCarTime::night).file, "w.png") << "the first window stands in";
}

// Has one film and two skies, and leaves out speed, eye height and pitch, so that the fallbacks
// and the defaults both show.
constexpr const char* kRoad = R"({"loop": {"size": [384, 160], "tan_half": [0.7, 0.29]},
  "frames": 36, "fps": 12, "loops": {"day": {"file": "day.webp"}},
  "skies": {"flat_day": {"file": "fd.webp"}, "hilly_night": {"file": "hn.webp"}}})";

// `from` must occur in the text letter for letter, spaces included. If it does not, find returns
// npos and replace throws std::out_of_range, so a stale pattern cannot pass unnoticed.
std::string road(const char* from, const char* to) {
  std::string s = kRoad;
  s.replace(s.find(from), std::strlen(from), to);
  return s;
}

TEST(RoadManifestTest, RefusesWhatLacksARequiredPartAndFailsOnAWrongType) {
  const std::optional<RoadManifest> m = RoadManifest::fromJson(parse(kRoad));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->size, QSizeF(384, 160));
  EXPECT_EQ(m->tanHalf, QPointF(0.7, 0.29));
  EXPECT_EQ(m->speedMs, 12) << "the filmed speed by default";
  EXPECT_EQ(m->eyeHeightM, 1.2);
  EXPECT_EQ(m->pitchDeg, 0);

  const struct {
    const char* what;
    // Each of these lacks something required or has the wrong number of entries, and gives an
    // empty optional. In the last one the pattern includes the closing quote, so it hits "loop"
    // and leaves "loops" alone.
    std::string json;
  } refused[] = {
      {"no frames", road(R"("frames": 36,)", "")},
      {"every loop without a file", road(R"({"day": {"file": "day.webp"}})", R"({"day": {"name": "day.webp"}})")},
      {"a size of three", road("[384, 160]", "[384, 160, 1]")},
      {"no loop object", road(R"("loop": {)", R"("camera": {)")},
  };
  for (const auto& c : refused) EXPECT_FALSE(RoadManifest::fromJson(parse(c.json.c_str()))) << c.what;

  // A value of the wrong type throws instead of giving an empty optional. The difference matters
  // to the loader, which logs an error but passes over a refused manifest without a line.
  const std::string failing[] = {road(R"("fps": 12,)", R"("fps": 12, "speed_ms": "fast",)"),
                                 road("[0.7, 0.29]", R"([0.7, "wide"])")};
  for (const std::string& json : failing) EXPECT_THROW(RoadManifest::fromJson(parse(json.c_str())), Error) << json;
}

TEST(RoadManifestTest, AFilmAndASkyFallBackToTheNearestThereIs) {
  RoadManifest m = *RoadManifest::fromJson(parse(kRoad));
  for (TeamCarTime t : {TeamCarTime::day, TeamCarTime::dusk, TeamCarTime::night})
    EXPECT_EQ(m.loopFor(t), "day.webp") << toString(t).toStdString();
  // With dusk as the only film, both day and night must take it. With no film at all the answer is
  // empty, not an empty name.
  m.loops = {{"dusk", "dusk.webp"}};
  EXPECT_EQ(m.loopFor(TeamCarTime::day), "dusk.webp");
  EXPECT_EQ(m.loopFor(TeamCarTime::night), "dusk.webp");
  m.loops.clear();
  EXPECT_EQ(m.loopFor(TeamCarTime::day), std::nullopt);

  EXPECT_EQ(m.skyFor(CarTerrain::hilly, TeamCarTime::night), "hn.webp");
  // The search goes from the exact terrain and time to the flat sky of that time, then to the
  // first sky. Mountain by day has no sky of its own and takes flat_day; at dusk there is no flat
  // sky either, so the last step applies.
  EXPECT_EQ(m.skyFor(CarTerrain::mountain, TeamCarTime::day), "fd.webp") << "the flat sky of that time";
  EXPECT_EQ(m.skyFor(CarTerrain::mountain, TeamCarTime::dusk), "fd.webp") << "else the first sky";
}

// Files by path; counts every read.
class FakeBundle : public CarAssetBundle {
 public:
  QHash<QString, QByteArray> files;
  QStringList reads;
  QCoro::Task<QByteArray> read(QString path) override {
    // Noted before the lookup, so a read that fails is counted too. The tests of kept failures
    // depend on it.
    reads << path;
    const auto it = files.constFind(path);
    if (it == files.constEnd()) throw Error(QStringLiteral("Exception"), QStringLiteral("no asset ") + path);
    const QByteArray bytes = *it;
    co_return bytes;
  }
};

// Gives both layouts the same file names with their own bytes, plus one road, so a test can break
// a single file and see how far the failure reaches.
class TeamCarAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PhotorealStatus::instance().resetForTesting();
    // The module's install (run by other tests of this program) registers
    // the real plate-light program; these tests bring their own or none.
    FragmentProgram::unregisterAsset(TeamCarAssets::shaderAsset());
    for (const char* layout : {"desktop", "phone"}) {
      const QString dir = QStringLiteral("assets/team_car/") + QLatin1String(layout) + u'/';
      // Two passes on one file: it is read and decoded once.
      bundle->files.insert(dir + "plates.json", QByteArray::fromStdString(plates(R"({
          "ambient": {"file": "a.png", "scale": 1}, "down": {"file": "a.png", "scale": 0.5},
          "led": {"file": "l.png", "scale": 1}, "screen": {"file": "s.png", "scale": 1}})")));
      for (const char* f : {"a.png", "l.png", "s.png", "w.png", "mask.png"})
        bundle->files.insert(dir + QLatin1String(f), test::pngBytes(4, 2));
    }
    bundle->files.insert("assets/team_car/road/road.json", kRoad);
    // Deliberately not an image: the loader has to hand the film on undecoded. The skies below are
    // decoded, so they need real picture bytes.
    bundle->files.insert("assets/team_car/road/day.webp", "film bytes, kept as they are");
    bundle->files.insert("assets/team_car/road/fd.webp", test::pngBytes(3, 3));
    bundle->files.insert("assets/team_car/road/hn.webp", test::pngBytes(3, 3));
  }
  void TearDown() override {
    FragmentProgram::unregisterAsset(TeamCarAssets::shaderAsset());
    // The status is shared by the whole program, and a fallback noted here would be counted by the
    // next test.
    PhotorealStatus::instance().resetForTesting();
  }

  // Must be declared before `assets`, which is built from it; members are initialised in the order
  // of their declaration.
  std::shared_ptr<FakeBundle> bundle = std::make_shared<FakeBundle>();
  TeamCarAssets assets{bundle};
  LogCapture logs;
};

TEST_F(TeamCarAssetsTest, LoadsBothLayoutsAndTheRoadWithoutTheProgramOnTheSoftwareRaster) {
  const std::optional<TeamCarScene> scene = run(assets.scene());
  ASSERT_TRUE(scene && scene->desktop && scene->phone && scene->road);
  const CarPlates& desktop = *scene->desktop;
  // Ambient and down both name a.png, yet there is one read, and both passes have an image.
  EXPECT_EQ(bundle->reads.count("assets/team_car/desktop/a.png"), 1);
  EXPECT_EQ(desktop.pass("ambient").value_or(QImage()).size(), QSize(4, 2));
  EXPECT_EQ(desktop.pass("down").value_or(QImage()).size(), QSize(4, 2));
  EXPECT_EQ(desktop.scale("down"), 0.5);
  // A pass the manifest does not have gets scale 1, while its image is empty, so callers must ask
  // for the image to know whether the pass exists.
  EXPECT_EQ(desktop.scale("brake"), 1.0);
  EXPECT_FALSE(desktop.pass("brake"));
  EXPECT_FALSE(desktop.image(std::nullopt));
  EXPECT_FALSE(desktop.image(QStringLiteral("other.png")));
  EXPECT_FALSE(desktop.program) << "no program draws here: the flat cabin";
  // The missing program is reported to the status and not to the log, which is why the log must
  // still be empty at the end of this test.
  EXPECT_EQ(PhotorealStatus::instance().fallbacks().size(), 1) << "checked once for both layouts";
  EXPECT_EQ(PhotorealStatus::instance().fallbacks().value(0).first, "team car");

  const CarRoad& road = *scene->road;
  // The road has a day film only, so night gets the day's bytes.
  EXPECT_EQ(road.loopBytes(TeamCarTime::night), "film bytes, kept as they are");
  EXPECT_EQ(road.sky(CarTerrain::hilly, TeamCarTime::night).value_or(QImage()).size(), QSize(3, 3));
  EXPECT_TRUE(logs.lines().isEmpty()) << logs.lines().join('\n').toStdString();
}

TEST_F(TeamCarAssetsTest, AProgramThatDrawsIsCheckedOnceAndSharedByBothLayouts) {
  int probes = 0;
  // Registered before the scene is asked for, since the check runs during the load. The callback
  // refers to a local counter, and TearDown unregisters it before another test can draw with it.
  FragmentProgram::registerAsset(TeamCarAssets::shaderAsset(), [&probes](const FragmentInput& in) {
    // (0.5, 0.5) is the centre of the top left pixel, which is drawn once per image. The counter
    // therefore counts drawings and not pixels.
    if (in.fragCoord == QPointF(0.5, 0.5)) ++probes;
    // The probe binds the test image to the mask sampler as to every other.
    return in.shader.sample(7, {0.5, 0.5});
  });
  const std::optional<TeamCarScene> scene = run(assets.scene());
  ASSERT_TRUE(scene && scene->desktop && scene->phone);
  EXPECT_TRUE(scene->desktop->program && scene->phone->program);
  EXPECT_EQ(probes, 1);
}

TEST_F(TeamCarAssetsTest, AMissingPlateFailsOnlyItsLayoutWithALogLine) {
  // Only the desktop loses the file; the phone has its own copy under the same name and still
  // loads.
  bundle->files.remove("assets/team_car/desktop/l.png");
  const std::optional<TeamCarScene> scene = run(assets.scene());
  ASSERT_TRUE(scene);
  EXPECT_FALSE(scene->desktop);
  // Asked for the desktop, the scene hands out the phone's plates, and their layout field tells
  // the caller which ones it got.
  EXPECT_EQ(scene->platesFor(TeamCarLayout::desktop).layout, TeamCarLayout::phone);
  EXPECT_TRUE(logs.contains(u"[DsLive] team car plates (TeamCarLayout.desktop): "))
      << logs.lines().join('\n').toStdString();
  EXPECT_TRUE(logs.contains(u"no asset assets/team_car/desktop/l.png"));
}

TEST_F(TeamCarAssetsTest, ARefusedManifestFailsSilentlyAndAnUndecodableImageIsLogged) {
  // Refused because the required passes are missing or are no objects. That leaves no log line, so
  // the single line expected below must come from the phone's broken image.
  bundle->files["assets/team_car/desktop/plates.json"] = QByteArray::fromStdString(plates(R"({"ambient": 1})"));
  bundle->files["assets/team_car/phone/s.png"] = "not an image";
  EXPECT_FALSE(run(assets.scene())) << "neither layout loads";
  ASSERT_EQ(logs.lines().size(), 1) << logs.lines().join('\n').toStdString();
  EXPECT_TRUE(
      logs.lines()[0].startsWith("[DsLive] team car plates (TeamCarLayout.phone): Exception: Invalid image data"))
      << logs.lines()[0].toStdString();
}

TEST_F(TeamCarAssetsTest, ARoadThatFailsLeavesNoSceneAndIsNotLoadedAgain) {
  const struct {
    const char* what;
    // Empty means that the file is absent, which is a failed read and not a refused manifest.
    std::optional<QByteArray> json;
    bool logged;
  } cases[] = {
      {"missing", std::nullopt, true},
      {"invalid JSON", QByteArray("{\"loop\":"), true},
      {"speed as text", QByteArray::fromStdString(road(R"("fps": 12,)", R"("fps": 12, "speed_ms": "12",)")), true},
      {"refused", QByteArray::fromStdString(road(R"("frames": 36,)", "")), false},
  };
  for (const auto& c : cases) {
    // A copy for each case, so that a changed or removed road file does not carry over to the
    // next. The copy also brings the reads made so far, hence the clear.
    auto files = std::make_shared<FakeBundle>(*bundle);
    files->reads.clear();
    if (c.json)
      files->files["assets/team_car/road/road.json"] = *c.json;
    else
      files->files.remove("assets/team_car/road/road.json");
    TeamCarAssets fresh(files);
    logs.clear();
    EXPECT_FALSE(run(fresh.scene())) << c.what;
    // The road is loaded first, and its failure ends the load before any plate is read.
    EXPECT_EQ(files->reads, QStringList({"assets/team_car/road/road.json"})) << c.what << ": no plates asked for";
    EXPECT_EQ(logs.contains(u"[DsLive] team car road: "), c.logged) << c.what;
    // The same object is asked again: it must answer from the kept failure, so the count of reads
    // stays at 1.
    EXPECT_FALSE(run(fresh.scene())) << c.what;
    EXPECT_EQ(files->reads.size(), 1) << c.what << ": the failure is kept";
  }
}

TEST_F(TeamCarAssetsTest, CallersDuringALoadShareIt) {
  // Both tasks exist before either result is taken, so the second call meets a load already begun.
  // Equal results and a single read of the manifest show that it joined that load.
  auto first = assets.plates(TeamCarLayout::phone);
  auto second = assets.plates(TeamCarLayout::phone);
  const auto a = run(std::move(first));
  const auto b = run(std::move(second));
  EXPECT_TRUE(a && a == b);
  EXPECT_EQ(bundle->reads.count("assets/team_car/phone/plates.json"), 1);
}

// The module's own assets: every file the manifests name is there and decodes.
TEST(TeamCarShippedAssetsTest, BothLayoutsAndEveryFilmAndSkyLoad) {
  LogCapture logs;
  TeamCarAssets shipped(std::make_shared<ResourceCarAssetBundle>());
  const std::optional<TeamCarScene> scene = run(shipped.scene());
  ASSERT_TRUE(scene && scene->desktop && scene->phone) << logs.lines().join('\n').toStdString();
  for (const CarPlates* p : {scene->desktop.get(), scene->phone.get()}) {
    const QSize size = p->manifest.size.toSize();
    // Brake and push-to-talk are optional for the manifest, but the shipped layouts must have
    // them. Each image has to match the manifest's size exactly.
    for (const char* name : {"ambient", "down", "led", "screen", "brake", "ptt"})
      EXPECT_EQ(p->pass(QString::fromLatin1(name)).value_or(QImage()).size(), size)
          << toString(p->layout).toStdString() << " " << name;
    for (const char* q : {"main", "phone", "cluster", "radio", "sticker"})
      EXPECT_TRUE(p->manifest.quad(QString::fromLatin1(q))) << q;
    EXPECT_EQ(p->image(p->manifest.mask).value_or(QImage()).size(), size);
    // One window for each time of day, so the fallback to the first window is not needed.
    EXPECT_EQ(p->manifest.windows.size(), 3);
  }
  const CarRoad& road = *scene->road;
  for (TeamCarTime t : {TeamCarTime::day, TeamCarTime::dusk, TeamCarTime::night}) {
    // The exact name per time is checked, because a missing film would otherwise be hidden by the
    // fallback to another one.
    EXPECT_EQ(road.manifest.loopFor(t), "loop_" + nameOf(t) + ".webp");
    // A WebP file is a RIFF container and starts with these four letters. The film is not decoded
    // by the loader, so this is the check that real film bytes arrived.
    EXPECT_TRUE(road.loopBytes(t) && road.loopBytes(t)->startsWith("RIFF"));
    for (CarTerrain terrain : {CarTerrain::flat, CarTerrain::hilly, CarTerrain::mountain})
      EXPECT_EQ(road.sky(terrain, t).value_or(QImage()).size(), road.manifest.size.toSize());
  }
}

}  // namespace
}  // namespace qor
