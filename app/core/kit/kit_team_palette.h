#pragma once

#include "app/core/kit/kit_colour.h"
#include "app/core/kit/kit_enums.h"

#include <QList>
#include <QMap>

namespace qor {

// A team's five palette colours as the kit code resolves them: every slot has
// a colour (unset ones take their fallbacks), and `set` says which slots the
// team really chose (primary, secondary and accent always count as set).
struct KitTeamPalette {
  QMap<PaletteSlot, KitRgb> colours;
  bool tertiarySet = false;
  bool quaternarySet = false;

  bool isSet(PaletteSlot s) const {
    if (s == PaletteSlot::tertiary) return tertiarySet;
    if (s == PaletteSlot::quaternary) return quaternarySet;
    return true;
  }
  KitRgb colourOf(PaletteSlot s) const { return colours.value(s); }
  // The set slots in order: primary, secondary, accent, then tertiary and
  // quaternary when set.
  QList<PaletteSlot> setSlots() const {
    QList<PaletteSlot> out;
    for (PaletteSlot s : allPaletteSlots())
      if (isSet(s)) out.append(s);
    return out;
  }
};

}  // namespace qor
