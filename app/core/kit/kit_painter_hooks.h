#pragma once

#include "app/core/kit/kit_rendition.h"
#include "app/core/kit/kit_sponsor_layer.h"

#include <QJsonObject>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;

namespace qor {

// A designed crest as the kit painters receive it: the crest JSON, compared
// by value. The crest painter of the team identity draws it.
struct KitCrest {
  QJsonObject spec;
  bool operator==(const KitCrest&) const = default;
};

enum class KitV3Lod { tiny, small, full };

// What the pattern engine paints on a generated kit besides its design.
struct KitV3Marks {
  QList<KitSponsor> sponsors;
  KitSponsorImages sponsorImages;
  std::function<void(QPainter&, const QRectF&)> crest;
  std::optional<QString> fontFamily;
};

// Paints a designed crest into a rectangle and leaves the painter as it found it.
using KitCrestPaintFn = std::function<void(QPainter&, const QRectF&, const KitCrest&,
                                           const std::optional<QString>& fontFamily, const QString& monogram)>;
// Paints a generated look into the nominal kit box.
using KitV3PaintFn =
    std::function<void(QPainter&, const KitV3Look&, KitSide, KitV3Lod, const KitV3Marks&, bool shaded)>;

// The painters of crests and generated looks belong to other parts of the
// app; they install themselves here at start-up. Until then a crest slot shows
// the monogram and a generated look paints as its classic rendition.
void setKitCrestPainter(KitCrestPaintFn fn);
const KitCrestPaintFn& kitCrestPainter();
void setKitV3Painter(KitV3PaintFn fn);
const KitV3PaintFn& kitV3Painter();

size_t qHash(const KitCrest& c, size_t seed = 0);

}  // namespace qor
