#pragma once

#include "app/core/kit/kit_layers.h"
#include "app/core/team_identity/team_identity.h"

#include <optional>

namespace qor {

// The layered kit the designer edits for an identity: the kit's own layers,
// or, for a classic template kit without any, the layers that draw its
// template with its zones and params. Never empty, so every custom kit is
// edited the same way.
KitLayers designerLayersOf(const TeamIdentity& identity);

// The identity with its kit turned into a custom layered kit of `layers`:
// the given template (else the kit's current one), with the classic params
// and zone slots that best describe the layers, so that views painting the
// classic look still match. No Zwift kit id; everything else of the kit
// (logos, sponsors, bibs, helmet, socks, in-game flag, generated design,
// exported pictures) and of the identity stays.
TeamIdentity withDesignerLayers(const TeamIdentity& identity, const KitLayers& layers,
                                std::optional<KitTemplate> kitTemplate = std::nullopt);

}  // namespace qor
