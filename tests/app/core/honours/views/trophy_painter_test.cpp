/*
 * Paints trophies into off-screen images and compares the pixels, and checks the geometry and text
 * fitting that the painting rests on. canvas() gives an empty image, painted() runs a painter over
 * it and blank() tells whether anything was drawn. Pictures are compared with each other, not with
 * stored ones: two painters differ in a single input, and their images must match or differ. The
 * last test covers the step before, where a trophy and its options become a painter or a photoreal
 * widget.
 */
#include "app/core/honours/trophy.h"
#include "app/core/honours/views/trophy_art_view.h"
#include "app/core/honours/views/trophy_engraver.h"
#include "app/core/honours/views/trophy_painter.h"

#include <QImage>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qor {
namespace {

constexpr qreal kNaN = std::numeric_limits<qreal>::quiet_NaN();
constexpr qreal kInf = std::numeric_limits<qreal>::infinity();

// A new QImage holds undefined pixels, so the fill is needed before blank() or a comparison can
// mean anything.
QImage canvas(QSize size = {120, 120}) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The image is rounded up to whole pixels and is at least 1 by 1, so 0.4 becomes 1 and so do -5
// and infinity. The finite check comes first because converting NaN or infinity to int is
// undefined. The painter still receives the raw size and has to cope with it itself.
QImage painted(const TrophyPainter& p, QSizeF size) {
  QImage image = canvas(QSize(int(std::ceil(std::isfinite(size.width()) ? std::max<qreal>(1, size.width()) : 1)),
                              int(std::ceil(std::isfinite(size.height()) ? std::max<qreal>(1, size.height()) : 1))));
  QPainter painter(&image);
  p.paint(painter, size);
  return image;
}

// One pixel with any opacity is enough to count as drawn, whatever its colour.
bool blank(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return false;
  return true;
}

TrophyEngraving engraving() {
  TrophyEngraving e;
  e.namesLine = QStringLiteral("Ann Lind, Bo Ek · Harbour Flyers");
  e.headline = QStringLiteral("Stage 4 · Alpe — Winner");
  e.seasonLine = QStringLiteral("Season 3 · 2025");
  e.seriesLine = QStringLiteral("League · Division A");
  e.shortHeadline = QStringLiteral("Stage 4 — Winner");
  e.tinyLabel = QStringLiteral("Stage 4 · 1st");
  return e;
}

// The jersey kind is set for the jersey form alone, and the engraving just when there is a plinth,
// so a test that wants an engraving without one has to add it by hand.
TrophyPainter painterOf(TrophyForm form, TrophyMetal metal, bool plinth, int count = 1) {
  TrophyPainter p;
  p.form = form;
  p.metal = metal;
  p.plinth = plinth;
  p.count = count;
  p.color = QColor(0x15, 0x65, 0xC0);
  p.placement = 2;
  p.jersey = form == TrophyForm::jersey ? std::optional(TrophyJersey::red) : std::nullopt;
  if (plinth) p.engraving = engraving();
  return p;
}

// The transform carries each corner of the box onto its point of the quad.
TEST(TrophyGeometry, QuadMatrixMapsTheBoxCornersOntoTheQuad) {
  struct Case {
    const char* name;
    QSizeF size;
    std::array<QPointF, 4> quad;
  };
  // The perspective quad has sides that are not parallel, which a plain affine transform could not
  // reach. The tiny plate is smaller than a pixel and still valid, so a quad must not be turned
  // down merely for being small.
  const Case cases[] = {
      {"axis box", {40, 10}, {QPointF(5, 5), QPointF(45, 5), QPointF(45, 15), QPointF(5, 15)}},
      {"perspective", {30, 12}, {QPointF(10, 20), QPointF(70, 24), QPointF(66, 50), QPointF(14, 44)}},
      {"rotated", {20, 20}, {QPointF(50, 0), QPointF(100, 50), QPointF(50, 100), QPointF(0, 50)}},
      {"tiny plate", {0.5, 0.25}, {QPointF(1, 1), QPointF(1.6, 1.1), QPointF(1.5, 1.4), QPointF(1, 1.3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<QTransform> t = quadMatrix(c.size, c.quad);
    ASSERT_TRUE(t.has_value());
    // These corners run in the same order as the quad's, from the origin along the width and then
    // around, so index i pairs them. In the axis box (40, 0) has to land on (45, 5).
    const QPointF corners[] = {{0, 0}, {c.size.width(), 0}, {c.size.width(), c.size.height()}, {0, c.size.height()}};
    for (int i = 0; i < 4; ++i) {
      const QPointF mapped = t->map(corners[i]);
      EXPECT_NEAR(mapped.x(), c.quad[i].x(), 1e-6) << i;
      EXPECT_NEAR(mapped.y(), c.quad[i].y(), 1e-6) << i;
    }
  }
}

TEST(TrophyGeometry, ADegenerateQuadOrSizeHasNoTransform) {
  struct Case {
    const char* name;
    QSizeF size;
    std::array<QPointF, 4> quad;
  };
  // The folded quad has four distinct, finite corners, but its edges cross, so comparing corners
  // for equality is not enough. In the last two cases the quad is sound and the box is what cannot
  // be mapped.
  const Case cases[] = {
      {"one point", {40, 10}, {QPointF(5, 5), QPointF(5, 5), QPointF(5, 5), QPointF(5, 5)}},
      {"on a line", {40, 10}, {QPointF(0, 0), QPointF(10, 0), QPointF(20, 0), QPointF(30, 0)}},
      {"folded", {40, 10}, {QPointF(0, 0), QPointF(40, 10), QPointF(40, 0), QPointF(0, 10)}},
      {"a corner at infinity", {40, 10}, {QPointF(0, 0), QPointF(kInf, 0), QPointF(40, 10), QPointF(0, 10)}},
      {"a corner not a number", {40, 10}, {QPointF(0, 0), QPointF(40, 0), QPointF(kNaN, 10), QPointF(0, 10)}},
      {"zero size", {0, 10}, {QPointF(0, 0), QPointF(40, 0), QPointF(40, 10), QPointF(0, 10)}},
      {"size not a number", {kNaN, 10}, {QPointF(0, 0), QPointF(40, 0), QPointF(40, 10), QPointF(0, 10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(quadMatrix(c.size, c.quad).has_value());
  }
}

// A plate or face that cannot be mapped is left blank, never painted with a
// broken transform; a sound one of the same size is engraved.
TEST(TrophyGeometry, EngravingAndStrikingSkipWhatCannotBeMapped) {
  // Tells whether engraving changed any pixel of a white image. The painter is ended before the
  // comparison, so the image is complete and no longer in use.
  const auto engraved = [](const std::array<QPointF, 4>& quad) {
    QImage image = canvas();
    image.fill(Qt::white);
    QPainter p(&image);
    engravePlate(p, quad, engraving(), std::nullopt);
    p.end();
    QImage white = canvas();
    white.fill(Qt::white);
    return image != white;
  };
  EXPECT_TRUE(engraved({QPointF(10, 40), QPointF(110, 40), QPointF(110, 80), QPointF(10, 80)}));
  EXPECT_TRUE(engraved({QPointF(10, 40), QPointF(110, 44), QPointF(104, 80), QPointF(16, 76)}));
  EXPECT_FALSE(engraved({QPointF(10, 40), QPointF(110, 40), QPointF(110, 40), QPointF(10, 80)}));  // a corner on another
  EXPECT_FALSE(engraved({QPointF(10, 40), QPointF(110, 80), QPointF(110, 40), QPointF(10, 80)}));  // folded
  EXPECT_FALSE(engraved({QPointF(10, 40), QPointF(kNaN, 40), QPointF(110, 80), QPointF(10, 80)}));
  // This quad and the next can be mapped without trouble. They stay blank because the plate is too
  // small to engrave, one by its height and the other by its width.
  EXPECT_FALSE(engraved({QPointF(10, 40), QPointF(110, 40), QPointF(110, 45), QPointF(10, 45)}));  // 5 high
  EXPECT_FALSE(engraved({QPointF(10, 40), QPointF(21, 40), QPointF(21, 80), QPointF(10, 80)}));    // 11 wide

  // The face is given by its centre and the ends of two radii. The sound case below uses one
  // pointing right and one pointing up, as y grows downwards.
  const auto struck = [](const std::array<QPointF, 3>& face, const QString& cartouche, bool crest, const QString& rim) {
    QImage image = canvas({200, 200});
    image.fill(Qt::white);
    QPainter p(&image);
    strikeMedal(p, face, cartouche, crest, std::nullopt, rim);
    p.end();
    QImage white = canvas({200, 200});
    white.fill(Qt::white);
    return image != white;
  };
  const QPointF c(100, 100);
  EXPECT_TRUE(struck({c, c + QPointF(60, 0), c + QPointF(0, -60)}, QStringLiteral("4"), false, QStringLiteral("Stage win")));
  EXPECT_FALSE(struck({c, c, c}, QStringLiteral("4"), false, QStringLiteral("Stage win")));
  // Both radii point the same way, so the face has no area although its three points differ.
  EXPECT_FALSE(struck({c, c + QPointF(60, 0), c + QPointF(120, 0)}, QStringLiteral("4"), false, {}));  // a flat face
  EXPECT_FALSE(struck({c, QPointF(kInf, 100), c + QPointF(0, -60)}, QStringLiteral("4"), false, {}));
  // At a radius of 15 px a three-letter cartouche is too small to read, a crest's is not.
  EXPECT_FALSE(struck({c, c + QPointF(15, 0), c + QPointF(0, -15)}, QStringLiteral("ABC"), false, QStringLiteral("Rim")));
  EXPECT_TRUE(struck({c, c + QPointF(15, 0), c + QPointF(0, -15)}, QStringLiteral("HBF"), true, {}));
}

// The lines a plate holds, measured with a fixed-width stand-in font (each
// character half the size wide) so the sizes are the rule's own.
TEST(TrophyPlateLines, LinesAndSizesFollowThePlate) {
  // The weight is ignored and only length counts: "Cup" at 13.12 px measures 3 × 13.12 × 0.5 =
  // 19.68 px.
  const EngravingMeasure measure = [](const QString& text, int, qreal size) { return text.size() * size * 0.5; };
  struct Case {
    const char* name;
    QSizeF plate;
    TrophyEngraving engraving;
    QList<PlateLine> lines;
  };
  TrophyEngraving full;
  full.namesLine = QStringLiteral("Ann");
  full.headline = QStringLiteral("Cup");
  full.seasonLine = QStringLiteral("S3");
  TrophyEngraving noNames = full;
  noNames.namesLine.reset();
  TrophyEngraving bare;
  bare.headline = QStringLiteral("Cup");
  TrophyEngraving longBare;
  longBare.headline = QStringLiteral("Autumn Series champions");  // 23 characters
  // This has 24 characters and no space to wrap at. Shrinking stops at 0.6 of 13.12 px, which is
  // 7.87 px; there it still measures 94.5 px against the 84.48 px available, so it stays one line
  // at that size.
  TrophyEngraving longWord;
  longWord.headline = QStringLiteral("Championshipchampionship");
  // On the 10 px plate the size is 10 × 0.8 × 0.82 = 6.56 px, where the short line's 14 characters
  // take 45.9 px. The full headline would need 75.4 px and fit as well, yet a plate this low is
  // expected to carry the short line.
  TrophyEngraving small;
  small.headline = QStringLiteral("Autumn Series champions");
  small.shortHeadline = QStringLiteral("Div A — Winner");
  small.tinyLabel = QStringLiteral("Div A · 1st");
  // The lines share 0.8 of the plate's height: 24 px of 30, or 16 px of 20. A line's font size is
  // 0.82 of its share, so the names on the tall plate get 24 × 0.34 × 0.82 = 6.69 px. A headline
  // alone takes the whole 16 px and comes to 13.12 px. Names are set in capitals.
  const Case cases[] = {
      {"tall plate, three lines", {200, 30}, full,
       {{QStringLiteral("ANN"), 24 * 0.34 * 0.82, 800, 1}, {QStringLiteral("Cup"), 24 * 0.36 * 0.82, 700, 1},
        {QStringLiteral("S3"), 24 * 0.30 * 0.82, 600, 1}}},
      {"tall plate without names", {200, 30}, noNames,
       {{QStringLiteral("Cup"), 24 * 0.52 * 0.82, 700, 1}, {QStringLiteral("S3"), 24 * 0.44 * 0.82, 600, 1}}},
      {"middle plate, names and headline", {200, 20}, full,
       {{QStringLiteral("ANN"), 16 * 0.48 * 0.82, 800, 1}, {QStringLiteral("Cup"), 16 * 0.52 * 0.82, 700, 1}}},
      {"headline alone", {200, 20}, bare, {{QStringLiteral("Cup"), 16 * 0.82, 700, 1}}},
      // 23 characters at 13.12 px need 150.9 px; U is 84.48: shrunk to 7.35 is below M = 7.87,
      // the text has a space and measures 84.6 px at 7.36 px (at most 1.9 U): two lines.
      {"a long headline wraps", {100, 20}, longBare, {{QStringLiteral("Autumn Series champions"), 16 * 0.46, 700, 2}}},
      {"one long word is cut", {100, 20}, longWord, {{QStringLiteral("Championshipchampionship"), 0.6 * 16 * 0.82, 700, 1}}},
      // A 10 px plate: the short line fits at 4 px (28 px of 84.48) and is set at 6.56 px, where it fits.
      {"small plate, short line", {100, 10}, small, {{QStringLiteral("Div A — Winner"), 6.56, 700, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<PlateLine> lines = plateLines(c.engraving, c.plate, measure);
    // The loop indexes both lists together, so a different count has to stop the test before it
    // reads past the end of one.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (int i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].text, c.lines[i].text);
      EXPECT_NEAR(lines[i].size, c.lines[i].size, 0.01);
      EXPECT_EQ(lines[i].weight, c.lines[i].weight);
      EXPECT_EQ(lines[i].maxLines, c.lines[i].maxLines);
    }
  }
  EXPECT_TRUE(plateLines(full, {0, 30}, measure).isEmpty());
  EXPECT_TRUE(plateLines(full, {kNaN, 30}, measure).isEmpty());
}

// Every form, metal and flag at every size returns (a zero size once
// froze the window in the cup's and the polka dots' loops) and draws
// nothing under a pixel.
TEST(TrophyPainterSizes, EverySizePaintsAndReturns) {
  // The list covers the edges: just under a pixel, exactly one, long and thin both ways, not
  // finite and negative. 48 by 56 is the size that has to show something; for the others of a
  // pixel or more it is enough that painting returns.
  const QSizeF sizes[] = {{0, 0}, {0.4, 0.4}, {0.99, 50}, {1, 1}, {2, 3}, {1, 200}, {200, 1},
                          {48, 56}, {176, 196}, {kNaN, 40}, {40, kInf}, {-5, -5}};
  for (TrophyForm form : {TrophyForm::cup, TrophyForm::medal, TrophyForm::jersey, TrophyForm::shield})
    for (TrophyMetal metal : {TrophyMetal::gold, TrophyMetal::pewter, TrophyMetal::keepsake})
      for (bool plinth : {false, true})
        for (const QSizeF& size : sizes) {
          SCOPED_TRACE(testing::Message() << int(form) << " " << int(metal) << " " << plinth << " " << size.width() << "x"
                                          << size.height());
          // With a count of 3 the trophies behind the front one are painted too, so their drawing
          // goes through the odd sizes as well.
          const QImage image = painted(painterOf(form, metal, plinth, 3), size);
          // The finite check stands apart because a comparison with NaN is false, so "width < 1"
          // would let it through. The negative size is caught by the comparison itself.
          const bool subPixel = !(std::isfinite(size.width()) && std::isfinite(size.height())) || size.width() < 1 ||
                                size.height() < 1;
          if (subPixel) {
            EXPECT_TRUE(blank(image));
          }
          if (size == QSizeF(48, 56)) {
            EXPECT_FALSE(blank(image));
          }
        }
}

TEST(TrophyPainterEffects, GhostsShineAndPlinthFollowTheirInputs) {
  const QSizeF size(96, 112);
  const auto image = [&](TrophyPainter p) { return painted(p, size); };
  const TrophyPainter one = painterOf(TrophyForm::medal, TrophyMetal::silver, true, 1);
  // A count of 0 paints like 1, and from 3 on the picture stops changing, so 5 looks like 3.
  TrophyPainter none = one;
  none.count = 0;
  TrophyPainter two = one;
  two.count = 2;
  TrophyPainter three = one;
  three.count = 3;
  TrophyPainter five = one;
  five.count = 5;
  EXPECT_EQ(image(none), image(one));
  EXPECT_NE(image(two), image(one));
  EXPECT_NE(image(three), image(two));
  EXPECT_EQ(image(five), image(three));

  TrophyShine shine;
  TrophyPainter shining = one;
  // The painter holds a pointer, not a value: setValue() below changes what the next picture shows
  // without touching the painter. The shine therefore has to outlive each painter that points to
  // it.
  shining.shine = &shine;
  // No value and both ends of the sweep leave the picture unchanged, so the shine enters and
  // leaves without a jump. Halfway through, at 0.5, it has to be visible.
  for (const std::optional<double> t : {std::optional<double>(), std::optional<double>(0.0), std::optional<double>(1.0)}) {
    shine.setValue(t);
    EXPECT_EQ(image(shining), image(one));
  }
  shine.setValue(0.5);
  EXPECT_NE(image(shining), image(one));

  // Without a plinth the engraving is not drawn, whatever is given.
  TrophyPainter bare = painterOf(TrophyForm::cup, TrophyMetal::gold, false);
  TrophyPainter bareEngraved = bare;
  bareEngraved.engraving = engraving();
  EXPECT_EQ(image(bare), image(bareEngraved));
  // A keepsake stands on its stand: no plate, so no engraving either.
  TrophyPainter keepsake = painterOf(TrophyForm::cup, TrophyMetal::keepsake, true);
  TrophyPainter keepsakeBlank = keepsake;
  keepsakeBlank.engraving.reset();
  EXPECT_EQ(image(keepsake), image(keepsakeBlank));
  // A plinth plate carries its engraving.
  TrophyPainter plain = painterOf(TrophyForm::cup, TrophyMetal::gold, true);
  TrophyPainter unengraved = plain;
  unengraved.engraving.reset();
  // Compared at 176 by 196, where the plate has room for its text.
  EXPECT_NE(painted(plain, {176, 196}), painted(unengraved, {176, 196}));

  // The repaint test: the engraving alone never asks for one.
  TrophyPainter other = plain;
  other.engraving->headline = QStringLiteral("Another");
  // New text alone gives false here, so code that changes an engraving cannot count on this check
  // to trigger the repaint. With the colour changed too, the same painter asks for one.
  EXPECT_FALSE(other.shouldRepaint(plain));
  other.color = Qt::red;
  EXPECT_TRUE(other.shouldRepaint(plain));
  // Having a shine where the other painter has none is enough to ask for a repaint, whatever value
  // the shine holds.
  TrophyPainter shined = plain;
  shined.shine = &shine;
  EXPECT_TRUE(shined.shouldRepaint(plain));
}

// The fixed id replaces any id in the row, as insert() overwrites an existing key.
Trophy trophyOf(QJsonObject row) {
  row.insert(QStringLiteral("id"), QStringLiteral("t1"));
  return Trophy::fromRow(row);
}

TEST(TrophyArtRules, OwnItemsNeverShineAndOnlyAPlinthIsEngraved) {
  TrophyShine shine;
  const Trophy own = trophyOf({{"title", "Club founded"}, {"category", "custom"}});
  const Trophy award = trophyOf({{"title", "Stage 2 win"}, {"category", "league"}, {"placement", 1},
                                 {"award_key", "league:stage:2"}, {"form", "medal"}});
  // The shine is passed in for both trophies. The own item's painter drops it, while the award's
  // painter keeps the caller's very pointer, not a copy.
  EXPECT_EQ(TrophyArt::painterFor({.trophy = own, .shine = &shine, .onPlinth = true}, std::nullopt).shine, nullptr);
  EXPECT_EQ(TrophyArt::painterFor({.trophy = award, .shine = &shine, .onPlinth = true}, std::nullopt).shine, &shine);
  EXPECT_FALSE(TrophyArt::painterFor({.trophy = award, .onPlinth = false}, std::nullopt).engraving.has_value());
  // Form, metal and placement come from the row: a league award at placement 1 is gold.
  const TrophyPainter onPlinth = TrophyArt::painterFor({.trophy = award, .onPlinth = true}, std::nullopt);
  ASSERT_TRUE(onPlinth.engraving.has_value());
  EXPECT_EQ(onPlinth.form, TrophyForm::medal);
  EXPECT_EQ(onPlinth.metal, TrophyMetal::gold);
  EXPECT_EQ(onPlinth.placement, 1);

  // With photoreal trophies installed a 40 px thumbnail stays drawn, a
  // 176 px trophy is photoreal unless it asks to be drawn.
  int made = 0;
  // The maker is set for the whole class, not for one widget, so it has to be in place before the
  // three are built. It counts its calls and hands each widget to the given parent, which then
  // owns it.
  TrophyArt::setPhotoreal([&made](const TrophyArtSpec&, QWidget* parent) {
    ++made;
    return new QWidget(parent);
  });
  TrophyArt thumb({.trophy = award, .size = {40, 44}});
  TrophyArt big({.trophy = award, .onPlinth = true, .size = {176, 196}});
  TrophyArt drawn({.trophy = award, .onPlinth = true, .size = {176, 196}, .drawnOnly = true});
  // Clearing the maker here keeps later tests on drawn trophies and drops the lambda before the
  // counter it refers to goes out of scope. The checks below still hold because each widget made
  // its choice when it was built.
  TrophyArt::setPhotoreal({});
  EXPECT_EQ(thumb.photoreal(), nullptr);
  EXPECT_NE(big.photoreal(), nullptr);
  EXPECT_EQ(drawn.photoreal(), nullptr);
  // The maker ran just for the big trophy; for the thumbnail and the drawn one it was not even
  // asked.
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace qor
