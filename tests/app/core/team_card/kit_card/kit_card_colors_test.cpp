#include "app/core/team_card/kit_card/kit_card_colors.h"
#include "app/core/team_identity/kit/team_kit_v3.h"
#include "app/core/team_identity/team_identity.h"

#include "tests/app/core/league/records/record_test_json.h"
#include "tests/support/harness/qt_printers.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

using test::obj;

QColor c(QRgb argb) {
  return QColor::fromRgba(argb);
}

KitV3 kit(QList<QColor> colors, QColor accent) {
  return KitV3(KitV3Pattern::plain, std::move(colors), accent);
}

const QRgb kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kNavy = 0xFF0B1F4D, kGold = 0xFFE6B31A, kRed = 0xFFD62828;

TEST(KitCardColors, InkFollowsTheBase) {
  EXPECT_EQ(KitCardColors::of(kit({c(kWhite), c(kNavy)}, c(kRed))).ink, c(kKitCardDarkInk));
  const KitCardColors dark = KitCardColors::of(kit({c(kBlack), c(kWhite)}, c(kRed)));
  EXPECT_EQ(dark.ink, c(kWhite));
  EXPECT_EQ(dark.inkMuted.rgb(), c(kWhite).rgb());
  EXPECT_NEAR(dark.inkMuted.alphaF(), 0.68, 0.01);
  EXPECT_EQ(dark.base, c(kBlack));
}

TEST(KitCardColors, AccentAndTrims) {
  // An accent equal to the base is skipped and makes the second colour the trim.
  const KitCardColors same = KitCardColors::of(kit({c(kNavy), c(kWhite), c(kRed)}, c(kNavy)));
  EXPECT_EQ(same.accent, c(kWhite));
  EXPECT_EQ(same.trim, c(kWhite));
  EXPECT_EQ(same.trimAlt, c(kWhite));
  // Colours close to the base in luminance: the accent is the ink.
  const KitCardColors close = KitCardColors::of(kit({c(0xFF333333), c(0xFF3A3A3A)}, c(0xFF2E2E2E)));
  EXPECT_EQ(close.accent, close.ink);
  // The second colour equal to the accent: the second trim is the ink.
  const KitCardColors two = KitCardColors::of(kit({c(kNavy), c(kGold)}, c(kGold)));
  EXPECT_EQ(two.accent, c(kGold));
  EXPECT_EQ(two.trim, c(kGold));
  EXPECT_EQ(two.trimAlt, two.ink);
  // A two-colour kit whose accent does not stand out reaches its second colour.
  EXPECT_EQ(KitCardColors::of(kit({c(kNavy), c(kWhite)}, c(0xFF0E2657))).accent, c(kWhite));
}

TEST(KitCardColors, GoldKitsGetGoldMetalByInk) {
  const QColor gold = QColor::fromHslF(45.0 / 360, 0.8, 0.5);
  const KitCardColors onNavy = KitCardColors::of(kit({c(kNavy), c(kWhite)}, gold));
  EXPECT_EQ(onNavy.metal[0], c(0xFFB08A2E));
  const KitCardColors onWhite = KitCardColors::of(kit({c(kWhite), c(kNavy)}, gold));
  EXPECT_EQ(onWhite.metal[0], c(0xFF5A4210));
  EXPECT_EQ(KitCardColors::of(kit({c(kNavy), c(kWhite)}, c(kRed))).metal[1], c(0xFFF2F4F7));
  EXPECT_EQ(KitCardColors::of(kit({c(kWhite), c(kNavy)}, c(kRed))).metal[1], c(0xFF59616C));
  // The fourth colour is never tested.
  EXPECT_EQ(KitCardColors::of(kit({c(kNavy), c(kWhite), c(kRed), gold}, c(kRed))).metal[0], c(0xFF9AA3AE));
}

TEST(KitCardColors, GoldBoundaries) {
  struct Case {
    QColor color;
    bool gold;
  };
  // RGB colours whose hue, saturation or lightness sit exactly on a bound.
  const std::vector<Case> cases{
      {c(0xFFCC6600), true},   // hue 30
      {c(0xFFCCCC00), true},   // hue 60
      {c(0xFFCC6500), false},  // just below 30
      {QColor(135, 110, 65), false},  // saturation 0.35 (hue 39, lightness 0.39)
      {QColor(136, 110, 64), true},   // just above
      {QColor(138, 100, 15), false},  // lightness 0.3 (hue 41, saturation 0.8)
      {QColor(139, 100, 15), true},   // just above
      {c(0xFFE6B31A), true},
  };
  for (const Case& k : cases) EXPECT_EQ(kitCardGoldLike(k.color), k.gold) << k.color.name().toStdString();
}

TEST(KitCardColors, CardKitIsTheOwnDesignElseTheDefault) {
  const TeamIdentity plain = TeamIdentity::fromJson(obj(R"({"colors":{"primary":"#0B1F4D","secondary":"#FFFFFF"}})"),
                                                    "Harbour Flyers");
  EXPECT_EQ(cardKitOf(plain), defaultKitV3(plain));
  const KitV3 own(KitV3Pattern::hoops, {c(kRed), c(kWhite)}, c(kGold));
  EXPECT_EQ(cardKitOf(withKitV3(plain, own)), own);
}

}  // namespace
}  // namespace qor
