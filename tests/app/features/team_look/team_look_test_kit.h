#pragma once

#include "app/core/kit/kit_presets.h"
#include "app/core/team_identity/team_identity.h"

#include <QJsonObject>
#include <QString>

// Teams of the kit designer's tests: a palette with or without the extra
// slots, and kits changed one field at a time.
namespace qor::test::teamlook {

inline TeamIdentity team(bool withTertiary = false) {
  QJsonObject colors{{"primary", "#1B2A4A"}, {"secondary", "#E63946"}, {"accent", "#F4D35E"}};
  if (withTertiary) colors.insert(QStringLiteral("tertiary"), QStringLiteral("#2A9D8F"));
  return TeamIdentity::fromJson(QJsonObject{{"colors", colors}}, QStringLiteral("Quorum Dynamo"),
                                {.tag = QStringLiteral("QD")});
}

inline TeamIdentity withKit(const TeamIdentity& identity, const KitSpec& kit) {
  return identity.copyWith({.kit = kit});
}

// A layered design unlike any classic template: quarters with a pattern.
inline KitLayers quarteredLayers() {
  KitLayers layers = presetFor(KitTemplate::solid, KitLayers::defaultKitZones());
  layers.front = layers.front.withPartition(KitPartition::quarterly);
  KitSection patterned = KitSection::plain(PaletteSlot::accent);
  patterned.pattern = KitPattern::stripes;
  patterned.patternSlot = PaletteSlot::primary;
  layers.front = layers.front.withSection(1, patterned);
  return layers;
}

}  // namespace qor::test::teamlook
