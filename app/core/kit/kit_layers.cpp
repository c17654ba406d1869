#include "app/core/kit/kit_layers.h"

#include "app/core/kit/kit_hash.h"
#include "app/core/kit/kit_json_read.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace qor {

using kitjson::lenientDouble;
using kitjson::lenientInt;

namespace {

QJsonValue slotOrNull(const std::optional<PaletteSlot>& s) {
  return s ? QJsonValue(jsonName(*s)) : QJsonValue(QJsonValue::Null);
}

QJsonValue patternOrNull(const std::optional<KitPattern>& p) {
  return p ? QJsonValue(jsonName(*p)) : QJsonValue(QJsonValue::Null);
}

}  // namespace

PaletteSlot zoneSlot(const KitZoneSlots& zones, KitZone zone) {
  return zones.value(zone, defaultZoneSlot(zone));
}

KitZoneSlots KitLayers::defaultKitZones() {
  KitZoneSlots z;
  for (KitZone zone : allKitZones()) z.insert(zone, defaultZoneSlot(zone));
  return z;
}

KitSection KitSection::plain(PaletteSlot slot) {
  KitSection s;
  s.slot = slot;
  return s;
}

QJsonObject KitSection::toJson() const {
  QJsonObject o;
  o.insert("slot"_L1, jsonName(slot));
  o.insert("pattern"_L1, patternOrNull(pattern));
  o.insert("pattern_slot"_L1, jsonName(patternSlot));
  o.insert("pattern_slot2"_L1, slotOrNull(patternSlot2));
  o.insert("tiling"_L1, tiling);
  o.insert("angle"_L1, angle);
  o.insert("opacity"_L1, opacity);
  o.insert("symbol"_L1, symbol ? QJsonValue(*symbol) : QJsonValue(QJsonValue::Null));
  o.insert("symbol_slot"_L1, jsonName(symbolSlot));
  o.insert("symbol_slot2"_L1, slotOrNull(symbolSlot2));
  o.insert("instances"_L1, instances);
  o.insert("scale"_L1, scale);
  o.insert("placement"_L1, jsonName(placement));
  return o;
}

KitSection KitSection::fromJson(const QJsonObject& o, PaletteSlot fallbackSlot) {
  KitSection s;
  s.slot = paletteSlotFromJson(o.value("slot"_L1)).value_or(fallbackSlot);
  s.pattern = kitPatternFromJson(o.value("pattern"_L1));
  s.patternSlot = paletteSlotFromJson(o.value("pattern_slot"_L1)).value_or(PaletteSlot::accent);
  s.patternSlot2 = paletteSlotFromJson(o.value("pattern_slot2"_L1));
  s.tiling = lenientDouble(o.value("tiling"_L1), 1.0);
  s.angle = lenientInt(o.value("angle"_L1), 0);
  s.opacity = lenientDouble(o.value("opacity"_L1), 1.0);
  const QJsonValue symbol = o.value("symbol"_L1);
  if (symbol.isString()) s.symbol = symbol.toString();
  s.symbolSlot = paletteSlotFromJson(o.value("symbol_slot"_L1)).value_or(PaletteSlot::accent);
  s.symbolSlot2 = paletteSlotFromJson(o.value("symbol_slot2"_L1));
  s.instances = lenientInt(o.value("instances"_L1), 1);
  s.scale = lenientDouble(o.value("scale"_L1), 1.0);
  s.placement = kitSymbolPlacementFromJson(o.value("placement"_L1)).value_or(KitSymbolPlacement::centre);
  return s;
}

QJsonObject KitStack::toJson() const {
  QJsonObject o;
  o.insert("partition"_L1, jsonName(partition));
  o.insert("angle"_L1, angle);
  o.insert("size"_L1, size);
  QJsonArray list;
  for (const KitSection& s : sections) list.append(s.toJson());
  o.insert("sections"_L1, list);
  return o;
}

KitStack KitStack::fromJson(const QJsonObject& o, PaletteSlot fillSlot) {
  KitStack st;
  st.partition = kitPartitionFromJson(o.value("partition"_L1)).value_or(KitPartition::plain);
  QList<KitSection> sections;
  const QJsonValue list = o.value("sections"_L1);
  if (list.isArray()) {
    PaletteSlot previous = fillSlot;
    for (const QJsonValue& e : list.toArray()) {
      if (!e.isObject()) continue;
      KitSection s = KitSection::fromJson(e.toObject(), previous);
      previous = s.slot;
      sections.append(s);
    }
  }
  st.angle = lenientInt(o.value("angle"_L1), 0);
  st.size = lenientDouble(o.value("size"_L1), 1.0);
  st.sections = fitSections(std::move(sections), sectionCount(st.partition), fillSlot);
  return st;
}

KitStack KitStack::withSection(int index, const KitSection& section) const {
  KitStack st = *this;
  if (index >= 0 && index < st.sections.size()) st.sections[index] = section;
  return st;
}

KitStack KitStack::withPartition(KitPartition p) const {
  KitStack st = *this;
  st.partition = p;
  st.sections = fitSections(sections, sectionCount(p), PaletteSlot::primary);
  return st;
}

QList<KitSection> KitStack::fitSections(QList<KitSection> sections, int count, PaletteSlot fillSlot) {
  if (sections.size() > count) sections.resize(count);
  while (sections.size() < count)
    sections.append(KitSection::plain(sections.isEmpty() ? fillSlot : sections.constLast().slot));
  return sections;
}

QJsonObject KitPart::toJson() const {
  QJsonObject o;
  o.insert("slot"_L1, slotOrNull(slot));
  o.insert("pattern"_L1, patternOrNull(pattern));
  o.insert("pattern_slot"_L1, jsonName(patternSlot));
  o.insert("pattern_slot2"_L1, slotOrNull(patternSlot2));
  o.insert("tiling"_L1, tiling);
  o.insert("angle"_L1, angle);
  return o;
}

KitPart KitPart::fromJson(const QJsonValue& v, std::optional<PaletteSlot> fallbackSlot) {
  KitPart p;
  if (!v.isObject()) {
    p.slot = fallbackSlot;
    return p;
  }
  const QJsonObject o = v.toObject();
  // A stored null or unknown slot clears it; only an absent key falls back.
  p.slot = o.contains("slot"_L1) ? paletteSlotFromJson(o.value("slot"_L1)) : fallbackSlot;
  p.pattern = kitPatternFromJson(o.value("pattern"_L1));
  p.patternSlot = paletteSlotFromJson(o.value("pattern_slot"_L1)).value_or(PaletteSlot::accent);
  p.patternSlot2 = paletteSlotFromJson(o.value("pattern_slot2"_L1));
  p.tiling = lenientDouble(o.value("tiling"_L1), 1.0);
  p.angle = lenientInt(o.value("angle"_L1), 0);
  return p;
}

QJsonObject KitParts::toJson() const {
  QJsonObject o;
  o.insert("sleeves"_L1, sleeves.toJson());
  o.insert("collar"_L1, QJsonObject{{"slot"_L1, jsonName(collar)}});
  o.insert("sides"_L1, sides.toJson());
  o.insert("cuffs"_L1, QJsonObject{{"slot"_L1, slotOrNull(cuffs)}});
  return o;
}

KitParts KitParts::fromZones(const KitZoneSlots& zones) {
  KitParts p;
  p.sleeves.slot = zoneSlot(zones, KitZone::sleeves);
  p.collar = zoneSlot(zones, KitZone::collar);
  const PaletteSlot sides = zoneSlot(zones, KitZone::sides);
  if (sides != zoneSlot(zones, KitZone::body)) p.sides.slot = sides;
  return p;
}

KitParts KitParts::fromJson(const QJsonValue& v, const KitZoneSlots& zones) {
  KitParts p = fromZones(zones);
  if (!v.isObject()) return p;
  const QJsonObject o = v.toObject();
  const QJsonValue sleeves = o.value("sleeves"_L1);
  if (sleeves.isObject()) p.sleeves = KitPart::fromJson(sleeves, p.sleeves.slot);
  const QJsonValue collar = o.value("collar"_L1);
  if (collar.isObject()) p.collar = paletteSlotFromJson(collar.toObject().value("slot"_L1)).value_or(p.collar);
  const QJsonValue sides = o.value("sides"_L1);
  if (sides.isObject()) p.sides = KitPart::fromJson(sides, p.sides.slot);
  const QJsonValue cuffs = o.value("cuffs"_L1);
  if (cuffs.isObject()) p.cuffs = paletteSlotFromJson(cuffs.toObject().value("slot"_L1));
  return p;
}

QJsonObject KitLayers::toJson() const {
  QJsonObject o;
  o.insert("v"_L1, 1);
  const QJsonObject stack = front.toJson();
  for (auto it = stack.begin(); it != stack.end(); ++it) o.insert(it.key(), it.value());
  o.insert("parts"_L1, parts.toJson());
  o.insert("back"_L1, back ? QJsonValue(back->toJson()) : QJsonValue(QJsonValue::Null));
  return o;
}

std::optional<KitLayers> KitLayers::fromJson(const QJsonValue& v, const KitZoneSlots& zones) {
  if (!v.isObject()) return std::nullopt;
  const QJsonObject o = v.toObject();
  const PaletteSlot fill = zones.value(KitZone::body, PaletteSlot::primary);
  KitLayers l;
  l.front = KitStack::fromJson(o, fill);
  l.parts = KitParts::fromJson(o.value("parts"_L1), zones);
  const QJsonValue back = o.value("back"_L1);
  if (back.isObject()) l.back = KitStack::fromJson(back.toObject(), fill);
  return l;
}

QJsonObject KitPreset::toJson() const {
  QJsonObject o;
  o.insert("name"_L1, name.trimmed());
  o.insert("layers"_L1, layers.toJson());
  return o;
}

std::optional<KitPreset> KitPreset::fromJson(const QJsonValue& v) {
  if (!v.isObject()) return std::nullopt;
  const QJsonObject o = v.toObject();
  const QJsonValue name = o.value("name"_L1);
  auto layers = KitLayers::fromJson(o.value("layers"_L1));
  if (!name.isString() || !layers) return std::nullopt;
  return KitPreset{name.toString(), *layers};
}

size_t qHash(const KitSection& s, size_t seed) {
  return kithash::combine(seed, s.slot, s.pattern, s.patternSlot, s.patternSlot2, s.tiling, s.angle, s.opacity,
                          s.symbol, s.symbolSlot, s.symbolSlot2, s.instances, s.scale, s.placement);
}

size_t qHash(const KitStack& s, size_t seed) {
  size_t h = kithash::combine(seed, s.partition, s.angle, s.size);
  for (const KitSection& sec : s.sections) h = kithash::combine(h, sec);
  return h;
}

size_t qHash(const KitPart& p, size_t seed) {
  return kithash::combine(seed, p.slot, p.pattern, p.patternSlot, p.patternSlot2, p.tiling, p.angle);
}

size_t qHash(const KitParts& p, size_t seed) {
  return kithash::combine(seed, p.sleeves, p.collar, p.sides, p.cuffs);
}

size_t qHash(const KitLayers& l, size_t seed) {
  return kithash::combine(seed, l.front, l.parts, l.back);
}

}  // namespace qor
