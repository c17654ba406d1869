/*
 * Converts layered kit designs to and from JSON, refits their sections to a partition and hashes
 * them. Reading is forgiving: below the outer object, missing or unknown values become defaults,
 * while a design or preset that lacks its basic shape gives none. Zone slots supply the colours
 * that stored layers leave out. A stack read or repartitioned here has as many sections as its
 * partition asks for, and each nested type reads and writes its own part of the object.
 */
#include "app/core/kit/kit_layers.h"

#include "app/core/kit/kit_hash.h"
#include "app/core/kit/kit_json_read.h"

#include <QJsonArray>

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

// Every key is written, with null for an unset optional value, so the stored object has the same
// keys for each section.
QJsonObject KitSection::toJson() const {
  QJsonObject o;
  o.insert(QStringLiteral("slot"), jsonName(slot));
  o.insert(QStringLiteral("pattern"), patternOrNull(pattern));
  o.insert(QStringLiteral("pattern_slot"), jsonName(patternSlot));
  o.insert(QStringLiteral("pattern_slot2"), slotOrNull(patternSlot2));
  o.insert(QStringLiteral("tiling"), tiling);
  o.insert(QStringLiteral("angle"), angle);
  o.insert(QStringLiteral("opacity"), opacity);
  o.insert(QStringLiteral("symbol"), symbol ? QJsonValue(*symbol) : QJsonValue(QJsonValue::Null));
  o.insert(QStringLiteral("symbol_slot"), jsonName(symbolSlot));
  o.insert(QStringLiteral("symbol_slot2"), slotOrNull(symbolSlot2));
  o.insert(QStringLiteral("instances"), instances);
  o.insert(QStringLiteral("scale"), scale);
  o.insert(QStringLiteral("placement"), jsonName(placement));
  return o;
}

// Numbers are taken as stored, without a range check on opacity, scale or instances; code that
// uses them has to limit them.
KitSection KitSection::fromJson(const QJsonObject& o, PaletteSlot fallbackSlot) {
  KitSection s;
  s.slot = paletteSlotFromJson(o.value(QStringLiteral("slot"))).value_or(fallbackSlot);
  s.pattern = kitPatternFromJson(o.value(QStringLiteral("pattern")));
  s.patternSlot = paletteSlotFromJson(o.value(QStringLiteral("pattern_slot"))).value_or(PaletteSlot::accent);
  s.patternSlot2 = paletteSlotFromJson(o.value(QStringLiteral("pattern_slot2")));
  s.tiling = lenientDouble(o.value(QStringLiteral("tiling")), 1.0);
  s.angle = lenientInt(o.value(QStringLiteral("angle")), 0);
  s.opacity = lenientDouble(o.value(QStringLiteral("opacity")), 1.0);
  const QJsonValue symbol = o.value(QStringLiteral("symbol"));
  // Null or another type leaves the section without a symbol.
  if (symbol.isString()) s.symbol = symbol.toString();
  s.symbolSlot = paletteSlotFromJson(o.value(QStringLiteral("symbol_slot"))).value_or(PaletteSlot::accent);
  s.symbolSlot2 = paletteSlotFromJson(o.value(QStringLiteral("symbol_slot2")));
  s.instances = lenientInt(o.value(QStringLiteral("instances")), 1);
  s.scale = lenientDouble(o.value(QStringLiteral("scale")), 1.0);
  s.placement = kitSymbolPlacementFromJson(o.value(QStringLiteral("placement"))).value_or(KitSymbolPlacement::centre);
  return s;
}

QJsonObject KitStack::toJson() const {
  QJsonObject o;
  o.insert(QStringLiteral("partition"), jsonName(partition));
  o.insert(QStringLiteral("angle"), angle);
  o.insert(QStringLiteral("size"), size);
  QJsonArray list;
  for (const KitSection& s : sections) list.append(s.toJson());
  o.insert(QStringLiteral("sections"), list);
  return o;
}

KitStack KitStack::fromJson(const QJsonObject& o, PaletteSlot fillSlot) {
  KitStack st;
  st.partition = kitPartitionFromJson(o.value(QStringLiteral("partition"))).value_or(KitPartition::plain);
  QList<KitSection> sections;
  const QJsonValue list = o.value(QStringLiteral("sections"));
  if (list.isArray()) {
    // A section without a valid slot takes the slot of the one before it. With primary as fill,
    // the entries none, accent, none become primary, accent, accent.
    PaletteSlot previous = fillSlot;
    for (const QJsonValue& e : list.toArray()) {
      // A skipped entry leaves no gap, so the sections after it move up one place and the missing
      // number is made up at the end.
      if (!e.isObject()) continue;
      KitSection s = KitSection::fromJson(e.toObject(), previous);
      previous = s.slot;
      sections.append(s);
    }
  }
  st.angle = lenientInt(o.value(QStringLiteral("angle")), 0);
  st.size = lenientDouble(o.value(QStringLiteral("size")), 1.0);
  // The partition decides the count, not the stored list: surplus sections are dropped and missing
  // ones added.
  st.sections = fitSections(std::move(sections), sectionCount(st.partition), fillSlot);
  return st;
}

// Works on a copy and leaves this stack alone. An index out of range gives an unchanged copy.
KitStack KitStack::withSection(int index, const KitSection& section) const {
  KitStack st = *this;
  if (index >= 0 && index < st.sections.size()) st.sections[index] = section;
  return st;
}

// Going to a partition with fewer sections drops the rest from the copy, and a later switch back
// fills them with plain ones. Keep the earlier stack if they must return.
KitStack KitStack::withPartition(KitPartition p) const {
  KitStack st = *this;
  st.partition = p;
  st.sections = fitSections(sections, sectionCount(p), PaletteSlot::primary);
  return st;
}

QList<KitSection> KitStack::fitSections(QList<KitSection> sections, int count, PaletteSlot fillSlot) {
  if (sections.size() > count) sections.resize(count);
  // Only the slot of the last section is carried on, not its pattern or symbol. Fitting one
  // patterned accent section to three gives that section and two plain accent ones; an empty list
  // starts with the fill slot.
  while (sections.size() < count)
    sections.append(KitSection::plain(sections.isEmpty() ? fillSlot : sections.constLast().slot));
  return sections;
}

QJsonObject KitPart::toJson() const {
  QJsonObject o;
  o.insert(QStringLiteral("slot"), slotOrNull(slot));
  o.insert(QStringLiteral("pattern"), patternOrNull(pattern));
  o.insert(QStringLiteral("pattern_slot"), jsonName(patternSlot));
  o.insert(QStringLiteral("pattern_slot2"), slotOrNull(patternSlot2));
  o.insert(QStringLiteral("tiling"), tiling);
  o.insert(QStringLiteral("angle"), angle);
  return o;
}

// A value that is not an object gives a plain part in the fallback slot, which may itself be none.
KitPart KitPart::fromJson(const QJsonValue& v, std::optional<PaletteSlot> fallbackSlot) {
  KitPart p;
  if (!v.isObject()) {
    p.slot = fallbackSlot;
    return p;
  }
  const QJsonObject o = v.toObject();
  // A stored null or unknown slot clears it; only an absent key falls back.
  p.slot = o.contains(QStringLiteral("slot")) ? paletteSlotFromJson(o.value(QStringLiteral("slot"))) : fallbackSlot;
  p.pattern = kitPatternFromJson(o.value(QStringLiteral("pattern")));
  p.patternSlot = paletteSlotFromJson(o.value(QStringLiteral("pattern_slot"))).value_or(PaletteSlot::accent);
  p.patternSlot2 = paletteSlotFromJson(o.value(QStringLiteral("pattern_slot2")));
  p.tiling = lenientDouble(o.value(QStringLiteral("tiling")), 1.0);
  p.angle = lenientInt(o.value(QStringLiteral("angle")), 0);
  return p;
}

QJsonObject KitParts::toJson() const {
  QJsonObject o;
  o.insert(QStringLiteral("sleeves"), sleeves.toJson());
  o.insert(QStringLiteral("collar"), QJsonObject{{QStringLiteral("slot"), jsonName(collar)}});
  o.insert(QStringLiteral("sides"), sides.toJson());
  o.insert(QStringLiteral("cuffs"), QJsonObject{{QStringLiteral("slot"), slotOrNull(cuffs)}});
  return o;
}

KitParts KitParts::fromZones(const KitZoneSlots& zones) {
  KitParts p;
  p.sleeves.slot = zoneSlot(zones, KitZone::sleeves);
  p.collar = zoneSlot(zones, KitZone::collar);
  const PaletteSlot sides = zoneSlot(zones, KitZone::sides);
  // Sides that match the body stay unset, so the painter draws no panels over the body's sections.
  // With body primary, secondary sides are set and primary ones are not.
  if (sides != zoneSlot(zones, KitZone::body)) p.sides.slot = sides;
  return p;
}

// The zones give the starting look, and each stored part that is an object then replaces its own
// share. A missing part keeps the zone colours.
KitParts KitParts::fromJson(const QJsonValue& v, const KitZoneSlots& zones) {
  KitParts p = fromZones(zones);
  if (!v.isObject()) return p;
  const QJsonObject o = v.toObject();
  const QJsonValue sleeves = o.value(QStringLiteral("sleeves"));
  if (sleeves.isObject()) p.sleeves = KitPart::fromJson(sleeves, p.sleeves.slot);
  const QJsonValue collar = o.value(QStringLiteral("collar"));
  // The collar must have a colour, so an unknown slot keeps the zone's one. Cuffs are optional,
  // and an unknown slot there means none.
  if (collar.isObject()) p.collar = paletteSlotFromJson(collar.toObject().value(QStringLiteral("slot"))).value_or(p.collar);
  const QJsonValue sides = o.value(QStringLiteral("sides"));
  if (sides.isObject()) p.sides = KitPart::fromJson(sides, p.sides.slot);
  const QJsonValue cuffs = o.value(QStringLiteral("cuffs"));
  if (cuffs.isObject()) p.cuffs = paletteSlotFromJson(cuffs.toObject().value(QStringLiteral("slot")));
  return p;
}

QJsonObject KitLayers::toJson() const {
  QJsonObject o;
  o.insert(QStringLiteral("v"), 1);
  const QJsonObject stack = front.toJson();
  // The front stack's keys go straight into the design's own object instead of a nested one, and
  // fromJson reads them back from there. A new stack key must therefore not be called v, parts or
  // back, or it would be overwritten.
  for (auto it = stack.begin(); it != stack.end(); ++it) o.insert(it.key(), it.value());
  o.insert(QStringLiteral("parts"), parts.toJson());
  o.insert(QStringLiteral("back"), back ? QJsonValue(back->toJson()) : QJsonValue(QJsonValue::Null));
  return o;
}

std::optional<KitLayers> KitLayers::fromJson(const QJsonValue& v, const KitZoneSlots& zones) {
  if (!v.isObject()) return std::nullopt;
  const QJsonObject o = v.toObject();
  const PaletteSlot fill = zones.value(KitZone::body, PaletteSlot::primary);
  KitLayers l;
  l.front = KitStack::fromJson(o, fill);
  l.parts = KitParts::fromJson(o.value(QStringLiteral("parts")), zones);
  const QJsonValue back = o.value(QStringLiteral("back"));
  // An unset back stays none, which is different from a stored copy of the front: without its own
  // stack the back is drawn mirrored.
  if (back.isObject()) l.back = KitStack::fromJson(back.toObject(), fill);
  return l;
}

QJsonObject KitPreset::toJson() const {
  QJsonObject o;
  // The name is trimmed only on writing, so a preset with outer spaces no longer equals itself
  // after a round trip.
  o.insert(QStringLiteral("name"), name.trimmed());
  o.insert(QStringLiteral("layers"), layers.toJson());
  return o;
}

std::optional<KitPreset> KitPreset::fromJson(const QJsonValue& v) {
  if (!v.isObject()) return std::nullopt;
  const QJsonObject o = v.toObject();
  const QJsonValue name = o.value(QStringLiteral("name"));
  auto layers = KitLayers::fromJson(o.value(QStringLiteral("layers")));
  // Both the name and the layers are needed; a preset is not repaired with a made-up name or an
  // empty design.
  if (!name.isString() || !layers) return std::nullopt;
  return KitPreset{name.toString(), *layers};
}

// Covers the same fields as the defaulted comparison. A field added to the struct is compared by
// itself but has to be added here by hand, or sections that differ only in it will share a hash.
size_t qHash(const KitSection& s, size_t seed) {
  return kithash::combine(seed, s.slot, s.pattern, s.patternSlot, s.patternSlot2, s.tiling, s.angle, s.opacity,
                          s.symbol, s.symbolSlot, s.symbolSlot2, s.instances, s.scale, s.placement);
}

size_t qHash(const KitStack& s, size_t seed) {
  size_t h = kithash::combine(seed, s.partition, s.angle, s.size);
  // The sections are folded one by one into the running hash, following their order in the list,
  // which equality also respects.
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
