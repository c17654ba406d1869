// The photoreal trophy, pin and sweep views over their run-wide loads: a
// listed sprite shows, anything missing keeps the drawn form, the newest
// request wins. The screen test renders the generated sprites beside their
// drawn fallbacks at 600 and 1280 wide in both palettes (pictures under
// QOR_TEST_OUTPUT).
#include "app/core/honours/photoreal/views/install_photoreal_trophies.h"
#include "app/core/honours/photoreal/views/photoreal_trophy.h"
#include "app/core/honours/photoreal/views/photoreal_trophy_piece_art.h"
#include "app/core/honours/views/trophy_art_view.h"
#include "app/core/honours/photoreal/views/photoreal_trophy_sprite_cache.h"
#include "app/core/honours/views/rider_trophies.h"
#include "app/core/photoreal/jersey_art.h"
#include "app/core/photoreal/photoreal_jersey.h"
#include "app/core/photoreal/photoreal_status.h"
#include "app/core/photoreal/photoreal_trophy_shader.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "tests/support/harness/test_helpers.h"

#include <QBuffer>
#include <QDir>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// Sprite files by asset path, each read counted; a gated path waits for its gate.
class FakeSprites : public PhotorealAssetSource {
 public:
  QHash<QString, QByteArray> files;
  // Keyed by the full asset path and counted when the read begins, so a read that is still gated
  // or later throws has already been added.
  QHash<QString, int> reads;
  // An entry must be in place before the read of its path begins. The test then opens it with
  // gates[path].complete(), and a path without an entry is answered with no wait.
  QHash<QString, Completer<>> gates;

  // The path is taken by value because the coroutine can be suspended at the gate after the
  // caller's own string has gone. The file is looked up after the gate, so a gated path that has
  // no file throws late, which is how the tests get a failure that arrives after a success.
  QCoro::Task<QByteArray> read(QString path) override {
    reads[path]++;
    if (gates.contains(path)) co_await gates.value(path).future();
    if (!files.contains(path)) throw Error(QStringLiteral("Exception"), QStringLiteral("Unable to load asset: ") + path);
    co_return files.value(path);
  }

  // Takes the bare sprite name and adds folder and extension itself. The picture is one flat
  // colour, so a single pixel tells which sprite a view shows, and its 8 x 10 size has the same
  // 4:5 shape as the 256 x 320 in the description.
  void put(const QString& name, QColor colour) {
    QImage image(8, 10, QImage::Format_RGBA8888);
    image.fill(colour);
    files.insert(PhotorealTrophySprites::folder() + name + QStringLiteral(".webp"), pngBytes(image));
  }
  // Unlike put, this wants the name with its extension, so that sprites.json can be counted too. A
  // path nobody asked for gives 0.
  int readsOf(const QString& name) const { return reads.value(PhotorealTrophySprites::folder() + name); }
};

QJsonArray pt(double x, double y) { return QJsonArray{x, y}; }
// Corners run clockwise from the top left, as fractions of the sprite box: in a 200 x 250 box this
// is x 60 to 140 and y 210 to 235.
QJsonArray quad4() { return QJsonArray{pt(0.3, 0.84), pt(0.7, 0.84), pt(0.7, 0.94), pt(0.3, 0.94)}; }

// Builds the content of sprites.json from names without extension. The plate, the pin face and all
// six sweep frames share one quad, and medal_gold_stage is the one name with a sweep entry. It
// holds no medal face and no frame slot, so a test that needs one inserts it.
QJsonObject description(const QStringList& files) {
  QJsonArray listed;
  for (const QString& f : files) listed.append(QString(f + QStringLiteral(".webp")));
  QJsonArray frames;
  for (int i = 0; i < 6; ++i) frames.append(quad4());
  return {{"files", listed},
          {"size", QJsonArray{256, 320}},
          {"plate_quad", QJsonObject{{"front", quad4()}}},
          {"pin_face_quad", QJsonObject{{"front", quad4()}}},
          {"sweeps", QJsonObject{{"medal_gold_stage", QJsonObject{{"quads", frames}}}}}};
}

// The defaults describe a league stage win, which for a first-place medal leads to the
// medal_gold_stage sprites. Tests pass another title or key when they want a different sprite or
// engraving.
Trophy trophy(const char* form, int placement, const char* title = "Stage 4", const char* key = "league:stage:s4") {
  return Trophy::fromRow({{"id", "t1"},
                          {"form", form},
                          {"category", "league"},
                          {"placement", placement},
                          {"award_key", key},
                          {"title", title}});
}

// Gives each test its own sprite source and cache, and puts the process-wide photoreal state back
// afterwards. A test fills the source first and creates its views last, since a view starts to
// load as soon as it is constructed.
class PhotorealTrophyLoads : public ::testing::Test {
 protected:
  // The reset has to come before the install: a reset status counts as not installed, and views
  // such as TrophyArt then stay drawn.
  void SetUp() override {
    PhotorealStatus::instance().resetForTesting();
    installPhotoreal();
    source = std::make_shared<FakeSprites>();
    useCache();
  }
  void TearDown() override {
    // The app cache is held as a plain pointer, so it is cleared here, before the fixture's
    // unique_ptr destroys the cache it points to.
    PhotorealTrophySpriteCache::setAppForTesting(nullptr);
    PhotorealStatus::instance().resetForTesting();
    // One test unregisters the trophy shader. Registering it again here keeps that from reaching
    // the tests that run after it in the same process.
    registerPhotorealTrophyProgram();
    JerseyArt::setInstance(nullptr);  // the install's jersey art goes with it
  }
  // A new cache has no memory of descriptions, sprites or failures, so a test that changes
  // sprites.json midway calls this to have it read again. The app pointer must follow at once,
  // because the assignment above it destroys the previous cache.
  void useCache() {
    cache = std::make_unique<PhotorealTrophySpriteCache>(source);
    PhotorealTrophySpriteCache::setAppForTesting(cache.get());
  }
  void describe(const QJsonObject& d) {
    source->files.insert(PhotorealTrophySprites::folder() + "sprites.json", QJsonDocument(d).toJson());
  }
  // Failure counts as settled, so a wait ends as soon as the outcome is known and the expectation
  // after it reports which one it was, instead of running into the time limit.
  static bool settled(const PhotorealTrophy& v) { return v.isPhotoreal() || v.failed(); }
  // Reads the middle pixel of the 8 x 10 sprite straight from the painter's image, without
  // rendering the widget. The view has to be photoreal by then.
  static QColor shownColour(const PhotorealTrophy& v) { return v.painter()->image().pixelColor(4, 5); }
  // Compares the whole recorded item name, so the caller must spell it exactly, prefix included,
  // as in "trophy sprite shield_gold_front_256".
  bool fellBack(const QString& item) const {
    for (const auto& f : PhotorealStatus::instance().fallbacks())
      if (f.first == item) return true;
    return false;
  }

  std::shared_ptr<FakeSprites> source;
  std::unique_ptr<PhotorealTrophySpriteCache> cache;
};

TEST_F(PhotorealTrophyLoads, AListedSpriteShowsAndAnUnlistedOneKeepsTheDrawnTrophy) {
  describe(description({"cup_gold_front_256", "cup_gold_front_mask_256"}));
  source->put("cup_gold_front_256", Qt::red);
  source->put("cup_gold_front_mask_256", Qt::white);
  // Held until the drawn form has been seen: an 8 x 10 sprite can otherwise
  // decode before the view's load first waits on it, and show at once.
  const QString cupPath = PhotorealTrophySprites::folder() + "cup_gold_front_256.webp";
  source->gates.insert(cupPath, Completer<>());
  PhotorealTrophy cup(trophy("cup", 1), Qt::blue, 120, 150);
  ASSERT_TRUE(cup.drawn()) << "the drawn trophy shows while the sprite loads";
  EXPECT_FALSE(cup.isPhotoreal());
  // Nothing has turned the event loop between the constructor and this point, and the gate has
  // kept the sprite back, so the drawn form checked above is surely the loading state.
  source->gates[cupPath].complete();
  ASSERT_TRUE(waitUntil([&] { return settled(cup); }));
  EXPECT_TRUE(cup.isPhotoreal());
  EXPECT_TRUE(cup.drawn()->isHidden());
  EXPECT_EQ(cup.requestedKey(), "cup_gold_front_256");
  EXPECT_EQ(shownColour(cup), QColor(Qt::red));
  EXPECT_FALSE(cup.jerseyLayer()) << "no frame slot, no jersey";

  PhotorealTrophy medal(trophy("medal", 1, "Founders Cup", "league:x"), Qt::blue, 120, 150);
  ASSERT_TRUE(waitUntil([&] { return settled(medal); }));
  EXPECT_TRUE(medal.failed());
  ASSERT_TRUE(medal.drawn());
  EXPECT_FALSE(medal.drawn()->isHidden());
  EXPECT_EQ(source->readsOf("medal_gold_qor_front_256.webp"), 0) << "an unlisted sprite is never read";

  // Listed but absent: a failed sprite is recorded and stays failed for the run.
  describe(description({"shield_gold_front_256"}));
  useCache();
  // Clears the counts of the first half, so the figures at the end belong to the new cache alone.
  source->reads.clear();
  PhotorealTrophy shield(trophy("shield", 1), Qt::blue, 120, 150);
  ASSERT_TRUE(waitUntil([&] { return settled(shield); }));
  EXPECT_TRUE(shield.failed());
  EXPECT_TRUE(fellBack("trophy sprite shield_gold_front_256"));
  PhotorealTrophy again(trophy("shield", 1), Qt::blue, 120, 150);
  ASSERT_TRUE(waitUntil([&] { return settled(again); }));
  EXPECT_TRUE(again.failed());
  // Two views asked for the same key, one after the other. One read shows that the second was
  // answered from the remembered failure rather than by trying the file again.
  EXPECT_EQ(source->readsOf("shield_gold_front_256.webp"), 1);
  EXPECT_EQ(source->readsOf("sprites.json"), 1);
}

// Three requests on one view: the cup is held and will succeed late, the medal is held and will
// fail late, and the shield is free and answers first. The view must end up with the shield, both
// before and after the two older answers come in.
TEST_F(PhotorealTrophyLoads, TheNewestRequestWinsWhateverFinishesLast) {
  describe(description({"cup_gold_front_256", "shield_gold_front_256", "medal_gold_stage_front_256"}));
  source->put("cup_gold_front_256", Qt::red);
  source->put("shield_gold_front_256", Qt::green);
  const QString cupPath = PhotorealTrophySprites::folder() + "cup_gold_front_256.webp";
  const QString medalPath = PhotorealTrophySprites::folder() + "medal_gold_stage_front_256.webp";
  source->gates.insert(cupPath, Completer<>());
  source->gates.insert(medalPath, Completer<>());  // listed, absent: it will fail, late

  PhotorealTrophy view(trophy("cup", 1), Qt::blue, 120, 150);
  // Each call replaces the request before it while that one is still waiting at its gate, so at
  // the end two loads are under way whose keys the view no longer wants.
  view.setInputs(trophy("medal", 1), Qt::blue, 120, 150, 1, true);
  view.setInputs(trophy("shield", 1), Qt::blue, 120, 150, 1, true);
  ASSERT_TRUE(waitUntil([&] { return settled(view); }));
  EXPECT_EQ(view.requestedKey(), "shield_gold_front_256");
  EXPECT_EQ(shownColour(view), QColor(Qt::green));

  // The gates open only after the shield is on show, so both answers are certain to be older than
  // what the view displays.
  source->gates[cupPath].complete();
  source->gates[medalPath].complete();
  // Both late loads end; the view's own waits on them resume first.
  run(PhotorealTrophySpriteCache::app().image("cup_gold_front_256"));
  run(PhotorealTrophySpriteCache::app().image("medal_gold_stage_front_256"));
  pumpEvents();
  EXPECT_EQ(shownColour(view), QColor(Qt::green)) << "a late answer of an older key lands nowhere";
  EXPECT_FALSE(view.failed()) << "nor does a late failure";

  // A new size of the same key loads nothing; a width past 300 pixels asks for 512.
  view.setInputs(trophy("shield", 1), Qt::yellow, 130, 150, 1, false);
  EXPECT_TRUE(view.isPhotoreal());
  view.setInputs(trophy("shield", 1), Qt::yellow, 320, 400, 1, true);
  EXPECT_EQ(view.requestedKey(), "shield_gold_front_512");
  // The 512 sprite is not in the description, so the larger view falls back instead of stretching
  // the 256 one it had.
  ASSERT_TRUE(waitUntil([&] { return view.failed(); }));
}

// Five broken descriptions in turn, each with a good sprite file beside it. A trophy, a pin and a
// sweep must all fall back, and the sprite must not be read, since without a valid description
// nothing counts as listed.
TEST_F(PhotorealTrophyLoads, AMissingOrMalformedDescriptionFailsEveryView) {
  const QJsonObject noPlate = [] {
    QJsonObject d = description({"cup_gold_front_256"});
    d.remove("plate_quad");
    return d;
  }();
  // In order: no file at all, text that is not JSON, JSON whose root is an array, an object
  // without plate_quad, and a plate quad with three points, the last of them short of a
  // coordinate, beside an empty pin face. The null QByteArray marks the first case and is not put
  // into the source.
  const QByteArray cases[] = {QByteArray(), "not json", "[1, 2]", QJsonDocument(noPlate).toJson(),
                              "{\"files\": [\"cup_gold_front_256.webp\"], \"size\": [256, 320], \"plate_quad\": "
                              "{\"front\": [[0, 0], [1, 0], [1]]}, \"pin_face_quad\": {\"front\": []}}"};
  for (const QByteArray& bytes : cases) {
    // Each round starts from an empty fallback list, so the entry looked for below comes from this
    // case and not from an earlier one. The reset also undoes the install, which is why that is
    // repeated.
    PhotorealStatus::instance().resetForTesting();
    installPhotoreal();
    source = std::make_shared<FakeSprites>();
    if (!bytes.isNull()) source->files.insert(PhotorealTrophySprites::folder() + "sprites.json", bytes);
    source->put("cup_gold_front_256", Qt::red);
    // The views of the previous round are locals of the loop body and are gone by now, so no view
    // is left holding on to the cache that is replaced here.
    useCache();
    PhotorealTrophy cup(trophy("cup", 1), Qt::blue, 120, 150);
    PhotorealPin pin(TrophyMetal::gold, Qt::blue, {}, new QLabel("flat"));
    PhotorealTrophySweep sweep(trophy("cup", 1), Qt::blue, 120, 150, 1, 0);
    ASSERT_TRUE(waitUntil([&] { return settled(cup) && pin.failed() && sweep.failed(); })) << bytes.toStdString();
    EXPECT_FALSE(cup.drawn()->isHidden());
    EXPECT_FALSE(pin.placeholder()->isHidden());
    EXPECT_TRUE(sweep.still() && !sweep.still()->isHidden());
    EXPECT_TRUE(fellBack("trophy sprites.json")) << bytes.toStdString();
    EXPECT_EQ(source->readsOf("cup_gold_front_256.webp"), 0);
  }
}

// The sprite is both listed and present, so the missing shader program is the one reason left for
// the view to fail.
TEST_F(PhotorealTrophyLoads, AProgramThatCannotDrawKeepsTheDrawnTrophy) {
  FragmentProgram::unregisterAsset(photorealTrophyAsset());
  describe(description({"cup_gold_front_256"}));
  source->put("cup_gold_front_256", Qt::red);
  PhotorealTrophy cup(trophy("cup", 1), Qt::blue, 120, 150);
  ASSERT_TRUE(waitUntil([&] { return settled(cup); }));
  EXPECT_TRUE(cup.failed());
  EXPECT_TRUE(fellBack("trophy shader"));
}

// Three outcomes side by side: gold has sprite, mask and gloss, keepsake has the bare sprite, and
// silver has nothing listed. Mask and gloss are optional, so keepsake still counts as photoreal.
TEST_F(PhotorealTrophyLoads, APinShowsItsSpriteMaskAndGlossOrItsPlaceholder) {
  describe(description({"pin_gold_front_256", "pin_gold_front_mask_256", "pin_gold_front_gloss_256",
                        "pin_pewter_front_256"}));
  for (const char* n : {"pin_gold_front_256", "pin_gold_front_mask_256", "pin_gold_front_gloss_256", "pin_pewter_front_256"})
    source->put(n, Qt::gray);
  PhotorealPin gold(TrophyMetal::gold, Qt::blue, {}, new QLabel("flat"));
  PhotorealPin keepsake(TrophyMetal::keepsake, Qt::blue, {}, new QLabel("flat"));
  PhotorealPin silver(TrophyMetal::silver, Qt::blue, {}, new QLabel("flat"));
  EXPECT_EQ(gold.size(), QSize(52, 65));
  // Silver is waited on for failure alone, because it has no sprite it could show. The other two
  // may settle either way, and the expectations below tell which.
  ASSERT_TRUE(waitUntil([&] {
    return (gold.isPhotoreal() || gold.failed()) && (keepsake.isPhotoreal() || keepsake.failed()) && silver.failed();
  }));
  EXPECT_TRUE(gold.isPhotoreal());
  EXPECT_TRUE(gold.hasGloss());
  EXPECT_TRUE(gold.placeholder()->isHidden());
  EXPECT_TRUE(keepsake.isPhotoreal()) << "a keepsake pin wears the pewter sprites";
  EXPECT_FALSE(keepsake.hasGloss());
  EXPECT_FALSE(silver.placeholder()->isHidden());
  EXPECT_EQ(PhotorealPin::baseOf(TrophyMetal::keepsake), "pin_pewter_front");
}

// Walks one sweep through several yaws and watches which frames get loaded. A yaw needs its two
// neighbouring frames: 3 asks for frames 3 and 4, 15 for 4 and 5, and -20 for 1 and 2.
TEST_F(PhotorealTrophyLoads, ASweepLoadsOnlyTheFramesAroundItsYawAndKeepsThem) {
  QStringList files{"medal_gold_stage_front_256", "cup_gold_front_256"};
  // Frames 0 and 1 are left out on purpose, so that a turn to -20 meets a pair that cannot be
  // completed. Frame 3 alone gets a mask, and the others must show without one.
  for (int n : {2, 3, 4, 5}) files << QStringLiteral("sweep_medal_gold_stage_f%1_256").arg(n);
  files << "sweep_medal_gold_stage_f3_mask_256";
  describe(description(files));
  for (const QString& f : files) source->put(f, Qt::darkYellow);
  const auto frameReads = [&](int n) { return source->readsOf(QStringLiteral("sweep_medal_gold_stage_f%1_256.webp").arg(n)); };

  PhotorealTrophySweep sweep(trophy("medal", 1), Qt::blue, 120, 150, 1, 3);
  ASSERT_TRUE(waitUntil([&] { return sweep.loadedFrames() == QList<int>({3, 4}); }));
  EXPECT_TRUE(sweep.showsFrames());
  EXPECT_EQ(sweep.name(), "medal_gold_stage");
  sweep.setYaw(15);
  // Frame 3 is no longer beside the yaw but stays in the list: loaded frames are kept while the
  // name stays the same.
  ASSERT_TRUE(waitUntil([&] { return sweep.loadedFrames() == QList<int>({3, 4, 5}); }));
  sweep.setYaw(4);
  // Checked with no wait, since both frames for yaw 4 are already held and the sweep can show them
  // at once.
  EXPECT_TRUE(sweep.showsFrames());
  EXPECT_EQ(frameReads(3), 1);
  EXPECT_EQ(frameReads(4), 1) << "turning back loads nothing again";
  // Frame 1 is not listed: the still trophy stands in, the frames stay.
  sweep.setYaw(-20);
  EXPECT_FALSE(sweep.showsFrames());
  ASSERT_TRUE(sweep.still());
  EXPECT_FALSE(sweep.still()->isHidden());
  EXPECT_EQ(frameReads(1), 0);
  ASSERT_TRUE(waitUntil([&] { return sweep.loadedFrames() == QList<int>({2, 3, 4, 5}); })) << "frame 2 comes in beside it";
  // One frame of the pair is not enough. With frame 2 loaded and frame 1 unlisted, the still
  // trophy goes on standing in.
  EXPECT_FALSE(sweep.showsFrames());

  // Another name forgets the frames; without a sweep entry the sweep fails to the still trophy.
  sweep.setInputs(trophy("cup", 1), Qt::blue, 120, 150, 1, 0);
  // The frames must go at the moment the name changes, before any loading, or the cup would be
  // shown with the medal's pictures.
  EXPECT_TRUE(sweep.loadedFrames().isEmpty());
  // cup_gold has a front sprite but no sweep entry, so the sweep itself fails while the still
  // trophy it falls back to becomes photoreal.
  ASSERT_TRUE(waitUntil([&] { return sweep.failed() && sweep.still()->isPhotoreal(); }));
  EXPECT_EQ(sweep.name(), "cup_gold");
}

// ---------------------------------------------------------------- screen

// Shows where the plate and face points land: the plate's outline and
// lines, the face's circle and cartouche. The real engraving is the drawn
// trophies' own, set at start-up.
PhotorealTrophyEngraver outliningEngraver() {
  PhotorealTrophyEngraver e;
  // Draws the four corners in order and closes the shape. The text box is spanned by opposite
  // corners q[0] and q[2], so on a slanted plate it is an upright approximation. The text takes 40
  // percent of the left edge's height, such as 10 pixels for a height of 25, and at least 4, as a
  // font's pixel size must be above zero.
  e.engravePlate = [](QPainter& p, const std::array<QPointF, 4>& q, const TrophyEngraving& engraving, const QString&) {
    QPainterPath path;
    path.moveTo(q[0]);
    for (int i = 1; i < 4; ++i) path.lineTo(q[size_t(i)]);
    path.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0, 120), 0.8));
    p.drawPath(path);
    QFont f = p.font();
    f.setPixelSize(std::max(4, int((q[3].y() - q[0].y()) * 0.4)));
    p.setFont(f);
    p.drawText(QRectF(q[0], q[2]), Qt::AlignCenter, engraving.tiny());
  };
  // The three points are the centre, a point on the horizontal radius and one on the vertical
  // radius. The two distances are measured separately, so a turned medal's face comes out as an
  // ellipse.
  e.strikeMedal = [](QPainter& p, const std::array<QPointF, 3>& f, const std::optional<QString>& cartouche, bool,
                     const QString&, const std::optional<QString>&) {
    const double r = QLineF(f[0], f[1]).length();
    p.setPen(QPen(QColor(0, 0, 0, 90), 0.8));
    // Without this the ellipse would be filled with whatever brush the painter had been left with
    // and cover the medal.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(f[0], r, QLineF(f[0], f[2]).length());
    if (cartouche) {
      QFont font = p.font();
      font.setPixelSize(std::max(4, int(r * 0.6)));
      font.setBold(true);
      p.setFont(font);
      p.drawText(QRectF(f[0].x() - r, f[0].y() - r, 2 * r, 2 * r), Qt::AlignCenter, *cartouche);
    }
  };
  return e;
}

// The screen test picks entries by position: 0 is the cup whose pixel is sampled, 1 the medal and
// 4 the framed jersey used for the sweeps, and 2 the medal shown as a stack. Add new trophies at
// the end, or change those indexes with them.
QList<Trophy> showcase() {
  QList<Trophy> out;
  out << trophy("cup", 1, "Division 2 champions", "league:division:d2")
      << trophy("medal", 1, "Stage 12") << trophy("medal", 2, "Stage 3")
      << Trophy::fromRow({{"id", "s"}, {"form", "shield"}, {"category", "zrl"}, {"placement", 2}, {"award_key", "zrl:season:s"},
                          {"title", "ZRL Spring"}, {"season", "2025"}})
      << Trophy::fromRow({{"id", "j"}, {"form", "jersey"}, {"category", "league"}, {"placement", 1}, {"jersey", "yellow"},
                          {"award_key", "league:jersey:y"}, {"title", "Yellow"}, {"season", "2025"}})
      << Trophy::fromRow({{"id", "k"}, {"form", "jersey"}, {"category", "league"}, {"placement", 2}, {"jersey", "red"},
                          {"award_key", "league:jersey:r"}, {"title", "KOM"}})
      << Trophy::fromRow({{"id", "c"}, {"form", "medal"}, {"category", "custom"}, {"team_tag", "HCC"}, {"title", "Club ride"}})
      << Trophy::fromRow({{"id", "p"}, {"form", "cup"}, {"category", "league"}, {"placement", 5}, {"title", "Autumn"}});
  return out;
}

// Uses the real resource sprites instead of the fixture's source, and builds one page per palette
// and width, four in all. Each trophy stands above its drawn form, followed by a row of pins and a
// row of sweeps.
TEST_F(PhotorealTrophyLoads, RendersTheGeneratedSpritesBesideTheirDrawnForms) {
  // Declared outside the loops so that it outlives every page and the views in it.
  PhotorealTrophySpriteCache real(std::make_shared<ResourceTrophySprites>());
  PhotorealTrophySpriteCache::setAppForTesting(&real);
  PhotorealTrophyEngraver::setInstance(outliningEngraver());
  const QList<Trophy> trophies = showcase();
  for (const QorPalette* palette : {&QorPalette::dark(), &QorPalette::light()}) {
    // Has to come before the page is built, because the page's background is read from the active
    // palette below.
    QorColors::activate(*palette);
    // The palettes are compared by address, which works because the loop holds pointers to the
    // same two objects that dark() and light() return.
    const QString tone = palette == &QorPalette::dark() ? QStringLiteral("dark") : QStringLiteral("light");
    for (int width : {600, 1280}) {
      QWidget page;
      page.setAutoFillBackground(true);
      QPalette pal = page.palette();
      pal.setColor(QPalette::Window, QorColors::surface());
      page.setPalette(pal);
      auto* grid = new QGridLayout(&page);
      const int columns = width >= 1000 ? 8 : 4;
      // Leaves 40 pixels for the page margins and 8 per column for spacing. At 1280 wide that
      // gives (1280 - 40) / 8 - 8 = 147, at 600 wide (600 - 40) / 4 - 8 = 132, both under the
      // width of 300 past which the larger sprites are asked for.
      const int w = (width - 40) / columns - 8;
      const int h = w * 5 / 4;
      const QColor plinth(0x1D, 0x6F, 0xD8);
      QList<PhotorealTrophy*> views;
      QList<PhotorealPin*> pins;
      for (qsizetype i = 0; i < trophies.size(); ++i) {
        const int count = i == 2 ? 3 : 1;  // the silver stage medal as a stack
        // Every trophy row takes two grid rows, the photoreal view in the even one and its drawn
        // form directly beneath.
        const int row = int(i / columns) * 2;
        auto* view = new PhotorealTrophy(trophies[i], plinth, w, h, count);
        // The grid makes the page the parent of whatever is added to it, so the page deletes these
        // views when it goes out of scope. The lists hold plain pointers that are valid for this
        // round only.
        views << view;
        grid->addWidget(view, row, int(i % columns));
        grid->addWidget(drawnPhotorealFallback(trophies[i], plinth, w, h, count, nullptr), row + 1, int(i % columns));
      }
      // Rounds the number of trophy rows up before doubling it. Eight trophies in 4 columns take 2
      // rows, so the pins go to grid row 4; in 8 columns they take 1 and the pins go to row 2.
      const int pinRow = int((trophies.size() + columns - 1) / columns) * 2;
      int column = 0;
      for (TrophyMetal metal : {TrophyMetal::gold, TrophyMetal::silver, TrophyMetal::bronze, TrophyMetal::keepsake}) {
        auto* flat = new QLabel(QStringLiteral("flat"));
        auto* pin = new PhotorealPin(
            metal, QColor(0xC8, 0x10, 0x2E),
            [](QPainter& p, double side) {
              p.setBrush(QColor(0x14, 0x24, 0x4A));
              p.setPen(Qt::NoPen);
              p.drawEllipse(QRectF(0, 0, side, side));
              p.setPen(Qt::white);
              QFont f = p.font();
              f.setPixelSize(std::max(4, int(side * 0.4)));
              f.setBold(true);
              p.setFont(f);
              p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QStringLiteral("HC"));
            },
            flat);
        pins << pin;
        grid->addWidget(pin, pinRow, column++);
      }
      const QList<double> yaws{-20, -5, 10, 20};
      QList<PhotorealTrophySweep*> sweeps;
      for (qsizetype i = 0; i < yaws.size(); ++i) {
        // Alternates the medal, at -20 and 10, with the framed jersey, at -5 and 20, so both kinds
        // are seen turned to either side.
        auto* sweep = new PhotorealTrophySweep(i % 2 ? trophies[4] : trophies[1], plinth, w, h, 1, yaws[i]);
        sweeps << sweep;
        grid->addWidget(sweep, pinRow + 1, int(i));
      }
      // The height can be asked for only now that the grid is filled, as the size hint comes from
      // its contents.
      page.resize(width, page.sizeHint().height());
      page.show();
      ASSERT_TRUE(waitUntil(
          [&] {
            for (auto* v : views)
              if (!settled(*v)) return false;
            for (auto* p : pins)
              if (!p->isPhotoreal() && !p->failed()) return false;
            for (auto* s : sweeps)
              if (!s->showsFrames() && !s->failed()) return false;
            return true;
          },
          20000));
      // The wait above also accepts a failure, so these lines are what requires the real sprites,
      // and they name the key that did not load.
      for (auto* v : views) EXPECT_TRUE(v->isPhotoreal()) << v->requestedKey().toStdString();
      for (auto* p : pins) EXPECT_TRUE(p->isPhotoreal());
      for (auto* s : sweeps) EXPECT_TRUE(s->showsFrames()) << s->name().toStdString();
      EXPECT_TRUE(views[4]->jerseyLayer()) << "the framed jersey holds its jersey";
      EXPECT_FALSE(views[0]->jerseyLayer());
      const QImage shot = page.grab().toImage();
      // The cup's body is drawn opaque in the middle of its box.
      const QPoint cupMiddle = views[0]->geometry().topLeft() + QPoint(w / 2, h * 35 / 100);
      EXPECT_NE(shot.pixelColor(cupMiddle), QorColors::surface()) << tone.toStdString();
      // The folder is created before the save, and the width and tone in the name keep the four
      // pictures from overwriting one another.
      shot.save([&]() -> QString {
        QString dir = qEnvironmentVariable("QOR_TEST_OUTPUT");
        if (dir.isEmpty()) dir = QDir::tempPath() + QStringLiteral("/qor-test-output");
        QDir().mkpath(dir);
        return dir + QStringLiteral("/photoreal_trophies_%1_%2.png").arg(width).arg(tone);
      }());
    }
  }
  PhotorealTrophyEngraver::setInstance({});
  // The cache here is a local of this test and is destroyed before TearDown runs, so the app
  // pointer has to be cleared already at this point.
  PhotorealTrophySpriteCache::setAppForTesting(nullptr);
  QorColors::activate(QorPalette::dark());
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// Follows a trophy drawing through the installed hooks: a large one gets a photoreal view, while a
// small one, a drawn-only one and one made without the install do not.
TEST_F(PhotorealTrophyLoads, TrophyArtHandsLargeDrawingsToThePhotorealViewWhichFallsBackToTheDrawnArt) {
  installPhotorealTrophies();
  describe(description({"cup_gold_front_256", "cup_gold_front_mask_256"}));
  source->put("cup_gold_front_256", Qt::red);
  source->put("cup_gold_front_mask_256", Qt::white);
  // Keeps the 4:5 shape and varies the two things that decide: a width of 176 gives 176 x 220, one
  // of 40 gives 40 x 50.
  auto spec = [](int width, bool drawnOnly) {
    TrophyArtSpec s;
    s.trophy = trophy("cup", 1);
    s.color = Qt::blue;
    s.onPlinth = true;
    s.size = QSize(width, width * 5 / 4);
    s.drawnOnly = drawnOnly;
    return s;
  };
  TrophyArt detail(spec(176, false));
  auto* photoreal = qobject_cast<PhotorealTrophy*>(detail.photoreal());
  ASSERT_TRUE(photoreal) << "a detail-sheet trophy is photoreal";
  auto* fallback = qobject_cast<TrophyArt*>(photoreal->drawn());
  ASSERT_TRUE(fallback) << "the drawn trophy stands in while the sprite loads";
  EXPECT_TRUE(fallback->spec().drawnOnly) << "the stand-in never asks for a photoreal view again";
  ASSERT_TRUE(waitUntil([&] { return settled(*photoreal); }));
  EXPECT_TRUE(photoreal->isPhotoreal());

  EXPECT_FALSE(TrophyArt(spec(40, false)).photoreal()) << "a thumbnail is drawn";
  EXPECT_FALSE(TrophyArt(spec(176, true)).photoreal()) << "drawn only";
  PhotorealStatus::instance().resetForTesting();
  EXPECT_FALSE(TrophyArt(spec(176, false)).photoreal()) << "not installed: drawn";
  // The hooks set by the install are process-wide and TearDown does not touch them, so they are
  // taken out here. The piece art goes last because the check before it still needs the installed
  // instance.
  TrophyArt::setPhotoreal(nullptr);
  setPhotorealTrophyDrawn(nullptr);
  PhotorealTrophyEngraver::setInstance({});
  EXPECT_TRUE(dynamic_cast<const PhotorealTrophyPieceArt*>(&TrophyPieceArt::instance()))
      << "the cabinet's pieces are photoreal too";
  TrophyPieceArt::setInstance(nullptr);
}

// Paints one piece on a cleared canvas, so two results can be compared pixel for pixel. For the
// photoreal art this is more than a picture: the first painting of a stack is also what starts its
// load.
QImage pieceDrawing(const TrophyPieceArt& art, const TrophyStack& stack, double yaw) {
  QImage image(120, 150, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  art.paint(p, QRectF(0, 0, 120, 150), stack, Qt::blue, yaw);
  return image;
}

TEST_F(PhotorealTrophyLoads, ACabinetPieceIsDrawnUntilItsSweepArrivesAndTheScenesAreToldWhenItDoes) {
  QStringList files{"medal_gold_stage_front_256"};
  for (int n : {3, 4}) files << QStringLiteral("sweep_medal_gold_stage_f%1_256").arg(n);
  describe(description(files));
  for (const QString& f : files) source->put(f, Qt::darkYellow);
  // The description waits, so the pictures are surely still on their way at the first drawing.
  const QString described = PhotorealTrophySprites::folder() + "sprites.json";
  source->gates.insert(described, Completer<>());
  const PhotorealTrophyPieceArt art;
  const DrawnTrophyPieceArt drawn;
  const TrophyStack medal{{trophy("medal", 1)}};
  // The spy must exist before the first drawing, since that starts the load whose end it has to
  // record.
  QSignalSpy told(&TrophyPieceArtChanges::instance(), &TrophyPieceArtChanges::changed);

  // Both are painted at the same yaw, so any difference would come from the art and not from the
  // angle.
  EXPECT_EQ(pieceDrawing(art, medal, 3), pieceDrawing(drawn, medal, 3)) << "the drawn trophy while it loads";
  EXPECT_FALSE(art.settled(medal, Qt::blue));
  source->gates[described].complete();
  ASSERT_TRUE(waitUntil([&] { return art.showsPhotoreal(medal, Qt::blue); }));
  ASSERT_TRUE(waitUntil([&] { return told.count() > 0; })) << "the scenes draw their pieces again";
  const QImage shown = pieceDrawing(art, medal, 3);
  EXPECT_NE(shown, pieceDrawing(drawn, medal, 3));
  EXPECT_EQ(pieceDrawing(art, medal, 3.4), shown) << "a pan within a degree draws the same picture";
  EXPECT_EQ(art.heldSweeps(), 1);

  // A trophy without sprites stays the drawn trophy for good.
  const TrophyStack cup{{Trophy::fromRow({{"id", "t2"}, {"form", "cup"}, {"category", "league"}, {"placement", 1},
                                          {"award_key", "league:division:d1"}, {"title", "Autumn"}})}};
  pieceDrawing(art, cup, 0);
  ASSERT_TRUE(waitUntil([&] { return art.settled(cup, Qt::blue); }));
  EXPECT_FALSE(art.showsPhotoreal(cup, Qt::blue));
  // Settled without being photoreal means the load ended in failure, and the piece must then look
  // exactly like the drawn one.
  EXPECT_EQ(pieceDrawing(art, cup, 0), pieceDrawing(drawn, cup, 0));
  // The failed cup is held as well, beside the medal.
  EXPECT_EQ(art.heldSweeps(), 2);

  // The medal's sweep has been loaded, yet the drawing must change back at once: the status is
  // asked at each painting, not just when the load starts.
  PhotorealStatus::instance().resetForTesting();
  EXPECT_EQ(pieceDrawing(art, medal, 3), pieceDrawing(drawn, medal, 3)) << "photoreal off: drawn";
}

// Runs without installPhotorealTrophies: the fixture's own install is enough for an honour pin to
// contain the photoreal one.
TEST_F(PhotorealTrophyLoads, AnHonourPinWearsThePhotorealPinOnceInstalled) {
  describe(description({"pin_gold_front_256"}));
  source->put("pin_gold_front_256", Qt::gray);
  const Trophy won = Trophy::fromRow({{"id", "h1"}, {"form", "medal"}, {"category", "league"}, {"placement", 1},
                                      {"title", "Autumn champions"}, {"role", "member"}, {"team_name", "Harbour Flyers"}});
  HonourPin pin(won);
  auto* photoreal = pin.findChild<PhotorealPin*>("photoreal-pin");
  ASSERT_TRUE(photoreal);
  // Differs from the 52 x 65 that a pin has when created alone, so the size must have been set by
  // the pin around it.
  EXPECT_EQ(photoreal->size(), QSize(56, 64)) << "scaled into the flat pin's box";
  ASSERT_TRUE(photoreal->placeholder()) << "the flat pin stands in while the sprite loads";
  ASSERT_TRUE(waitUntil([&] { return photoreal->isPhotoreal(); }));
  EXPECT_TRUE(photoreal->placeholder()->isHidden());

  PhotorealStatus::instance().resetForTesting();
  // A second pin is made because the choice is checked on construction. The first one keeps its
  // photoreal child.
  HonourPin flat(won);
  EXPECT_FALSE(flat.findChild<PhotorealPin*>()) << "not installed: the flat pin alone";
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// What the engraver was last asked to do. An empty plate or face means that call was not made, and
// plates counts the engraving calls so that a render without any can be told apart.
struct Struck {
  std::optional<std::array<QPointF, 4>> plate;
  QString engraved;
  std::optional<std::array<QPointF, 3>> face;
  std::optional<QString> cartouche;
  std::optional<QString> rim;
  bool crest = false;
  int plates = 0;
  QPointF origin;  // where the painter stands: the fitted box's top-left
};

// The callbacks write through a reference, so the Struck must outlive their use. The test
// therefore takes the engraver out again before its Struck goes out of scope.
PhotorealTrophyEngraver recording(Struck& s) {
  PhotorealTrophyEngraver e;
  e.engravePlate = [&s](QPainter& p, const std::array<QPointF, 4>& q, const TrophyEngraving& engraving,
                        const QString&) {
    // Mapping the painter's origin gives the place of the fitted box on the canvas, whereas the
    // corners themselves arrive in the box's own coordinates.
    s.origin = p.transform().map(QPointF(0, 0));
    s.plate = q;
    s.engraved = engraving.headline;
    ++s.plates;
  };
  e.strikeMedal = [&s](QPainter&, const std::array<QPointF, 3>& f, const std::optional<QString>& cartouche, bool crest,
                       const QString&, const std::optional<QString>& rim) {
    s.face = f;
    s.cartouche = cartouche;
    s.crest = crest;
    s.rim = rim;
  };
  return e;
}

void expectNear(QPointF got, QPointF want) {
  EXPECT_NEAR(got.x(), want.x(), 0.01);
  EXPECT_NEAR(got.y(), want.y(), 0.01);
}

// The marks land on the fitted sprite box's pixels: the plate only on a
// plinth, the medal's face always.
TEST_F(PhotorealTrophyLoads, ThePlateAndTheFaceAreStruckInTheFittedBox) {
  QJsonObject d = description({"medal_gold_stage_front_256"});
  // Keyed by the sprite's name without the size. The points are centre, right and top; the offsets
  // 0.2 of 200 and 0.16 of 250 are both 40 pixels, so the face is a true circle.
  d.insert("medal_face", QJsonObject{{"medal_gold_stage_front", QJsonArray{pt(0.5, 0.4), pt(0.7, 0.4), pt(0.5, 0.24)}}});
  describe(d);
  source->put("medal_gold_stage_front_256", Qt::yellow);
  Struck struck;
  PhotorealTrophyEngraver::setInstance(recording(struck));
  // 240 x 250: the 0.8 box is 200 wide, 20 in from the left; the points are the box's own.
  PhotorealTrophy medal(trophy("medal", 1, "Stage 12"), Qt::blue, 240, 250);
  ASSERT_TRUE(waitUntil([&] { return settled(medal); }));
  ASSERT_TRUE(medal.isPhotoreal());
  // The canvas is left unfilled, as no pixel of it is read. Rendering serves to make the view call
  // the engraver.
  QImage canvas(240, 250, QImage::Format_ARGB32_Premultiplied);
  medal.render(&canvas);
  ASSERT_TRUE(struck.plate);
  // The box is 250 x 0.8 = 200 wide, which leaves (240 - 200) / 2 = 20 on the left. The plate's
  // first corner is then 0.3 x 200 = 60 and 0.84 x 250 = 210, its third 0.7 x 200 = 140 and 0.94 x
  // 250 = 235.
  expectNear(struck.origin, {20, 0});
  expectNear((*struck.plate)[0], {60, 210});
  expectNear((*struck.plate)[2], {140, 235});
  EXPECT_EQ(struck.engraved, TrophyEngraving::of(trophy("medal", 1, "Stage 12")).headline);
  ASSERT_TRUE(struck.face);
  expectNear((*struck.face)[0], {100, 100});
  expectNear((*struck.face)[1], {140, 100});
  expectNear((*struck.face)[2], {100, 60});
  EXPECT_EQ(struck.cartouche, QStringLiteral("12"));
  EXPECT_EQ(struck.rim, QStringLiteral("Stage 12"));
  EXPECT_FALSE(struck.crest);

  // Forgets the first render by assigning to the same object, so the callbacks' reference stays
  // valid. The key is unchanged below, so the view can be rendered again with no wait.
  struck = Struck();
  medal.setInputs(trophy("medal", 1, "Stage 12"), Qt::blue, 240, 250, 1, false);
  medal.render(&canvas);
  EXPECT_EQ(struck.plates, 0) << "off its plinth nothing is engraved";
  EXPECT_TRUE(struck.face) << "but the face is still struck";
  PhotorealTrophyEngraver::setInstance({});
}

TEST(FramedJerseyLayer, PushesTheSlotOutBySixPercentAndHidesATinyOne) {
  const Trophy framed = Trophy::fromRow({{"id", "j"}, {"form", "jersey"}, {"category", "league"}, {"placement", 1},
                                         {"jersey", "yellow"}});
  FramedJerseyLayer layer(framed, {{0.25, 0.1}, {0.75, 0.1}, {0.75, 0.5}, {0.25, 0.5}}, 0.8);
  EXPECT_TRUE(layer.testAttribute(Qt::WA_TransparentForMouseEvents));
  layer.resize(200, 250);
  ASSERT_TRUE(layer.corners());
  // At 200 x 250 the slot runs from 50, 25 to 150, 125 with its centre at 100, 75. Its half side
  // of 50 grows to 53, which gives corners 47, 22 and 153, 128.
  expectNear((*layer.corners())[0], {47, 22});
  expectNear((*layer.corners())[2], {153, 128});
  layer.resize(16, 20);  // a top edge of 8.48 after the push
  EXPECT_TRUE(layer.corners());
  // The height is the limit here: 18 x 0.8 = 14.4 wide, half of it is 7.2, and the push makes that
  // 7.63. The smallest top edge that still shows lies somewhere between this and 8.48.
  layer.resize(15, 18);  // 7.63
  EXPECT_FALSE(layer.corners());
  FramedJerseyLayer wrong(framed, {{0.25, 0.1}, {0.75, 0.1}}, 0.8);
  wrong.resize(200, 250);
  EXPECT_FALSE(wrong.corners()) << "a slot needs four corners";
}

// The frame holds the trophy's framed jersey: a won jersey its leader look,
// the team's own framed kit the team's photoreal jersey (flat where an
// uploaded logo crest is on it), drawn through the slot's perspective.
TEST(FramedJerseyLayer, HoldsTheTrophysFramedJerseyAndPaintsItIntoTheSlot) {
  const SpritePoints slot{{0.25, 0.1}, {0.75, 0.1}, {0.75, 0.5}, {0.25, 0.5}};
  const Trophy won = Trophy::fromRow({{"id", "j"}, {"form", "jersey"}, {"category", "league"}, {"placement", 1},
                                      {"jersey", "yellow"}});
  const Trophy own = Trophy::fromRow({{"id", "k"}, {"form", "jersey"}, {"category", "custom"}, {"placement", 1},
                                      {"team_name", "Harbour Wheelers"},
                                      {"card_design", QJsonObject{{"crest", QJsonObject{{"mode", "designed"}}}}}});
  FramedJerseyLayer ownLayer(own, slot, 0.8);
  EXPECT_NE(qobject_cast<PhotorealJersey*>(ownLayer.jersey()), nullptr) << "the team's photoreal jersey";
  EXPECT_EQ(static_cast<PhotorealJersey*>(ownLayer.jersey())->settings().view, PhotorealJerseyView::flatFront);

  FramedJerseyLayer layer(won, slot, 0.8);
  auto* leader = qobject_cast<PhotorealJersey*>(layer.jersey());
  ASSERT_NE(leader, nullptr);
  // The texture function and the missing crest together tell the leader look from a team's own
  // jersey, as both are the same class.
  EXPECT_TRUE(leader->settings().textureFor) << "a won jersey is its leader look, dressed by its own texture";
  EXPECT_FALSE(leader->settings().crest);
  layer.resize(200, 250);
  layer.show();
  test::pumpEvents();
  // Laid out as a square of the slot's top edge.
  const auto corners = layer.corners();
  ASSERT_TRUE(corners);
  // For this slot the pushed-out top edge runs from 47 to 153, so the jersey is laid out 106 x 106
  // before perspective carries it into the slot.
  const int side = int(std::lround(QLineF((*corners)[0], (*corners)[1]).length()));
  EXPECT_EQ(layer.jersey()->geometry(), QRect(0, 0, side, side));

  QImage shot(layer.size(), QImage::Format_ARGB32_Premultiplied);
  shot.fill(Qt::transparent);
  // DrawChildren alone leaves out the window background, which would otherwise fill the canvas and
  // make every pixel count as painted.
  layer.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
  int inside = 0, outside = 0;
  const QRectF slotBox = QPolygonF({(*corners)[0], (*corners)[1], (*corners)[2], (*corners)[3]}).boundingRect();
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      // A pixel counts as soon as it has any alpha. The slot is widened by one pixel on each side,
      // so softened edges are not taken for paint outside it.
      if (qAlpha(shot.pixel(x, y)) == 0) continue;
      (slotBox.adjusted(-1, -1, 1, 1).contains(QPointF(x, y)) ? inside : outside)++;
    }
  EXPECT_GT(inside, 200) << "the jersey shows in the slot";
  EXPECT_EQ(outside, 0) << "and nowhere else";

  // A turned trophy moves the corners; the jersey view stays.
  QWidget* jersey = layer.jersey();
  // This slot is slanted, its left and right edges starting at different heights. The same pointer
  // afterwards shows that turning costs no new jersey.
  layer.setSlot({{0.2, 0.1}, {0.7, 0.12}, {0.7, 0.5}, {0.2, 0.48}});
  EXPECT_EQ(layer.jersey(), jersey);
}

}  // namespace
}  // namespace qor::test
