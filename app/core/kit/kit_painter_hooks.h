#pragma once

#include "app/core/kit/kit_enums.h"
#include "app/core/kit/kit_rendition.h"
#include "app/core/kit/kit_sponsor_layer.h"

#include <QColor>
#include <QJsonObject>
#include <QRectF>

#include <array>
#include <functional>
#include <optional>

class QPainter;

namespace qor {

// A designed crest as the kit painters receive it: the crest JSON and the
// team palette its colour slots name, compared by value. The crest painter of
// the team identity resolves the two into the crest it draws; the palette is
// part of the value, so a team that changes colours paints (and caches) a new
// crest even when its crest JSON stays the same.
struct KitCrest {
  QJsonObject spec;
  // The team's colour of every palette slot, indexed by the slot; unset
  // tertiary and quaternary slots hold the colours they fall back to.
  std::array<QColor, 5> colours;
  bool tertiarySet = false;
  bool quaternarySet = false;

  QColor colourOf(PaletteSlot s) const { return colours[size_t(s)]; }
  // Primary, secondary and accent always count as set.
  bool isSet(PaletteSlot s) const {
    if (s == PaletteSlot::tertiary) return tertiarySet;
    if (s == PaletteSlot::quaternary) return quaternarySet;
    return true;
  }
  bool operator==(const KitCrest&) const = default;
};

enum class KitV3Lod { tiny, small, full };

// What the pattern engine paints on a generated kit besides its design.
struct KitV3Marks {
  QList<KitSponsor> sponsors;
  KitSponsorImages sponsorImages;
  std::function<void(QPainter&, const QRectF&)> crest;
  std::optional<QString> fontFamily;

  // The first sponsor, in list order, that covers the zone; null when none.
  const KitSponsor* at(KitSponsorZone zone) const;
};

// Paints a designed crest into a rectangle and leaves the painter as it found it.
using KitCrestPaintFn = std::function<void(QPainter&, const QRectF&, const KitCrest&,
                                           const std::optional<QString>& fontFamily, const QString& monogram)>;
// Paints a generated look into the nominal kit box. False when the look
// cannot be painted (a stored design that does not read): nothing was drawn
// and the kit painter paints the classic rendition instead.
using KitV3PaintFn =
    std::function<bool(QPainter&, const KitV3Look&, KitSide, KitV3Lod, const KitV3Marks&, bool shaded)>;

// The painters of crests and generated looks belong to other parts of the
// app; they install themselves here at start-up. Until then a crest slot shows
// the monogram and a generated look paints as its classic rendition.
void setKitCrestPainter(KitCrestPaintFn fn);
const KitCrestPaintFn& kitCrestPainter();
void setKitV3Painter(KitV3PaintFn fn);
const KitV3PaintFn& kitV3Painter();

size_t qHash(const KitCrest& c, size_t seed = 0);

}  // namespace qor
