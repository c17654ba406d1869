#pragma once

#include "app/core/kit/kit_rendition.h"
#include "app/core/kit/kit_team_palette.h"

#include <QRandomGenerator>
#include <QStringList>

#include <optional>

namespace qor {

// The slot of the team palette nearest to a colour (ties keep the earlier slot).
PaletteSlot nearestSlot(const KitTeamPalette& palette, const KitRgb& colour);

// A random layered design in the team's own colours whose neighbouring
// colours stand apart. Symbols are drawn from the emblem choices that
// validation accepts, so the design always saves; with none, no symbols.
KitLayers randomKitLayers(const KitTeamPalette& palette, const KitZoneSlots& zones, QRandomGenerator& random,
                          const QStringList& emblemChoices, const QStringList& knownSymbols);

// The layers that draw a drawn Zwift kit in the team's nearest colours; none
// for no rendition or an undrawn one. Where the classic painter mirrors a
// template on the back (halves, quarters, sash), the converted back is
// mirrored too, so the converted kit looks like the Zwift kit from both sides.
std::optional<KitLayers> stackFromZwiftRendition(const std::optional<KitRendition>& rendition,
                                                 const KitTeamPalette& palette);

}  // namespace qor
