/*
 * Checks how a kit card is drawn and how the live card responds, from single painters up to whole
 * widgets in a window. A KitCardFace joins a team, facts and a design into one picture at a fixed
 * design size, which is then scaled to the width asked for. LiveKitCard adds the lean, the moving
 * sheen, the flip and the PNG export on top. The screen tests drive it with events sent by hand
 * and with the fixture's clock, so an animation moves only when a test advances time. Palette and
 * reduced motion are shared state, which the fixture resets after each test.
 */
#include "app/core/team_card/kit_card/kit_card_facts.h"
#include "app/core/team_card/kit_card/kit_card_settings.h"
#include "app/core/team_card/kit_card/views/kit_card.h"
#include "app/core/team_card/kit_card/views/kit_card_painters.h"
#include "app/core/team_card/kit_card/views/kit_card_text.h"
#include "app/core/team_card/kit_card/views/live_kit_card.h"
#include "app/core/team_identity/kit/team_kit_v3.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_theme_changes.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/core/league/records/record_test_json.h"
#include "tests/app/features/view_window_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace std::chrono_literals;

TeamIdentity flyers() {
  return TeamIdentity::fromJson(obj(R"({"version":2,
      "colors":{"primary":"#1565C0","secondary":"#FFC107","accent":"#FFFFFF"},
      "kit":{"source":"custom","template":"halves"},
      "crest":{"mode":"designed","shape":"shield","field":"primary","field_split":"vertical","field_second":"secondary",
               "emblem":"wave","emblem_color":"accent","border":"secondary","border_width":2},
      "motto":"Out of the harbour, into the wind",
      "sponsors":["Harbourline","Quayside Coffee","Northwind","Fifth Sponsor","Sixth"],
      "social_links":[{"platform":"zwift","handle":"harbourflyers"},{"platform":"website","handle":"https://harbourflyers.example"},
                      {"platform":"instagram","handle":"flyers"},{"platform":"tiktok","handle":"hidden"}]})"),
                                "Harbour Flyers", {.tag = QStringLiteral("HBF"), .foundedYear = 2021});
}

// Setting the kit through withKitV3 makes cardKitOf return this very design and not the default
// one. The near-white base calls for dark ink, the opposite case to the blue team.
TeamIdentity lightKitTeam() {
  const TeamIdentity base = TeamIdentity::fromJson(obj(R"({"colors":{"primary":"#F5F5F0","secondary":"#C62828"},
      "crest":{"mode":"logo"}})"), "Coastline Velo Club de Nord", {.tag = QStringLiteral("CVN")});
  return withKitV3(base, KitV3(KitV3Pattern::hoops, {QColor("#F5F5F0"), QColor("#C62828"), QColor("#1B1B1B")},
                               QColor("#E6B31A")));
}

KitCardFacts riderFacts() {
  KitCardRiderInputs in;
  in.category = "A";
  in.location = "Netherlands";
  in.specialty = "climber";
  // END at 130 and ACC at -5 lie outside the usual 0 to 100. The best value is not clamped: the
  // stats test below expects "130".
  in.stats.attributes = {{"SPR", 71}, {"CLM", 88}, {"TT", 64}, {"END", 130}, {"ACC", -5}, {"REC", 70}, {"DSC", 52}};
  in.stats.stageWins = 2;
  in.stats.gcPosition = 3;
  in.velo = 1432.6;
  in.zrs = 611.2;
  return riderCardFacts(QStringLiteral("Mette van der Holm"), 14, QStringLiteral("Captain"), in);
}

KitCardFacts teamFacts(const TeamIdentity& id) {
  return teamCardFacts(id, 2, 241, 7, 1, KitCardZrlLine{"Open", "EMEA", "B2"});
}

KitCardFacts staffFacts(const TeamIdentity& id) {
  return staffCardFacts(id, QStringLiteral("Ida Berg"), 2, 241, 7, QStringLiteral("DS"), 1, std::nullopt);
}

// Starts from the default settings, so the stats and the crop remain the defaults. Pass the
// variant that matches the facts when the stats matter: a team design asks for Division, Roster
// and ZRL, none of which rider facts contain.
KitCardDesign designOf(KitCardPreset preset, KitCardFinish finish, KitCardVariant variant = KitCardVariant::team) {
  return KitCardSettings().withPreset(variant, preset).withFinish(variant, finish).designFor(variant);
}

// Without the variable the result is empty, and callers take that to mean that no pictures are
// written.
QString outputDir() {
  const QString dir = qEnvironmentVariable("QOR_TEST_OUTPUT");
  if (!dir.isEmpty()) QDir().mkpath(dir);
  return dir;
}

// Averages the difference over the four channels on the 0 to 255 scale, so two images that differ
// by 4 in red alone give 1.0. Images of unequal size give 1e9, which fails an upper limit but
// passes a lower one; check the sizes first where a lower limit is used.
double meanDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 1e9;
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
             std::abs(qAlpha(p) - qAlpha(q));
    }
  return sum / (4.0 * x.width() * x.height());
}

QImage paintInto(QSize size, const std::function<void(QPainter&)>& paint) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels. Without the fill, two equal paintings could differ wherever
  // the painter leaves the ground bare.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  return image;
}

// ---- painters ----

TEST(KitCardMaterials, FabricAndFinishAreTheSameOnEveryPaint) {
  const KitV3 kit = cardKitOf(lightKitTeam());
  const KitFabricPainter fabric(kit, KitCardCrop::chest, 1.2);
  auto fabricAt = [&](QSize size) { return paintInto(size, [&](QPainter& p) { fabric.paint(p, QSizeF(size)); }); };
  EXPECT_EQ(fabricAt({128, 220}), fabricAt({128, 220}));
  // Same seed, same pixels: a fresh painter of an equal kit paints alike.
  const KitFabricPainter again(cardKitOf(lightKitTeam()), KitCardCrop::chest, 1.2);
  EXPECT_EQ(paintInto({200, 100}, [&](QPainter& p) { again.paint(p, {200, 100}); }), fabricAt({200, 100}));
  EXPECT_FALSE(again.shouldRepaint(fabric));
  EXPECT_TRUE(KitFabricPainter(kit, KitCardCrop::hem, 1.2).shouldRepaint(fabric));
  // The window's width follows the zoom alone; its height the box's shape.
  EXPECT_DOUBLE_EQ(fabric.window({100, 50}).width(), 128 / 1.2);
  EXPECT_DOUBLE_EQ(fabric.window({300, 50}).width(), 128 / 1.2);
  EXPECT_DOUBLE_EQ(fabric.window({100, 100}).height(), 128 / 1.2);
  // The band front's column with the hem crop reaches past the pattern's
  // ground (300.8 > 290): its last rows hold only the gloss.
  const KitFabricPainter hem(kit, KitCardCrop::hem, 1.05);
  // The window is 128 / 1.05 = 121.9 wide and 121.9 * 220 / 128 = 209.5 high. Centred on the hem
  // crop at 196 it ends at 196 + 104.8 = 300.8. Pixel row 219 therefore shows about y 300, past
  // the ground, while row 100 shows about y 186 and is opaque.
  EXPECT_NEAR(hem.window({128, 220}).bottom(), 300.8, 0.05);
  const QImage column = paintInto({128, 220}, [&](QPainter& p) { hem.paint(p, {128, 220}); });
  EXPECT_LT(qAlpha(column.pixel(64, 219)), 60);
  EXPECT_EQ(qAlpha(column.pixel(64, 100)), 255);

  for (KitCardFinish finish : allKitCardFinishes()) {
    const FinishPainter painter(finish, 0.32);
    auto finishAt = [&](QSize size) { return paintInto(size, [&](QPainter& p) { painter.paint(p, QSizeF(size)); }); };
    EXPECT_EQ(finishAt({340, 220}), finishAt({340, 220})) << label(finish).toStdString();
  }
  // The position of the sheen is part of the comparison: moving it must cause a repaint, and an
  // equal painter must not.
  EXPECT_TRUE(FinishPainter(KitCardFinish::foil, 0.5).shouldRepaint(FinishPainter(KitCardFinish::foil, 0.32)));
  EXPECT_FALSE(FinishPainter(KitCardFinish::foil, 0.32).shouldRepaint(FinishPainter(KitCardFinish::foil, 0.32)));
  // From 0.32 to 0.62 the point travels 168 px, which is 0.3 of the width and height added
  // together (560).
  EXPECT_EQ(FinishPainter::sheenLinePoint(0.32, {340, 220}), QPointF(135.2, 110));
  EXPECT_NEAR(FinishPainter::sheenLinePoint(0.62, {340, 220}).x(), 303.2, 1e-9);

  // Holo sparkles stand in the upper 40 % of a landscape card and the upper
  // 30 % of a portrait one: below that the finish is the same everywhere.
  auto brightest = [](const QImage& image, double from) {
    int best = 0;
    // Starts three rows below the given fraction to keep clear of the border: for the wide card
    // 220 * 0.4 = 88, so the scan begins at row 91.
    for (int y = int(image.height() * from) + 3; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) best = std::max(best, qAlpha(image.pixel(x, y)));
    return best;
  };
  const FinishPainter holo(KitCardFinish::holo, -5);  // sheen far off the card
  const QImage wide = paintInto({340, 220}, [&](QPainter& p) { holo.paint(p, {340, 220}); });
  const QImage tall = paintInto({252, 352}, [&](QPainter& p) { holo.paint(p, {252, 352}); });
  EXPECT_LT(brightest(wide, 0.4), 80);
  EXPECT_LT(brightest(tall, 0.3), 80);
  // Proves that sparkles are drawn at all; the two upper limits above would also hold for an empty
  // picture.
  EXPECT_GT(brightest(wide, 0.0), 100);

  const KitCardColors colors = KitCardColors::of(kit);
  const FramePainter foilRim(kitCardRimGradient(KitCardFinish::foil, colors, {340, 220}), colors.ink);
  const FramePainter matteRim(kitCardRimGradient(KitCardFinish::matte, colors, {340, 220}), colors.ink);
  EXPECT_EQ(foilRim.rimWidth(), 3.0);
  EXPECT_EQ(foilRim.rimRect({340, 220}), QRectF(2.5, 2.5, 335, 215));
  EXPECT_EQ(matteRim.rimWidth(), 1.0);
  EXPECT_EQ(matteRim.rimRect({340, 220}), QRectF(0.5, 0.5, 339, 219));
  // The sash runs from x 56 to 108, so it reaches 8 px past the right edge of this 100 px card.
  EXPECT_EQ(SashClipper::sash({100, 50}).boundingRect(), QRectF(56, 0, 52, 50));
}

// ---- faces ----

TEST(KitCardFaces, LaidOutOnceAndScaled) {
  const KitCardFace card(flyers(), riderFacts(), designOf(KitCardPreset::band, KitCardFinish::foil));
  const QImage large = card.image(420);
  // Heights follow the design's shape and are rounded: 420 * 220 / 340 = 271.8 gives 272, and 112
  // * 220 / 340 = 72.5 gives 72.
  EXPECT_EQ(large.size(), QSize(420, 272));
  const QImage small = card.image(112);
  EXPECT_EQ(small.size(), QSize(112, 72));
  // The large card brought down to the small size is the small card.
  EXPECT_LT(meanDifference(large.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), small), 12);
  // The live card keeps the content and lays the finish over it anew: the
  // same picture as painting the whole card.
  const KitCardFace holo(flyers(), riderFacts(), designOf(KitCardPreset::sash, KitCardFinish::holo), false, 0.5);
  // Guards the split between the kept content and the finish. If a layer were painted in both
  // steps or in neither, the live card would drift from the whole face.
  EXPECT_LT(meanDifference(holo.imageOver(kitCardContentImage(holo, 340, true), true), holo.image(340, true)), 0.05);
  EXPECT_EQ(KitCardFace::designSize(KitCardPreset::trading), QSizeF(252, 352));
  EXPECT_EQ(KitCardFace(flyers(), riderFacts(), designOf(KitCardPreset::trading, KitCardFinish::holo)).image(66).size(),
            QSize(66, 92));
}

TEST(KitCardFaces, StatsSkipWhatTheFactsLack) {
  KitCardDesign design = KitCardSettings().designFor(KitCardVariant::rider);
  design.stats = {"Cat", "Races", "Best", "Nothing"};
  const KitCardFace card(flyers(), riderFacts(), design);
  // Labels without a fact are skipped and leave no gap, and the others keep the design's order.
  EXPECT_EQ(card.stats(), (KitCardFactList{{"Cat", "A"}, {"Best", "130"}}));
  design.stats = {"Races"};
  EXPECT_TRUE(KitCardFace(flyers(), riderFacts(), design).stats().isEmpty());
  // Only foil names are metal; the resting sheen is 0.32 front, 0.62 back.
  EXPECT_EQ(KitCardFace(flyers(), riderFacts(), design, true).sheen(), 0.62);
  EXPECT_EQ(KitCardFace(flyers(), riderFacts(), design, false).sheen(), 0.32);
}

TEST(KitCardFaces, TextsArePlainAndCutAtTheirLines) {
  const CardInk ink{.size = 22, .weight = 900, .color = Qt::white};
  // Tags are printed as typed, so a name with angle brackets is not taken for rich text.
  EXPECT_EQ(CardText::lines("A <b>B</b>", ink, 400, 2), QStringList{"A <b>B</b>"});
  const QStringList two = CardText::lines("Velo Club Harbour Flyers of the Northern Sea Coast and Islands", ink, 150, 2);
  // Asserted rather than expected because the next lines index the second entry.
  ASSERT_EQ(two.size(), 2);
  EXPECT_TRUE(two[1].endsWith(QChar(0x2026))) << two[1].toStdString();
  EXPECT_LE(CardText::width(two[1], ink), 150.5);
  // An empty text still yields one empty line, so the result can be indexed without a check.
  EXPECT_EQ(CardText::lines("", ink, 100, 2), QStringList{""});
}

// ---- screens ----

class KitCardScreenTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    // Fixes the motion setting so that the result does not depend on the machine. It comes before
    // the window opens, and a test may switch it later.
    setPlatformReduceMotionForTesting(std::optional<bool>(false));
    openWindow({1280, 900});
  }
  void TearDown() override {
    // nullopt lifts the override. The dark palette is put back and announced because the last test
    // here leaves the light one active, which would carry over into later tests.
    setPlatformReduceMotionForTesting(std::nullopt);
    QorColors::activate(QorPalette::dark());
    qorThemeChanges().notify();
    closeWindow();
    ViewWindowTest::TearDown();
  }
  void advance(std::chrono::milliseconds by) {
    clock.advance(by);
    settle();
  }
  void moveTo(QWidget* w, QPointF at) {
    // Sent straight to the widget, so the real cursor plays no part and the card has handled the
    // move when this returns.
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
};

TEST_F(KitCardScreenTest, LeanSheenAndLeave) {
  auto* card = place(new LiveKitCard(flyers(), KitCardVariant::rider, riderFacts(),
                                     designOf(KitCardPreset::trading, KitCardFinish::holo, KitCardVariant::rider), 252));
  settle();
  EXPECT_EQ(card->accessibleName(), "Rider card: Mette van der Holm");
  EXPECT_EQ(card->accessibleDescription(), "Tap to flip the card");
  const QRectF box = card->cardRect();
  moveTo(card, box.topLeft());
  // The look runs from -1 to 1 on both axes with zero at the centre. The sheen follows it around
  // its rest of 0.32, by 0.3 either way: 0.02 at this corner and 0.62 at the opposite one.
  EXPECT_EQ(card->look(), QPointF(-1, -1));
  EXPECT_NEAR(*card->sheen(), 0.02, 1e-9);
  moveTo(card, box.bottomRight());
  EXPECT_EQ(card->look(), QPointF(1, 1));
  EXPECT_NEAR(*card->sheen(), 0.62, 1e-9);
  moveTo(card, box.center());
  EXPECT_EQ(card->look(), QPointF(0, 0));
  EXPECT_NEAR(*card->sheen(), 0.32, 1e-9);
  moveTo(card, box.topLeft() + QPointF(-50, -50));  // past the corner: clamped
  EXPECT_EQ(card->look(), QPointF(-1, -1));
  // The lean tips the card: its near corner stands apart from its rest.
  EXPECT_NE(card->projectedCorners()[0], box.topLeft());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(card, &leave);
  EXPECT_EQ(card->look(), QPointF(0, 0));  // at once, without an animation
  EXPECT_EQ(card->projectedCorners()[0], box.topLeft());

  // A matte card neither leans nor moves its sheen.
  card->setDesign(designOf(KitCardPreset::trading, KitCardFinish::matte, KitCardVariant::rider));
  moveTo(card, box.topLeft());
  EXPECT_EQ(card->look(), QPointF(0, 0));
  // An empty sheen means that there is none to move, which is different from a sheen at zero.
  EXPECT_FALSE(card->sheen());
}

TEST_F(KitCardScreenTest, FlipsOnTheAppClock) {
  auto* card = place(new LiveKitCard(flyers(), KitCardVariant::team, teamFacts(flyers()),
                                     KitCardSettings().designFor(KitCardVariant::team), 340));
  settle();
  const QPointF centre = card->cardRect().center();
  QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  // 60 ms is less than half of the turn, so the front is still the side shown. The 400 ms steps
  // are long enough to finish a turn.
  advance(60ms);
  EXPECT_GT(card->turn(), 0.0);
  EXPECT_FALSE(card->showingBack());
  // A tap before halfway keeps it turning to the back.
  QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  advance(400ms);
  EXPECT_EQ(card->turn(), 1.0);
  EXPECT_TRUE(card->showingBack());
  // The back reads the right way round: its left corner stands on the left.
  const QPolygonF corners = card->projectedCorners();
  EXPECT_LT(corners[0].x(), corners[1].x());
  // Past halfway a tap turns it back to the front.
  card->flip();
  advance(200ms);
  // The second flip has the meaning tested here only once the turn is past halfway, so the test
  // stops if the timing no longer gets there. That flip then reverses the turn, and the card ends
  // on the back again.
  ASSERT_LT(card->turn(), 0.5);
  card->flip();
  advance(400ms);
  EXPECT_EQ(card->turn(), 1.0);
  QTest::keyClick(card, Qt::Key_Space);
  advance(400ms);
  EXPECT_EQ(card->turn(), 0.0);

  // With motion reduced a tap turns the card at once and the lean is off.
  setPlatformReduceMotionForTesting(std::optional<bool>(true));
  QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
  // The clock is not advanced before this check: the tap itself must put the card at its end
  // position.
  EXPECT_EQ(card->turn(), 1.0);
  moveTo(card, card->cardRect().topLeft());
  EXPECT_EQ(card->look(), QPointF(0, 0));
  EXPECT_FALSE(card->sheen());
}

TEST_F(KitCardScreenTest, ExportsTheSideShownAt1004PixelsWide) {
  // Never placed in a window, this card has no parent to own it and is deleted by hand.
  auto* loose = new LiveKitCard(flyers(), KitCardVariant::team, teamFacts(flyers()),
                                KitCardSettings().designFor(KitCardVariant::team), 340);
  EXPECT_FALSE(loose->toPng());  // not laid out yet
  delete loose;

  for (const KitCardPreset preset : {KitCardPreset::band, KitCardPreset::trading}) {
    auto* card = place(new LiveKitCard(flyers(), KitCardVariant::rider, riderFacts(),
                                       designOf(preset, KitCardFinish::holo, KitCardVariant::rider), 200));
    settle();
    const std::optional<QByteArray> front = card->toPng();
    ASSERT_TRUE(front);
    EXPECT_TRUE(front->startsWith("\x89PNG"));
    QImage frontImage = QImage::fromData(*front, "PNG");
    // The height comes from the preset's shape: 1004 * 220 / 340 = 649.6 gives 650, and 1004 * 352
    // / 252 = 1402.4 gives 1402. The card's width of 200 on screen has no effect.
    const int height = preset == KitCardPreset::band ? 650 : 1402;
    EXPECT_EQ(frontImage.size(), QSize(1004, height));
    card->flip();
    advance(400ms);
    const std::optional<QByteArray> back = card->toPng();
    ASSERT_TRUE(back);
    const QImage backImage = QImage::fromData(*back, "PNG");
    EXPECT_EQ(backImage.size(), QSize(1004, height));
    // Flat and unmirrored: the same picture the back face paints on its own.
    const QImage direct = KitCardFace(flyers(), riderFacts(), designOf(preset, KitCardFinish::holo, KitCardVariant::rider),
                                         true, std::nullopt)
                              .image(1004);
    // The two limits work together: the export matches the back painted directly, and it differs
    // clearly from the front, so it did follow the flip.
    EXPECT_LT(meanDifference(backImage, direct), 1.0);
    EXPECT_GT(meanDifference(backImage, frontImage), 5.0);
    if (const QString dir = outputDir(); !dir.isEmpty()) {
      const QString name = preset == KitCardPreset::band ? "band" : "trading";
      frontImage.save(dir + "/kit_card_export_" + name + "_front.png");
      backImage.save(dir + "/kit_card_export_" + name + "_back.png");
    }
    // The card leaves the layout and is deleted before the next preset is placed, so the two never
    // share the space.
    layout->removeWidget(card);
    delete card;
  }
}

// Every front and back in both palettes at 600 and 1280 px, with the live
// card beside them: nothing runs past the window, and the pictures are kept
// to look at.
TEST_F(KitCardScreenTest, FacesAndLiveCardInBothPalettes) {
  const TeamIdentity blue = flyers(), light = lightKitTeam();
  auto* page = new QWidget;
  auto* grid = new QWidget;
  auto* rows = new QVBoxLayout(grid);
  rows->setSpacing(12);
  const std::vector<std::pair<KitCardPreset, KitCardFinish>> looks{{KitCardPreset::band, KitCardFinish::foil},
                                                                  {KitCardPreset::trading, KitCardFinish::holo},
                                                                  {KitCardPreset::sash, KitCardFinish::matte},
                                                                  {KitCardPreset::fullKit, KitCardFinish::foil}};
  for (int t = 0; t < 2; ++t) {
    const TeamIdentity& id = t == 0 ? blue : light;
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const auto& [preset, finish] : looks) {
      // The preset decides the variant, and the facts follow it: trading shows a rider, sash a
      // staff member, and band and full kit the team.
      const KitCardVariant variant = preset == KitCardPreset::trading ? KitCardVariant::rider
                                     : preset == KitCardPreset::sash  ? KitCardVariant::staff
                                                                      : KitCardVariant::team;
      const KitCardFacts facts = variant == KitCardVariant::rider  ? riderFacts()
                                 : variant == KitCardVariant::staff ? staffFacts(id)
                                                                    : teamFacts(id);
      const KitCardDesign design = designOf(preset, finish, variant);
      const double width = landscape(preset) ? 136 : 88;
      row->addWidget(new KitCard(id, facts, design, false, width, std::nullopt, true));
      row->addWidget(new KitCard(id, facts, design, true, width, std::nullopt, true));
    }
    row->addStretch();
    rows->addLayout(row);
  }
  auto* live = new LiveKitCard(blue, KitCardVariant::team, teamFacts(blue), KitCardSettings().designFor(KitCardVariant::team), 300);
  rows->addWidget(live);
  auto* scroll = new QScrollArea;
  scroll->setWidget(grid);
  scroll->setWidgetResizable(true);
  ui::Column{scroll}.into(page);
  place(page);
  for (const bool lightPalette : {false, true}) {
    QorColors::activate(lightPalette ? QorPalette::light() : QorPalette::dark());
    // Activating a palette does not reach widgets that already exist; the notice tells them to
    // take up the new colours.
    qorThemeChanges().notify();
    for (const int width : {600, 1280}) {
      window->resize(width, 900);
      // One flip per width makes the sides alternate. The card starts on its front, so the
      // pictures at 600 show the back and those at 1280 the front, in both palettes.
      live->flip();
      advance(100ms);  // mid-turn
      grabAsShown(QStringLiteral("kit_card_faces_mid_turn_%1_%2").arg(width).arg(lightPalette ? "light" : "dark"));
      advance(400ms);
      // The turn must come to rest exactly on 0 or 1, whichever matches the side shown.
      EXPECT_EQ(live->turn(), live->showingBack() ? 1.0 : 0.0);
      grabAsShown(QStringLiteral("kit_card_faces_%1_%2_%3")
                      .arg(width)
                      .arg(lightPalette ? "light" : "dark")
                      .arg(live->showingBack() ? "back" : "front"));
      // Maps the right edge of the scroll area into the window, where it may not pass the window's
      // width.
      EXPECT_LE(scroll->mapTo(window.get(), QPoint(scroll->width(), 0)).x(), width);
    }
  }
  // The page owns the scroll area and through it the grid, so this also deletes the faces and the
  // live card.
  delete page;
}

}  // namespace
}  // namespace qor::test
