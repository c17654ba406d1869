/*
 * Checks how an identity turns its stored colour texts into usable colours, from hex parsing and
 * WCAG contrast up to slots, sponsors and whole presets. Unset or unreadable slots fall back to
 * theme colours or to the primary, so those tests depend on the palette that is active. The
 * with... methods and applyTo return changed copies, which are compared with the identity they
 * came from. Shuffling takes its random numbers from a function argument, which lets the tests
 * choose every pick.
 */
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/team_presets.h"
#include "app/core/theme/qor_colors.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;

TeamIdentity colours(const char* json) {
  return TeamIdentity::fromJson(obj(json), QStringLiteral("Harbour Wheelers"));
}

TEST(TeamColours, HexTextsAndBack) {
  EXPECT_EQ(hexToColor(QStringLiteral("#1d3557")), QColor(0x1D, 0x35, 0x57));
  // The hash is optional when parsing, although validate() reports a stored colour that lacks it.
  EXPECT_EQ(hexToColor(QStringLiteral("1D3557")), hexToColor(QStringLiteral("#1D3557")));
  // Too short, too long, a doubled hash, a letter outside the hex digits, a leading space and no
  // text at all: each gives an empty optional, not a default colour.
  for (const char* bad : {"#12345", "#1234567", "##123456", "#12345G", " #123456", ""})
    EXPECT_FALSE(hexToColor(QString::fromLatin1(bad))) << bad;
  EXPECT_FALSE(hexToColor(std::nullopt));
  EXPECT_EQ(colorToHex(*hexToColor(QStringLiteral("#abcdef"))), "#ABCDEF");
  EXPECT_EQ(colorToHex(QColor(0x12, 0x34, 0x56, 40)), "#123456");  // alpha dropped
  EXPECT_EQ(colorToHex(QColor(0, 0, 5)), "#000005");
}

TEST(TeamColours, WcagValues) {
  EXPECT_DOUBLE_EQ(TeamIdentity::relativeLuminance(Qt::white), 1.0);
  EXPECT_DOUBLE_EQ(TeamIdentity::relativeLuminance(Qt::black), 0.0);
  // The ratio is (lighter + 0.05) / (darker + 0.05), here 1.05 / 0.05 = 21. Swapping the arguments
  // must not change it.
  EXPECT_DOUBLE_EQ(TeamIdentity::contrastRatio(Qt::white, Qt::black), 21.0);
  EXPECT_DOUBLE_EQ(TeamIdentity::contrastRatio(Qt::black, Qt::white), 21.0);
  EXPECT_DOUBLE_EQ(TeamIdentity::contrastRatio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1.0);
  // Published WCAG figures: #777777 on white is 4.48:1, pure red on white 4.0:1.
  EXPECT_NEAR(TeamIdentity::contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
  EXPECT_NEAR(TeamIdentity::contrastRatio(QColor(255, 0, 0), Qt::white), 4.0, 0.01);
  // Full red with no green or blue leaves just the red weight of the luminance sum; 1.05 / 0.2626
  // gives the 4.0 above.
  EXPECT_NEAR(TeamIdentity::relativeLuminance(QColor(255, 0, 0)), 0.2126, 1e-9);
  EXPECT_EQ(TeamIdentity::onColor(Qt::white), QColor(Qt::black));
  EXPECT_EQ(TeamIdentity::onColor(QColor(0xFF, 0xF5, 0x9D)), QColor(Qt::black));  // light yellow
  EXPECT_EQ(TeamIdentity::onColor(Qt::black), QColor(Qt::white));
  EXPECT_EQ(TeamIdentity::onColor(*hexToColor(QStringLiteral("#0D1117"))), QColor(Qt::white));
}

TEST(TeamPalette, SlotsFallBack) {
  // The active palette is global state and the fallbacks read it, so it is set before any colour
  // is asked for.
  QorColors::activate(QorPalette::dark());
  const TeamIdentity plain = colours(R"({"colors":{"primary":"nonsense"}})");
  EXPECT_EQ(plain.primaryColor(), QorColors::background());
  EXPECT_EQ(plain.secondaryColor(), QorColors::primary());
  EXPECT_EQ(plain.colorOf(PaletteSlot::tertiary), QorColors::background());
  // The expected value is worked out from the theme, so a change of theme colours does not break
  // the test; the limit of 1.5 is what it pins.
  EXPECT_EQ(plain.coloursTooClose(), TeamIdentity::contrastRatio(QorColors::background(), QorColors::primary()) < 1.5);

  const TeamIdentity odd = colours(R"({"colors":{"primary":"#102030","tertiary":"teal"}})");
  // Being set and being readable are separate: "teal" counts as set, yet its colour falls back to
  // the primary. It also counts in the sponsor palette, which has four entries here and three when
  // no extra slot is set.
  EXPECT_TRUE(odd.isSlotSet(PaletteSlot::tertiary));
  EXPECT_FALSE(odd.isSlotSet(PaletteSlot::quaternary));
  EXPECT_EQ(odd.colorOf(PaletteSlot::tertiary), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(odd.colorOf(PaletteSlot::quaternary), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(odd.sponsorPalette().size(), 4);
  EXPECT_EQ(colours(R"({"colors":{"primary":"#102030"}})").sponsorPalette().size(), 3);
}

TEST(TeamPalette, DarkestSlotAndCloseColours) {
  const TeamIdentity twins = colours(R"({"colors":{"primary":"#404040","secondary":"#404040","accent":"#FFFFFF"}})");
  // Primary and secondary are equally dark; the tie goes to the primary.
  EXPECT_EQ(twins.darkestSlot(), PaletteSlot::primary);
  EXPECT_TRUE(twins.coloursTooClose());
  const TeamIdentity deep =
      colours(R"({"colors":{"primary":"#808080","secondary":"#FFFFFF","accent":"#EEEEEE","quaternary":"#010101"}})");
  EXPECT_EQ(deep.darkestSlot(), PaletteSlot::quaternary);
  // Grey on white is about 3.9:1, well over 1.5. The secondary and the accent are nearly alike
  // here, but that pair does not count.
  EXPECT_FALSE(deep.coloursTooClose());
}

TEST(TeamPalette, KitColoursBecomeThePalette) {
  const TeamIdentity id =
      colours(R"({"colors":{"primary":"#111111","secondary":"#222222","accent":"#333333","tertiary":"#444444",
          "quaternary":"#555555"}})");
  // Of three entries just the first can be read: secondary and accent end up empty instead of
  // keeping their old values, while the tertiary, beyond the three, is kept.
  const TeamIdentity one = id.withKitColours({"#abcdef", "red", "#12"});
  EXPECT_EQ(one.primaryHex(), "#ABCDEF");
  EXPECT_FALSE(one.secondaryHex());
  EXPECT_FALSE(one.accentHex());
  EXPECT_EQ(one.tertiaryHex(), "#444444");
  EXPECT_TRUE(id.withKitColours({}) == id);
  // With no readable entry the palette stays as it was, so a bad kit cannot wipe the team's
  // colours.
  EXPECT_TRUE(id.withKitColours({"nope"}) == id);
  EXPECT_TRUE(id.withKitColours({"#a1b2c3\n"}) == id);
  // The fourth colour goes to the tertiary slot and a fifth is dropped.
  const TeamIdentity five = id.withKitColours({"#000001", "#000002", "#000003", "#000004", "#000005"});
  EXPECT_EQ(five.tertiaryHex(), "#000004");
  EXPECT_EQ(five.quaternaryHex(), "#555555");
}

TEST(TeamPalette, CardSponsorsPruneTheKit) {
  const TeamIdentity id = colours(R"({"sponsors":["Acme","Volt"],"kit":{"sponsors":[
      {"name":"Acme","zones":["chest"],"kind":"wordmark"},{"name":"Volt","zones":["back"],"kind":"wordmark"}]}})");
  ASSERT_EQ(id.kit().sponsors.size(), 2);
  // Names are matched to the kit's placements without their outer spaces, but stored just as
  // given.
  const TeamIdentity kept = id.withCardSponsors({" Acme ", "Volt  "});
  EXPECT_EQ(kept.sponsors(), (QStringList{" Acme ", "Volt  "}));
  EXPECT_EQ(kept.kit(), id.kit());
  // Acme's placement must go with its name, since validate() reports a kit sponsor that the team
  // does not list.
  const TeamIdentity pruned = id.withCardSponsors({"Volt"});
  ASSERT_EQ(pruned.kit().sponsors.size(), 1);
  EXPECT_EQ(pruned.kit().sponsors[0].name(), "Volt");
}

TEST(TeamPresets, ApplyAndShuffle) {
  ASSERT_EQ(teamPresets().size(), 8);
  const TeamIdentity base = colours(R"({"colors":{"primary":"#111111","tertiary":"#444444"},"motto":"Keep"})");
  const TeamIdentity ocean = teamPresets()[3].applyTo(base);
  EXPECT_EQ(ocean.templateId(), "ocean");
  EXPECT_EQ(ocean.primaryHex(), "#0E7C86");
  EXPECT_EQ(ocean.pattern(), CardPattern::stripes);
  EXPECT_EQ(ocean.tertiaryHex(), "#444444");
  EXPECT_EQ(ocean.motto(), "Keep");

  QList<int> bounds;
  // Stands in for the random source: it notes each bound it is asked for and picks the first
  // choice.
  auto zero = [&bounds](int bound) {
    bounds.append(bound);
    return 0;
  };
  // Eight presets without the current one leave seven to pick from, hence the first bound of 7.
  const TeamIdentity first = shuffleTeamLook(ocean, zero);
  EXPECT_EQ(first.templateId(), "midnight-ember");
  EXPECT_EQ(first.pattern(), CardPattern::none);
  EXPECT_EQ(bounds, (QList<int>{7, 10}));  // the preset first, then the pattern
  // With midnight-ember now the current look and left out, pick 0 moves on to the next preset.
  EXPECT_EQ(shuffleTeamLook(first, zero).templateId(), "alpine");
  // Picks 0 to 6 reach each of the seven candidates, and 7 wraps round to 0.
  for (int i = 0; i < 8; ++i)
    EXPECT_NE(shuffleTeamLook(ocean, [i](int bound) { return i % bound; }).templateId(), "ocean");
  EXPECT_EQ(shuffleTeamLook(base, [](int bound) { return bound - 1; }).pattern(), CardPattern::halves);
}

}  // namespace
}  // namespace qor
