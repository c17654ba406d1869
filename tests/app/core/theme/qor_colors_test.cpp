/*
 * Pins the colour values of the dark and light palettes and the colour arithmetic built on them:
 * contrast, darkening, veils, blending and card drawing. The QorColors getters read one shared
 * active palette, so a test activates a palette first and reads afterwards. The expected numbers
 * are exact, and a change to a palette or to the rounding shows up here.
 */
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_card_decoration.h"
#include "tests/app/core/theme/theme_fixture.h"

#include <QImage>
#include <QPainter>

namespace qor {
namespace {

using test::argb;

// The tests count on starting with the dark palette and the arctic accent.
class QorColorsTest : public test::ThemeStateTest {};

TEST_F(QorColorsTest, EverySlotOfBothPalettes) {
  // The getter is a pointer to a static function that reads the active palette, so one row can be
  // checked under both.
  struct Row {
    const char* slot;
    QColor (*get)();
    QRgb dark;
    QRgb light;
  };
  // Values are written as AARRGGBB. Only card and accent border slots are translucent: 0x8C is
  // 140/255, about 55 %.
  const Row rows[] = {
      {"background", &QorColors::background, 0xFF0D1117, 0xFFF6F8FA},
      {"surface", &QorColors::surface, 0xFF161B22, 0xFFFFFFFF},
      {"surfaceLight", &QorColors::surfaceLight, 0xFF1C2333, 0xFFEEF1F5},
      {"border", &QorColors::border, 0xFF30363D, 0xFFD0D7DE},
      {"borderSubtle", &QorColors::borderSubtle, 0xFF21262D, 0xFFE1E6EB},
      {"secondary", &QorColors::secondary, 0xFFA78BFA, 0xFF8250DF},
      {"accent", &QorColors::accent, 0xFF58A6FF, 0xFF0969DA},
      {"success", &QorColors::success, 0xFF4ADE80, 0xFF1A7F37},
      {"warning", &QorColors::warning, 0xFFEAB308, 0xFF9A6700},
      {"error", &QorColors::error, 0xFFF85149, 0xFFCF222E},
      {"info", &QorColors::info, 0xFF58A6FF, 0xFF0969DA},
      {"textPrimary", &QorColors::textPrimary, 0xFFE6EDF3, 0xFF1F2328},
      {"textSecondary", &QorColors::textSecondary, 0xFF8B949E, 0xFF59636E},
      {"textMuted", &QorColors::textMuted, 0xFF6E7681, 0xFF636C76},
      {"jerseyYellow", &QorColors::jerseyYellow, 0xFFEAB308, 0xFF9A6700},
      {"jerseyGreen", &QorColors::jerseyGreen, 0xFF4ADE80, 0xFF1A7F37},
      {"jerseyPolkaDot", &QorColors::jerseyPolkaDot, 0xFFF85149, 0xFFCF222E},
      {"tealAccent", &QorColors::tealAccent, 0xFF5CE0B8, 0xFF0B7A63},
      {"onPrimary", &QorColors::onPrimary, 0xFF000000, 0xFFFFFFFF},
      {"overlay", &QorColors::overlay, 0xFFFFFFFF, 0xFF000000},
      {"cardBg", &QorColors::cardBg, 0x8C161B22, 0xFFFFFFFF},
      {"cardBorder", &QorColors::cardBorder, 0x9930363D, 0xFFD0D7DE},
      {"accentBorder", &QorColors::accentBorder, 0x4D4ADE80, 0x660969DA},
      {"scrim", &QorColors::scrim, 0xFF000000, 0xFF1F2328},
  };
  EXPECT_TRUE(QorColors::isDark());
  for (const Row& r : rows) EXPECT_EQ(r.get(), argb(r.dark)) << "dark " << r.slot;
  QorColors::activate(QorPalette::light());
  EXPECT_FALSE(QorColors::isDark());
  for (const Row& r : rows) EXPECT_EQ(r.get(), argb(r.light)) << "light " << r.slot;
  // Read from the palettes themselves, so it does not matter which one is active.
  EXPECT_EQ(QorPalette::dark().cardShadow(), argb(0x40000000));
  EXPECT_EQ(QorPalette::light().cardShadow(), argb(0x14000000));
}

// The result is false when the palette is already active, and true when the call switches it.
TEST_F(QorColorsTest, ActivateReportsOnlyRealChanges) {
  EXPECT_FALSE(QorColors::activate(QorPalette::dark()));
  EXPECT_TRUE(QorColors::activate(QorPalette::light()));
  EXPECT_FALSE(QorColors::activate(QorPalette::light()));
  EXPECT_EQ(&QorColors::active(), &QorPalette::light());
  EXPECT_TRUE(QorColors::activate(QorPalette::dark()));
}

TEST_F(QorColorsTest, ContrastRatio) {
  const QColor white = argb(0xFFFFFFFF), black = argb(0xFF000000);
  // (1 + 0.05) / (0 + 0.05) = 21, the highest ratio there is; swapping the two colours changes
  // nothing.
  EXPECT_DOUBLE_EQ(QorColors::contrastRatio(white, black), 21.0);
  EXPECT_DOUBLE_EQ(QorColors::contrastRatio(black, white), 21.0);
  for (QRgb c : {0xFFF5D20Au, 0xFF0D1117u, 0x00FFFFFFu})
    EXPECT_DOUBLE_EQ(QorColors::contrastRatio(argb(c), argb(c)), 1.0);
  const QColor a = argb(0xFF9A6700), b = argb(0xFFF6F8FA);
  EXPECT_NEAR(QorColors::contrastRatio(a, b), 4.57, 0.005);
  EXPECT_DOUBLE_EQ(QorColors::contrastRatio(a, b), QorColors::contrastRatio(b, a));
  // Opacity does not count.
  EXPECT_DOUBLE_EQ(QorColors::contrastRatio(argb(0x10FFFFFF), black), 21.0);
}

TEST_F(QorColorsTest, DarkenTo) {
  const QColor lightBg = argb(0xFFF6F8FA);
  // A colour below a contrast of 4.5 is scaled towards black with its hue kept: #F5D20A becomes
  // #847105, each channel times about 0.54 (245 to 132, 210 to 113, 10 to 5). On the dark #202020
  // darkening cannot help: #808080 starts at about 4.1 and even black reaches only about 1.3, so
  // the search ends at black.
  const struct {
    QRgb in;
    QRgb reference;
    QRgb out;
  } cases[] = {
      {0xFF9A6700, 0xFFF6F8FA, 0xFF9A6700},                                        // already 4.57
      {0x809A6700, 0xFFF6F8FA, 0x809A6700},                                        // unchanged with its opacity
      {0xFFF5D20A, 0xFFF6F8FA, 0xFF847105}, {0x80F5D20A, 0xFFF6F8FA, 0x80847105},  // opacity 0.5 is kept
      {0xFFFFFFFF, 0xFFF6F8FA, 0xFF707070}, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF},
      {0xFF808080, 0xFF202020, 0xFF000000},  // never enough: black
      {0x40808080, 0xFF202020, 0x40000000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(QorColors::darkenTo(argb(c.in), argb(c.reference)), argb(c.out))
        << std::hex << c.in << " against " << c.reference;
  // Rounding to whole channel values must not drop the result below the limit.
  EXPECT_GE(QorColors::contrastRatio(QorColors::darkenTo(argb(0xFF4ADE80), lightBg), lightBg), 4.5);
}

TEST_F(QorColorsTest, LegibleOnLightIsMemoisedAndOnDarkUnchanged) {
  // The dark palette is active here, and colours come back as given, opacity included.
  for (QRgb c : {0xFFFFFFFFu, 0xFFF5D20Au, 0x80FFFFFFu}) EXPECT_EQ(QorColors::legible(argb(c)), argb(c));

  QorColors::activate(QorPalette::light());
  // #F5D20A gives the same #847105 as darkenTo against #F6F8FA, the light palette's background.
  const struct {
    QRgb in;
    QRgb out;
  } cases[] = {{0xFFF5D20A, 0xFF847105}, {0xFF4ADE80, 0xFF18823E}, {0xFFFFFFFF, 0xFF707070}, {0xFF9A6700, 0xFF9A6700}};
  for (const auto& c : cases) {
    EXPECT_EQ(QorColors::legible(argb(c.in)), argb(c.out)) << std::hex << c.in;
    // Taken after the first call, so the second call must be answered without another darkening.
    const int darkenings = QorColors::legibleDarkeningsForTesting();
    EXPECT_EQ(QorColors::legible(argb(c.in)), argb(c.out)) << std::hex << c.in;
    EXPECT_EQ(QorColors::legibleDarkeningsForTesting(), darkenings) << "memo hit for " << std::hex << c.in;
  }
}

TEST_F(QorColorsTest, PhotoVeil) {
  // Under the dark palette the veil passes through unchanged; under the light one its colour and
  // opacity are replaced by the page background at the given or default opacity.
  EXPECT_EQ(QorColors::photoVeil(argb(0xB3000000)), argb(0xB3000000));
  QorColors::activate(QorPalette::light());
  EXPECT_EQ(QorColors::photoVeil(argb(0xB3000000)), argb(0xC7F6F8FA));  // 0.78 x 255 = 198.9
  // 0.5 x 255 = 127.5, rounded up to 128 = 0x80.
  EXPECT_EQ(QorColors::photoVeil(argb(0xFF123456), 0.5), argb(0x80F6F8FA));
}

TEST_F(QorColorsTest, LaidOverGivesTheOpaqueColourOnScreen) {
  // In the last row the weight is 140/255 = 0.549, so red is 22 x 0.549 + 13 x 0.451 = 17.9,
  // rounded to 18 = 0x12.
  const struct {
    QRgb over, under, out;
  } cases[] = {
      {0x80FFFFFF, 0xFF000000, 0xFF808080},  // 128/255 of white on black
      {0xFF123456, 0xFFABCDEF, 0xFF123456},  // opaque: itself
      {0x00FF0000, 0xFF0D1117, 0xFF0D1117},  // clear: the ground
      {0x8C161B22, 0xFF0D1117, 0xFF12161D},  // the dark card colour on the dark background
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QorColors::laidOver(argb(c.over), argb(c.under)), argb(c.out)) << std::hex << c.over;
  }
}

// Pages put their text on the content surface: it is opaque, so nothing that moves behind it
// shows through, and the palettes' primary and secondary text keep the legible contrast on it.
TEST_F(QorColorsTest, ContentSurfaceIsOpaqueAndItsTextLegible) {
  for (const QorPalette* p : {&QorPalette::dark(), &QorPalette::light()}) {
    // contentSurface reads the active palette while the text colours below come from p, so the two
    // must be the same palette.
    QorColors::activate(*p);
    const QColor surface = QorColors::contentSurface();
    // The dark value is the translucent card colour laid over the dark background, as worked out
    // in the test above; the light card colour is opaque already.
    EXPECT_EQ(surface, argb(p->isDark() ? 0xFF12161D : 0xFFFFFFFF));
    EXPECT_GE(QorColors::contrastRatio(p->textPrimary(), surface), QorColors::kLegibleContrast);
    EXPECT_GE(QorColors::contrastRatio(p->textSecondary(), surface), QorColors::kLegibleContrast);
  }
}

TEST_F(QorColorsTest, PrimaryFollowsAccentAndBrightness) {
  // The primary colour depends on both the accent and the palette, so each accent has a value for
  // either brightness.
  const struct {
    const char* key;
    QRgb dark;
    QRgb light;
  } cases[] = {
      {"qorvane", 0xFF4ADE80, 0xFF1A7F37}, {"arctic", 0xFF60A5FA, 0xFF0969DA}, {"dusk", 0xFFA78BFA, 0xFF8250DF}};
  EXPECT_EQ(qorAccentNotifier().value().key, QStringLiteral("arctic"));
  for (const auto& c : cases) {
    // From the second row on, the accent changes while the light palette is active, and primary()
    // must still follow it.
    qorAccentNotifier().setValue(accentNamed(c.key));
    QorColors::activate(QorPalette::dark());
    EXPECT_EQ(QorColors::primary(), argb(c.dark)) << c.key;
    QorColors::activate(QorPalette::light());
    EXPECT_EQ(QorColors::primary(), argb(c.light)) << c.key;
  }
  QStringList keys;
  // Joins key and label so that one comparison covers the names, the count and the order.
  for (const auto& a : qorAccentThemes()) keys << a.key + u'/' + a.label;
  EXPECT_EQ(keys, (QStringList{"qorvane/Qorvane", "arctic/Arctic", "dusk/Dusk"}));
}

TEST_F(QorColorsTest, CardDecoration) {
  CardDecoration plain = qorCardDecoration();
  EXPECT_EQ(plain.background, argb(0x8C161B22));
  EXPECT_EQ(plain.borderColor, argb(0x9930363D));
  EXPECT_EQ(plain.borderWidth, 1);
  EXPECT_EQ(plain.radius, 12);
  EXPECT_EQ(plain.shadowColor, argb(0x40000000));
  EXPECT_EQ(plain.shadowOffset, QPointF(0, 8));
  EXPECT_EQ(plain.shadowBlurRadius, 24);

  // The flag selects the accent border and the colour replaces the card background; neither
  // touches the other.
  const CardDecoration both = qorCardDecoration(true, argb(0xFF112233));
  EXPECT_EQ(both.background, argb(0xFF112233));
  EXPECT_EQ(both.borderColor, argb(0x4D4ADE80));

  QorColors::activate(QorPalette::light());
  // A decoration holds the colours of the palette active when it was made, so a new one is needed
  // after the switch.
  const CardDecoration light = qorCardDecoration(true);
  EXPECT_EQ(light.background, argb(0xFFFFFFFF));
  EXPECT_EQ(light.borderColor, argb(0x660969DA));
  EXPECT_EQ(light.shadowColor, argb(0x14000000));
}

TEST_F(QorColorsTest, PaintCardDrawsShadowBelowTheCard) {
  QorColors::activate(QorPalette::light());
  QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
  // On a white ground any channel below 255 must come from the border or the shadow.
  image.fill(Qt::white);
  QPainter p(&image);
  // The card covers x 50 to 150 and y 50 to 130. Moved down 8 px, its shadow spans y 58 to 138, so
  // the sample at y 140 is 2 px from the shadow's edge and the one at y 40 is 18 px away, though
  // both are 10 px from the card.
  paintCard(p, QRectF(50, 50, 100, 80), qorCardDecoration());
  // Painting must be finished before the pixels are read.
  p.end();
  EXPECT_EQ(image.pixelColor(100, 90), QColor(Qt::white));  // the card's own white
  EXPECT_EQ(image.pixelColor(50, 90), argb(0xFFD0D7DE));    // its 1 px border
  // The shadow falls 8 px down: darker just under the card than just above it.
  EXPECT_LT(image.pixelColor(100, 140).red(), 255);
  EXPECT_LT(image.pixelColor(100, 140).red(), image.pixelColor(100, 40).red());
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));  // far outside: untouched
}

}  // namespace
}  // namespace qor
