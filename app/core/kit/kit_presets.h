#pragma once

#include "app/core/kit/kit_spec.h"

#include <functional>

namespace qor {

// A classic look: template parameters with a complete zone map.
struct KitTemplateLook {
  KitParams params;
  KitZoneSlots zones;
  bool operator==(const KitTemplateLook&) const = default;
};

// One built-in design of the designer's presets sheet.
struct KitPresetDef {
  QString id;
  QString label;
  KitTemplate kitTemplate = KitTemplate::solid;
  std::function<KitLayers(const KitZoneSlots&)> build;
};

// The layers that draw a classic template (no back stack).
KitLayers presetFor(KitTemplate t, const KitZoneSlots& zones, const KitParams& params = {});
// The template's look when the layers are exactly its preset, else none.
std::optional<KitTemplateLook> templateLookOf(KitTemplate t, const KitLayers& layers, const KitZoneSlots& zones);
// The closest classic look for any layers.
KitTemplateLook legacyLookOf(KitTemplate t, const KitLayers& layers, const KitZoneSlots& zones);
// The 24 built-in designs, in the sheet's order.
const QList<KitPresetDef>& builtInKitPresets();

}  // namespace qor
