/*
 * Pins down the colour arithmetic of generated kits and the palettes built on it. The first group
 * covers contrast, exact and nearest swatch lookup, mixing towards white or black, and the
 * metallic brush. The second feeds team colours into suggestKitPalettes, whose six suggestions
 * come in a fixed order that these tests address by index. Many expected hex values follow from
 * the mixing rules in the first group, so a change to rounding or to a swatch shows up in both.
 */
#include "app/core/kit/v3/kit_v3_colors.h"

#include <QLinearGradient>

#include <gtest/gtest.h>

namespace qor {
namespace {

// Forces full opacity, so rgb(1) is an almost black blue. Tests about alpha call QColor::fromRgba
// directly instead.
QColor rgb(QRgb v) {
  return QColor::fromRgba(0xFF000000u | v);
}

QStringList hexes(const QList<QColor>& colors) {
  QStringList out;
  for (const QColor& c : colors) out << kitV3ColorToHex(c);
  return out;
}

TEST(KitV3Colors, ContrastIsSymmetricAndAtLeastOne) {
  EXPECT_DOUBLE_EQ(kitContrast(rgb(0xFFFFFF), rgb(0x000000)), 21.0);
  EXPECT_DOUBLE_EQ(kitContrast(rgb(0x000000), rgb(0xFFFFFF)), 21.0);
  EXPECT_DOUBLE_EQ(kitContrast(rgb(0x1F4FB8), rgb(0x1F4FB8)), 1.0);
  // Yellow has a relative luminance of about 0.928, so the ratio is 1.05 / 0.978, roughly 1.074.
  // Black and white give 1.05 / 0.05 = 21.
  EXPECT_NEAR(kitContrast(rgb(0xFFFFFF), rgb(0xFFFF00)), 1.074, 0.001);
}

TEST(KitV3Colors, MetallicAndSwatchNamesMatchExactValuesOnly) {
  struct Row {
    QRgb argb;
    bool metallic;
    const char* name;  // null for none
  };
  // One step in blue, 27 to 28, or in alpha, FF to FE, is enough to lose both the name and the
  // metallic look.
  const Row rows[] = {
      {0xFFC9A227, true, "Gold"},   {0xFFC9A228, false, nullptr},      {0xFF50565F, true, "Gunmetal"},
      {0xFFFFFFFF, false, "White"}, {0xFF1F4FB8, false, "Royal blue"}, {0xFF4A2C1D, false, "Chocolate"},
      {0xFEC9A227, false, nullptr}, {0x00FFFFFF, false, nullptr},
  };
  for (const Row& r : rows) {
    const QColor c = QColor::fromRgba(r.argb);
    EXPECT_EQ(isMetallicKitColor(c), r.metallic) << std::hex << r.argb;
    const auto name = swatchNameOf(c);
    // Asserted before the name is read, so a null expected name never reaches QLatin1String.
    ASSERT_EQ(name.has_value(), r.name != nullptr) << std::hex << r.argb;
    if (name) {
      EXPECT_EQ(*name, QLatin1String(r.name));
    }
  }
}

TEST(KitV3Colors, NearestSwatchOfAGroupByRgbDistance) {
  EXPECT_EQ(nearestKitSwatchIn(QStringLiteral("Fluo"), rgb(0x1F4FB8)), rgb(0x00E5FF));
  EXPECT_EQ(nearestKitSwatchIn(QStringLiteral("Fluo"), rgb(0xFFFF00)), rgb(0xE6FF00));
  EXPECT_EQ(nearestKitSwatchIn(QStringLiteral("Metallic look"), rgb(0x00E5FF)), rgb(0xB8BEC6));
  EXPECT_EQ(nearestKitSwatchIn(QStringLiteral("Metallic look"), rgb(0x000000)), rgb(0x50565F));
  // Alpha plays no part.
  EXPECT_EQ(nearestKitSwatchIn(QStringLiteral("Metallic look"), QColor::fromRgba(0x00C9A227)), rgb(0xC9A227));
}

TEST(KitV3Colors, LightenAndDarkenMoveEveryChannelTowardsWhiteOrBlack) {
  EXPECT_EQ(kitDarken(rgb(0xFFD100), 0.7), rgb(0x4D3F00));
  EXPECT_EQ(kitLighten(rgb(0x0B1F3A), 0.85), rgb(0xDADDE1));
  EXPECT_EQ(kitDarken(rgb(0x123456), 0), rgb(0x123456));
  EXPECT_EQ(kitDarken(rgb(0x123456), 1), rgb(0x000000));
  EXPECT_EQ(kitLighten(rgb(0x123456), 1), rgb(0xFFFFFF));
  // Alpha moves along with the colour channels: halfway from 0 to 255 is 127.5, rounded to 128.
  EXPECT_EQ(kitLighten(QColor::fromRgba(0x00000000), 0.5).alpha(), 128);
}

TEST(KitV3Colors, KitFillIsASheenForMetallicColoursOnly) {
  EXPECT_EQ(kitFill(rgb(0x123456)).style(), Qt::SolidPattern);
  EXPECT_EQ(kitFill(rgb(0x123456)).color(), rgb(0x123456));
  EXPECT_EQ(kitFill(rgb(0xC9A228)).style(), Qt::SolidPattern);
  const QBrush gold = kitFill(rgb(0xC9A227));
  // Has to hold before the cast below, which is valid for a linear gradient alone.
  ASSERT_EQ(gold.style(), Qt::LinearGradientPattern);
  const auto* g = static_cast<const QLinearGradient*>(gold.gradient());
  EXPECT_EQ(g->start(), QPointF(0, 0));
  EXPECT_EQ(g->finalStop(), QPointF(70, 46));
  EXPECT_EQ(g->spread(), QGradient::ReflectSpread);
  const QGradientStops stops = g->stops();
  ASSERT_EQ(stops.size(), 5);
  // The dark stop is the gold darkened by 0.35 (201 * 0.65 gives 83 hex), the light one is
  // lightened by 0.45 (201 + 54 * 0.45 gives E1).
  const QColor dark = rgb(0x836919), light = rgb(0xE1CC88), c = rgb(0xC9A227);
  const QGradientStops want{{0.0, dark}, {0.3, c}, {0.5, light}, {0.7, c}, {1.0, dark}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(stops[i].first, want[i].first);
    EXPECT_EQ(stops[i].second.rgba(), want[i].second.rgba()) << i;
  }
}

TEST(KitV3Palettes, NoTeamColoursStandForRoyalBlueAndWhite) {
  const auto s = suggestKitPalettes({});
  ASSERT_EQ(s.size(), 6);
  struct Row {
    const char* name;
    QStringList colors;
    const char* accent;
  };
  // The dark base is the blue darkened by 0.72, 184 * 0.28 = 51.5 giving 34 hex; the light base is
  // lightened by 0.9.
  const Row rows[] = {
      {"Team colours", {"#1F4FB8", "#FFFFFF", "#00E5FF"}, "#FFFFFF"},
      {"Reversed", {"#FFFFFF", "#1F4FB8", "#00E5FF"}, "#1F4FB8"},
      {"Dark base", {"#091634", "#1F4FB8", "#00E5FF", "#FFFFFF"}, "#00E5FF"},
      {"Light base", {"#E9EDF8", "#1F4FB8", "#FFFFFF"}, "#1F4FB8"},
      {"Fluo pop", {"#1F4FB8", "#00E5FF", "#FFFFFF"}, "#00E5FF"},
      {"Metallic trim", {"#1F4FB8", "#FFFFFF"}, "#B8BEC6"},
  };
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s[i].name, QLatin1String(rows[i].name));
    EXPECT_EQ(hexes(s[i].colors), rows[i].colors) << rows[i].name;
    EXPECT_EQ(kitV3ColorToHex(s[i].accent), QLatin1String(rows[i].accent)) << rows[i].name;
  }
}

TEST(KitV3Palettes, OneTeamColourMakesItsOwnSecond) {
  // Light: darkened; dark: lightened.
  EXPECT_EQ(suggestKitPalettes({rgb(0xFFD100)})[0].colors[1], rgb(0x4D3F00));
  EXPECT_EQ(suggestKitPalettes({rgb(0x0B1F3A)})[0].colors[1], rgb(0xDADDE1));
}

TEST(KitV3Palettes, AnAccentWithoutContrastBecomesInkOrWhite) {
  struct Row {
    QList<QColor> team;
    QRgb accent;
  };
  // The accent is the second team colour if it stands out from the first. Yellow on white reaches
  // just 1.07 and turns to ink, whereas on black it reaches about 19.6 and stays.
  const Row rows[] = {
      {{rgb(0xFFFFFF), rgb(0xFFFF00), rgb(0xFF0000)}, 0xFF151515},
      {{rgb(0x000000), rgb(0x111111), rgb(0xFF0000)}, 0xFFFFFFFF},
      {{rgb(0x000000), rgb(0xFFFF00), rgb(0xFF0000)}, 0xFFFFFF00},
  };
  for (const Row& r : rows) EXPECT_EQ(suggestKitPalettes(r.team)[0].accent.rgba(), r.accent);
}

TEST(KitV3Palettes, ShapesHoldForAnyTeamAndApplyKeepsTheRest) {
  const QList<QList<QColor>> teams{{},
                                   {rgb(0xC9A227)},
                                   {rgb(0x000000), rgb(0xFFFFFF)},
                                   {rgb(0xC8102E), rgb(0xFFFFFF), rgb(0x151515), rgb(0xFFD100), rgb(0x0E7C86)}};
  for (const auto& team : teams) {
    const auto s = suggestKitPalettes(team);
    ASSERT_EQ(s.size(), 6);
    EXPECT_EQ(s[2].colors.size(), 4);
    EXPECT_EQ(s[5].colors.size(), 2);
    EXPECT_TRUE(isMetallicKitColor(s[5].accent));
    for (const auto& p : s) EXPECT_GE(p.colors.size(), 2);
  }
  const KitV3 kit(KitV3Pattern::camo, {rgb(1), rgb(2)}, rgb(3), {.angle = 40, .scale = 1.5, .seed = 99});
  const KitV3PaletteSuggestion dark = suggestKitPalettes({rgb(0xC8102E), rgb(0xFFFFFF)})[2];
  const KitV3 applied = dark.applyTo(kit);
  EXPECT_EQ(applied.colors(), dark.colors);
  EXPECT_EQ(applied.accent(), dark.accent);
  // Putting the old colours and accent back must restore an equal kit, which proves that pattern,
  // angle, scale and seed came through untouched.
  EXPECT_EQ(applied.copyWith({.colors = kit.colors(), .accent = kit.accent()}), kit);
}

}  // namespace
}  // namespace qor
