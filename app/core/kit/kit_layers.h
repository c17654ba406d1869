#pragma once

#include "app/core/kit/kit_enums.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace qor {

using KitZoneSlots = QMap<KitZone, PaletteSlot>;

// One coloured section of a layered stack, with its optional pattern and symbol.
struct KitSection {
  PaletteSlot slot = PaletteSlot::primary;
  std::optional<KitPattern> pattern;
  PaletteSlot patternSlot = PaletteSlot::accent;
  std::optional<PaletteSlot> patternSlot2;
  double tiling = 1.0;
  int angle = 0;
  double opacity = 1.0;
  std::optional<QString> symbol;
  PaletteSlot symbolSlot = PaletteSlot::accent;
  std::optional<PaletteSlot> symbolSlot2;
  int instances = 1;
  double scale = 1.0;
  KitSymbolPlacement placement = KitSymbolPlacement::centre;

  // A section in a slot with every other field at its default.
  static KitSection plain(PaletteSlot slot);

  QJsonObject toJson() const;
  static KitSection fromJson(const QJsonObject& o, PaletteSlot fallbackSlot);

  bool operator==(const KitSection&) const = default;
};

// The body divided into sections by a partition.
struct KitStack {
  KitPartition partition = KitPartition::plain;
  int angle = 0;
  double size = 1.0;
  QList<KitSection> sections;

  QJsonObject toJson() const;
  static KitStack fromJson(const QJsonObject& o, PaletteSlot fillSlot);

  KitStack withSection(int index, const KitSection& section) const;
  // The new partition with the sections refitted to its count (primary as fill).
  KitStack withPartition(KitPartition partition) const;
  // The first `count` sections, filled up with default sections in the slot of
  // the last one (or the fill slot when there is none).
  static QList<KitSection> fitSections(QList<KitSection> sections, int count,
                                       PaletteSlot fillSlot = PaletteSlot::primary);

  bool operator==(const KitStack&) const = default;
};

// The look of sleeves or side panels.
struct KitPart {
  std::optional<PaletteSlot> slot;
  std::optional<KitPattern> pattern;
  PaletteSlot patternSlot = PaletteSlot::accent;
  std::optional<PaletteSlot> patternSlot2;
  double tiling = 1.0;
  int angle = 0;

  QJsonObject toJson() const;
  static KitPart fromJson(const QJsonValue& v, std::optional<PaletteSlot> fallbackSlot);

  bool operator==(const KitPart&) const = default;
};

struct KitParts {
  KitPart sleeves;
  PaletteSlot collar = PaletteSlot::secondary;
  KitPart sides;
  std::optional<PaletteSlot> cuffs;

  QJsonObject toJson() const;
  static KitParts fromJson(const QJsonValue& v, const KitZoneSlots& zones);
  static KitParts fromZones(const KitZoneSlots& zones);

  bool operator==(const KitParts&) const = default;
};

// A layered design: the front stack, the parts and an optional back stack
// (none: the back shows the front stack).
struct KitLayers {
  KitStack front;
  KitParts parts;
  std::optional<KitStack> back;

  QJsonObject toJson() const;
  // None for anything but an object.
  static std::optional<KitLayers> fromJson(const QJsonValue& v, const KitZoneSlots& zones = defaultKitZones());

  static KitZoneSlots defaultKitZones();

  bool operator==(const KitLayers&) const = default;
};

// A team's saved design.
struct KitPreset {
  QString name;
  KitLayers layers;

  QJsonObject toJson() const;
  static std::optional<KitPreset> fromJson(const QJsonValue& v);

  bool operator==(const KitPreset&) const = default;
};

// The slot of a zone, or its default when the map has none.
PaletteSlot zoneSlot(const KitZoneSlots& zones, KitZone zone);

size_t qHash(const KitSection& s, size_t seed = 0);
size_t qHash(const KitStack& s, size_t seed = 0);
size_t qHash(const KitPart& p, size_t seed = 0);
size_t qHash(const KitParts& p, size_t seed = 0);
size_t qHash(const KitLayers& l, size_t seed = 0);

}  // namespace qor
