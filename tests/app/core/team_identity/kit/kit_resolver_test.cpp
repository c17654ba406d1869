#include "app/core/team_identity/kit/kit_resolver.h"
#include "app/core/team_identity/team_identity.h"
#include "lib/base/log.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace qor {
namespace {

TeamIdentity team(QJsonObject json) {
  return TeamIdentity::fromJson(json, QStringLiteral("Harbour Wheelers"));
}

TEST(KitResolver, AMalformedKitFailsOnlyThatTeamsKit) {
  resetKitReportsForTesting();
  LogCapture logs;
  const TeamIdentity broken = team(QJsonObject{{"kit", QJsonObject{{"template", 7}}}});
  EXPECT_EQ(kitSpecOf(broken), KitSpec{});
  EXPECT_TRUE(logs.contains(u"[TeamIdentity] kit of Harbour Wheelers unreadable: "));
  EXPECT_EQ(resolveKitRendition(broken).rendition.kitTemplate, KitTemplate::solid);
}

TEST(KitResolver, AMalformedKitIsReportedOncePerTeamAndChange) {
  resetKitReportsForTesting();
  LogCapture logs;
  const QJsonObject brokenJson{{"kit", QJsonObject{{"template", 7}}}};
  const TeamIdentity broken = team(brokenJson);
  // A swatch paint reads its kit several times; many swatches show the same team.
  for (int i = 0; i < 8; ++i) resolveKitRendition(broken);
  EXPECT_EQ(logs.lines().size(), 1);

  // Another team with the same fault, and the same team with another fault, are news.
  resolveKitRendition(TeamIdentity::fromJson(brokenJson, QStringLiteral("Ridge Riders")));
  const TeamIdentity otherFault = team(QJsonObject{{"kit", QJsonObject{{"template", 8}}}});
  resolveKitRendition(otherFault);
  resolveKitRendition(otherFault);
  EXPECT_EQ(logs.lines().size(), 3);

  // Mended and broken again: reported again.
  resolveKitRendition(team(QJsonObject{{"kit", QJsonObject{{"template", "halves"}}}}));
  resolveKitRendition(otherFault);
  EXPECT_EQ(logs.lines().size(), 4);
  for (const QString& line : logs.lines()) EXPECT_TRUE(line.startsWith(QStringLiteral("[TeamIdentity] kit of "))) << line.toStdString();
}

TEST(KitResolver, CustomKitsResolveThroughThePalette) {
  QJsonObject colors{{"primary", "#102030"}, {"secondary", "#E63946"}, {"accent", "#F1FAEE"}, {"tertiary", "#A8DADC"}};
  QJsonObject layered{{"partition", "per_pale"},
                      {"sections", QJsonArray{QJsonObject{{"slot", "primary"}},
                                              QJsonObject{{"slot", "tertiary"}, {"pattern", "polka"}}}}};
  const TeamIdentity t =
      team(QJsonObject{{"colors", colors}, {"kit", QJsonObject{{"template", "halves"}, {"layers", layered}}}});
  const KitRendition r = customKitRendition(t);
  ASSERT_TRUE(r.layers);  // a pattern on the second half is no template look
  EXPECT_EQ(r.slotColour(PaletteSlot::tertiary), *KitRgb::fromHex(QStringLiteral("#A8DADC")));
  EXPECT_EQ(r.colourOf(KitZone::pattern), *KitRgb::fromHex(QStringLiteral("#A8DADC")));
  // Layers that are exactly a template's preset draw as the classic template.
  QJsonObject preset{{"partition", "per_pale"},
                     {"sections", QJsonArray{QJsonObject{{"slot", "primary"}}, QJsonObject{{"slot", "accent"}}}}};
  const KitRendition classic = customKitRendition(
      team(QJsonObject{{"colors", colors}, {"kit", QJsonObject{{"template", "halves"}, {"layers", preset}}}}));
  EXPECT_FALSE(classic.layers);
  EXPECT_EQ(classic.kitTemplate, KitTemplate::halves);
  const QList<QColor> palette = kitSponsorPaletteOf(t, r);
  EXPECT_EQ(palette.size(), 4);  // quaternary is not set
}

TEST(KitResolver, ZwiftKitsWithoutADrawingResolveToThePlaceholder) {
  ZwiftKitCatalog& catalog = ZwiftKitCatalog::instance();
  catalog.resetForTesting();
  const TeamIdentity drawn =
      team(QJsonObject{{"kit", QJsonObject{{"source", "zwift"}, {"zwift_kit_id", "basic-orange"}}}});
  EXPECT_TRUE(resolveKitRendition(drawn).undrawn);  // not loaded yet
  test::run(catalog.ensureLoaded());
  EXPECT_FALSE(resolveKitRendition(drawn).undrawn);
  const ResolvedKit mystery = resolveKitRendition(
      team(QJsonObject{{"kit", QJsonObject{{"source", "zwift"}, {"zwift_kit_id", "mystery-kit"}}}}));
  EXPECT_TRUE(mystery.undrawn);
  EXPECT_TRUE(mystery.zwiftKit);
  EXPECT_TRUE(mystery.rendition.undrawn);
  // A Zwift kit's sponsor palette is its distinct zone colours, in zone order.
  const QList<QColor> palette = kitSponsorPaletteOf(drawn, resolveKitRendition(drawn).rendition);
  EXPECT_EQ(palette, (QList<QColor>{QColor(0xF2, 0x6B, 0x1D), QColor(0x1B, 0x1B, 0x1B), QColor(Qt::white)}));
}

}  // namespace
}  // namespace qor
