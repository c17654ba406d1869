// The layered kit the designer edits and how edited layers go back into the
// team identity: classic kits become their layers, Zwift kits become custom
// kits that keep everything but the Zwift id.
#include "app/features/team_look/widgets/kit_designer/layered_kit.h"

#include "app/core/kit/kit_presets.h"
#include "tests/app/features/team_look/team_look_test_kit.h"

#include <gtest/gtest.h>

namespace qor::test {
namespace {

using namespace teamlook;

TEST(DesignerLayers, ClassicKitsGiveTheirTemplateLayersAndLayeredKitsTheirOwn) {
  KitZoneSlots zones = KitLayers::defaultKitZones();
  zones.insert(KitZone::body, PaletteSlot::accent);
  zones.insert(KitZone::sleeves, PaletteSlot::primary);
  const KitParams params{45, 1.5, 0.8};
  struct Case {
    const char* name;
    KitTemplate kitTemplate;
    std::optional<KitLayers> layers;
    KitLayers expected;
  };
  const Case cases[] = {
      {"hoops without layers", KitTemplate::hoops, std::nullopt, presetFor(KitTemplate::hoops, zones, params)},
      {"sash without layers", KitTemplate::sash, std::nullopt, presetFor(KitTemplate::sash, zones, params)},
      {"layers of their own", KitTemplate::hoops, quarteredLayers(), quarteredLayers()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KitSpec kit;
    kit.kitTemplate = c.kitTemplate;
    kit.zones = zones;
    kit.params = params;
    kit.layers = c.layers;
    EXPECT_EQ(designerLayersOf(withKit(team(), kit)), c.expected);
  }
  // The classic look and the layers differ: the template's own layers are not
  // the template's default ones when zones and params differ.
  EXPECT_NE(presetFor(KitTemplate::hoops, zones, params), presetFor(KitTemplate::hoops, KitLayers::defaultKitZones()));
}

TEST(WithDesignerLayers, AZwiftKitBecomesACustomLayeredKitKeepingEverythingElse) {
  KitSpec zwift;
  zwift.source = KitSource::zwift;
  zwift.zwiftKitId = QStringLiteral("zk-104");
  zwift.kitTemplate = KitTemplate::chevron;
  zwift.logos = {{KitLogoSlot::chest, KitLogoKind::monogram}, {KitLogoSlot::sleeve, KitLogoKind::none}};
  zwift.sponsors = {KitSponsor(QStringLiteral("Northwind"), {KitSponsorZone::chest}, KitSponsorKind::wordmark)};
  zwift.bibs = PaletteSlot::accent;
  zwift.confirmedInGame = true;
  zwift.v3 = QJsonObject{{"pattern", "stripes"}};
  zwift.png = KitPng{QStringLiteral("https://x/front.png"), QStringLiteral("https://x/back.png")};
  TeamIdentity before = withKit(team(), zwift);
  before = before.copyWith({.kitPresets = QList<KitPreset>{{QStringLiteral("Old"), quarteredLayers()}}});

  const KitLayers layers = quarteredLayers();
  struct Case {
    const char* name;
    std::optional<KitTemplate> given;
    KitTemplate expected;
  };
  const Case cases[] = {
      {"current template", std::nullopt, KitTemplate::chevron},
      {"given template", KitTemplate::halves, KitTemplate::halves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TeamIdentity after = withDesignerLayers(before, layers, c.given);
    const KitSpec& kit = after.kit();
    EXPECT_EQ(kit.source, KitSource::custom);
    EXPECT_FALSE(kit.zwiftKitId);
    EXPECT_EQ(kit.kitTemplate, c.expected);
    EXPECT_EQ(kit.layers, layers);
    const KitTemplateLook look = legacyLookOf(c.expected, layers, zwift.zones);
    EXPECT_EQ(kit.zones, look.zones);
    EXPECT_EQ(kit.params, look.params);
    // What the designer does not edit stays.
    EXPECT_EQ(kit.logos, zwift.logos);
    EXPECT_EQ(kit.sponsors, zwift.sponsors);
    EXPECT_EQ(kit.bibs, zwift.bibs);
    EXPECT_TRUE(kit.confirmedInGame);
    EXPECT_EQ(kit.v3, zwift.v3);
    EXPECT_EQ(kit.png, zwift.png);
    EXPECT_EQ(after.name(), before.name());
    EXPECT_EQ(after.primaryHex(), before.primaryHex());
    EXPECT_EQ(after.kitPresets(), before.kitPresets());
    // Reading the design back gives the layers that went in.
    EXPECT_EQ(designerLayersOf(after), layers);
  }
}

TEST(WithDesignerLayers, TemplateLayersRecoverTheTemplatesClassicLook) {
  // Layers that are exactly a template's preset describe that template's own
  // params and zones, so classic views of the kit keep matching.
  KitZoneSlots zones = KitLayers::defaultKitZones();
  zones.insert(KitZone::body, PaletteSlot::secondary);
  zones.insert(KitZone::sleeves, PaletteSlot::primary);
  const KitLayers hoops = presetFor(KitTemplate::hoops, zones);
  KitSpec kit;
  kit.kitTemplate = KitTemplate::solid;
  const TeamIdentity after = withDesignerLayers(withKit(team(), kit), hoops, KitTemplate::hoops);
  EXPECT_EQ(after.kit().kitTemplate, KitTemplate::hoops);
  EXPECT_EQ(after.kit().zones.value(KitZone::body), PaletteSlot::secondary);
  EXPECT_EQ(after.kit().zones.value(KitZone::sleeves), PaletteSlot::primary);
}

}  // namespace
}  // namespace qor::test
