// The bus colours: the fixed cabin set and what one team's identity makes of
// its accent, secondary and primary slots.
#include "app/features/briefing_room/scene/bus_palette.h"

#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_colors.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

namespace qor {
namespace {

QString hex(const QColor& c) {
  return QString::asprintf("%08X", c.rgba());
}

TeamIdentity teamWith(std::optional<QString> primary, std::optional<QString> secondary,
                      std::optional<QString> accent) {
  QJsonObject colors;
  if (primary) colors.insert(QStringLiteral("primary"), *primary);
  if (secondary) colors.insert(QStringLiteral("secondary"), *secondary);
  if (accent) colors.insert(QStringLiteral("accent"), *accent);
  return TeamIdentity::fromJson(QJsonObject{{"colors", colors}}, QStringLiteral("Bus Team"));
}

TEST(BusPaletteTest, NamedColoursHaveTheirValues) {
  const struct {
    const char* name;
    QColor colour;
    const char* argb;
  } cases[] = {
      {"panel", BusPalette::panel(), "FF0D1117"},
      {"panelLight", BusPalette::panelLight(), "FF161B22"},
      {"panelEdge", BusPalette::panelEdge(), "FF1C2333"},
      {"leatherHi", BusPalette::leatherHi(), "FF1C2333"},
      {"seam", BusPalette::seam(), "FF21262D"},
      {"glass", BusPalette::glass(), "FF30363D"},
      {"metal", BusPalette::metal(), "FF6E7681"},
      {"textFaint", BusPalette::textFaint(), "FF6E7681"},
      {"metalLight", BusPalette::metalLight(), "FF8B949E"},
      {"textDim", BusPalette::textDim(), "FF8B949E"},
      {"text", BusPalette::text(), "FFE6EDF3"},
      {"live", BusPalette::live(), "FFF85149"},
      {"floor", BusPalette::floor(), "FF0E1216"},
      {"ceiling", BusPalette::ceiling(), "FF0A0D11"},
      {"void", BusPalette::voidColor(), "FF07090D"},
      {"leather", BusPalette::leather(), "FF0B0E14"},
      {"screen", BusPalette::screen(), "FF06080A"},
      {"skyTop", BusPalette::skyTop(), "FF3C475D"},
      {"skyLow", BusPalette::skyLow(), "FFA98260"},
      {"bokeh", BusPalette::bokeh(), "FFF4C87B"},
      {"tent", BusPalette::tent(), "FFC2C5CB"},
      {"boardWhite", BusPalette::boardWhite(), "FFF5F6F8"},
      {"boardShade", BusPalette::boardShade(), "FFE5E8EB"},
      {"magnetFace", BusPalette::magnetFace(), "FFFEFEFE"},
      {"inkBlack", BusPalette::inkBlack(), "FF1D222A"},
      {"inkBlue", BusPalette::inkBlue(), "FF223C77"},
      {"inkBlueFill", BusPalette::inkBlueFill(), "14223C77"},
      {"inkRed", BusPalette::inkRed(), "FFB82E39"},
      {"inkGreen", BusPalette::inkGreen(), "FF297A52"},
      {"inkMuted", BusPalette::inkMuted(), "FF6A707C"},
  };
  for (const auto& c : cases) EXPECT_EQ(hex(c.colour), QString::fromLatin1(c.argb)) << c.name;
}

TEST(BusPaletteTest, HslWrapsTheHueAndClampsTheRest) {
  EXPECT_EQ(BusPalette::hsl(360, 0.6, 0.4), BusPalette::hsl(0, 0.6, 0.4));
  EXPECT_EQ(BusPalette::hsl(-30, 0.6, 0.4), BusPalette::hsl(330, 0.6, 0.4));
  EXPECT_EQ(hex(BusPalette::hsl(200, 0.5, 1.2)), QStringLiteral("FFFFFFFF"));
  EXPECT_EQ(hex(BusPalette::hsl(200, -1, 0.5)), QStringLiteral("FF808080"));
  EXPECT_EQ(hex(BusPalette::hsl(120, 1, 0.5, 0.5)), QStringLiteral("8000FF00"));
}

TEST(BusPaletteTest, CalmKeepsTeamColoursMidTone) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"#FF0000", "FFDF2020"},  // neon: saturation 0.75, lightness 0.5
      {"#1B2A4A", "FF3D5FA8"},  // dark navy lifted to lightness 0.45
      {"#F4D35E", "FFEACD69"},  // bright yellow: saturation held, lightness kept
      {"#E63946", "FFE33C48"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hex(BusPalette::calm(QColor(QString::fromLatin1(c.in)))), QString::fromLatin1(c.out)) << c.in;
  const BusPalette::Hsl pale = BusPalette::toHsl(BusPalette::calm(QColor(QStringLiteral("#FAFAFF"))));
  EXPECT_NEAR(pale.lightness, 0.7, 0.003);
}

// One row a rule of the team colours: where `team` comes from, the
// secondary's fallback, which slot gives the board ink, and the text on the
// primary.
TEST(BusPaletteTest, TeamColoursFollowTheIdentity) {
  const QString appAccent = hex(QorColors::primary());
  const QString calmAppAccent = hex(BusPalette::calm(QorColors::primary()));
  const QString inkBlue = hex(BusPalette::inkBlue());
  const struct {
    const char* why;
    std::optional<QString> primary, secondary, accent;
    QString team, secondary_, ink, onPrimary;
  } cases[] = {
      {"no accent or secondary: the app accent", QStringLiteral("#0D1117"), std::nullopt, std::nullopt,
       calmAppAccent, appAccent, "", "FFFFFFFF"},
      {"a bright accent wins", QStringLiteral("#1B2A4A"), QStringLiteral("#F4D35E"), QStringLiteral("#FF0000"),
       "FFDF2020", "FFF4D35E", "FFFF0000", "FFFFFFFF"},
      {"a near-black accent gives way to the secondary", QStringLiteral("#1B2A4A"), QStringLiteral("#E63946"),
       QStringLiteral("#1A1A1A"), "FFE33C48", "FFE63946", "FFE63946", "FFFFFFFF"},
      {"a grey accent gives way to the secondary", QStringLiteral("#1B2A4A"), QStringLiteral("#E63946"),
       QStringLiteral("#808080"), "FFE33C48", "FFE63946", "FFE63946", "FFFFFFFF"},
      {"an unreadable secondary is the app accent", QStringLiteral("#1B2A4A"), QStringLiteral("#12345"),
       QStringLiteral("#FF0000"), "FFDF2020", appAccent, "", "FFFFFFFF"},
      {"a pale secondary is no ink: the accent", QStringLiteral("#FFFFFF"), QStringLiteral("#FFF3B0"),
       QStringLiteral("#E63946"), "FFE33C48", "FFFFF3B0", "FFE63946", "FF000000"},
      {"pale secondary and accent: the primary inks", QStringLiteral("#1B2A4A"), QStringLiteral("#FFF3B0"),
       QStringLiteral("#FFE0E0"), "FFEC7979", "FFFFF3B0", "FF1B2A4A", "FFFFFFFF"},
      {"all three pale: ink blue", QStringLiteral("#FFFFFF"), QStringLiteral("#FFF3B0"),
       QStringLiteral("#FFE0E0"), "FFEC7979", "FFFFF3B0", inkBlue, "FF000000"},
      {"a primary just above lightness 0.55 takes black", QStringLiteral("#8D8D8D"), QStringLiteral("#1B2A4A"),
       QStringLiteral("#FF0000"), "FFDF2020", "FF1B2A4A", "FF1B2A4A", "FF000000"},
      {"a primary of lightness 0.55 keeps white", BusPalette::hsl(0, 0, 0.55).name(), QStringLiteral("#1B2A4A"),
       QStringLiteral("#FF0000"), "FFDF2020", "FF1B2A4A", "FF1B2A4A", "FFFFFFFF"},
  };
  for (const auto& c : cases) {
    const BusPalette p = BusPalette::of(teamWith(c.primary, c.secondary, c.accent));
    EXPECT_EQ(hex(p.team()), c.team) << c.why;
    EXPECT_EQ(hex(p.secondary()), c.secondary_) << c.why;
    if (!c.ink.isEmpty()) {
      EXPECT_EQ(hex(p.ink()), c.ink) << c.why;
    }
    EXPECT_EQ(hex(p.onPrimary()), c.onPrimary) << c.why;
    EXPECT_EQ(p.primary(), QColor(*c.primary)) << c.why;
  }
}

TEST(BusPaletteTest, EveryCallMakesANewPaletteOfEqualColours) {
  const TeamIdentity team = teamWith(QStringLiteral("#1B2A4A"), QStringLiteral("#E63946"), QStringLiteral("#F4D35E"));
  const BusPalette a = BusPalette::of(team);
  const BusPalette b = BusPalette::of(team);
  const BusPalette copy = a;
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a.sameAs(b));
  EXPECT_TRUE(a.sameAs(copy));
}

}  // namespace
}  // namespace qor
