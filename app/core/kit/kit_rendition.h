#pragma once

#include "app/core/kit/kit_colour.h"
#include "app/core/kit/kit_spec.h"

#include <QJsonObject>
#include <QMap>

#include <optional>

namespace qor {

using KitZoneColours = QMap<KitZone, KitRgb>;
using KitSlotColours = QMap<PaletteSlot, KitRgb>;

// What differs on the back of a kit: each part optional.
struct KitBackOverride {
  std::optional<KitTemplate> kitTemplate;
  std::optional<KitZoneColours> zones;
  std::optional<KitParams> params;

  // None for anything but an object, an unknown template, zones that are not
  // an object of zone names to six-digit hex colours, or params that are not
  // an object. A params number of another type throws RecordFormatError.
  static std::optional<KitBackOverride> fromJson(const QJsonValue& v);
  // Whether it changes nothing (no template, no zone colours, no params).
  bool isEmpty() const { return !kitTemplate && (!zones || zones->isEmpty()) && !params; }

  bool operator==(const KitBackOverride&) const = default;
};

// A pattern-engine look handed whole to that engine's painter.
struct KitV3Look {
  QJsonObject design;
  QString teamName;
  QString monogram;
  bool operator==(const KitV3Look&) const = default;
};

// A kit resolved for painting: every painter paints from one of these.
struct KitRendition {
  KitTemplate kitTemplate = KitTemplate::solid;
  KitZoneColours zones;
  KitParams params;
  bool undrawn = false;
  std::optional<KitBackOverride> back;
  std::optional<KitLayers> layers;
  std::optional<KitSlotColours> slotColours;
  std::optional<KitV3Look> v3;

  // None for no object or an invalid one. Throws RecordFormatError when a
  // "template" is present but not text, or a "params" value is not a number.
  static std::optional<KitRendition> fromJson(const QJsonValue& v);

  // The rendition of one side: the back override laid over the front.
  KitRendition forSide(KitSide side) const;
  KitRendition withV3(std::optional<KitV3Look> look) const;

  KitRgb colourOf(KitZone zone) const;
  KitRgb slotColour(PaletteSlot slot) const;

  // The shared placeholders for a Zwift kit without a drawing.
  static const KitRendition& undrawnKit(bool dark);

  bool operator==(const KitRendition&) const = default;
};

size_t qHash(const KitRendition& r, size_t seed = 0);

}  // namespace qor
