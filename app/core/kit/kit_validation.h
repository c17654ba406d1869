#pragma once

#include "app/core/kit/kit_spec.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor {

using SlotIsSet = std::function<bool(PaletteSlot)>;

struct KitLayersCheck {
  KitLogoKind chestLogo = KitLogoKind::none;
  KitLogoKind backLogo = KitLogoKind::none;
  bool checkChest = true;
  QString path = QStringLiteral("kit.layers");
};

// Every fault of a layered design, each message beginning with the JSON path
// of the fault; empty when valid.
QStringList validateKitLayers(const KitLayers& layers, const QStringList& knownSymbols, const SlotIsSet& isSlotSet,
                              const KitLayersCheck& check = {});

// Every fault of the kit's sponsors against the team's own sponsor names.
// A logo URL passes only when it is a sponsor file of the backend's
// team-assets bucket (see isTeamAssetUrl).
QStringList validateKitSponsors(const QList<KitSponsor>& sponsors, const QStringList& teamSponsorNames);

}  // namespace qor
