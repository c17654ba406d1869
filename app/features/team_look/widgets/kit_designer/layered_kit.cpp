/*
 * Converts between a team's stored kit and the layers the designer edits: one function reads or
 * derives the layers, the other writes edited layers back as a custom kit.
 */
#include "app/features/team_look/widgets/kit_designer/layered_kit.h"

#include "app/core/kit/kit_presets.h"

namespace qor {

KitLayers designerLayersOf(const TeamIdentity& identity) {
  const KitSpec& kit = identity.kit();
  if (kit.layers) return *kit.layers;
  return presetFor(kit.kitTemplate, kit.zones, kit.params);
}

TeamIdentity withDesignerLayers(const TeamIdentity& identity, const KitLayers& layers,
                                std::optional<KitTemplate> kitTemplate) {
  KitSpec kit = identity.kit();
  const KitTemplate chosen = kitTemplate.value_or(kit.kitTemplate);
  // Reads the kit's old zones, so it has to run before they are overwritten below.
  const KitTemplateLook look = legacyLookOf(chosen, layers, kit.zones);
  kit.source = KitSource::custom;
  kit.zwiftKitId.reset();
  kit.kitTemplate = chosen;
  kit.layers = layers;
  kit.zones = look.zones;
  kit.params = look.params;
  return identity.copyWith({.kit = kit});
}

}  // namespace qor
