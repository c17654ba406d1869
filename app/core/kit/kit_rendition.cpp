/*
 * Reads a stored kit drawing into a rendition, merges the back's changes for the side being
 * painted, and looks up colours by zone or palette slot. A wrongly typed template or params number
 * throws, while unknown names, bad colours and other misfits give none. The back has its own
 * reader and stays a separate override until forSide lays it over the front. Colour lookups fall
 * back to the body colour when an entry is missing.
 */
#include "app/core/kit/kit_rendition.h"

#include "app/core/kit/kit_hash.h"
#include "app/core/utils/record_format_error.h"

namespace qor {

namespace {

// A present template value must be text; an unknown name is reported as none.
std::optional<KitTemplate> strictTemplate(const QJsonValue& v, bool* invalid) {
  if (!v.isString()) throw RecordFormatError(QStringLiteral("rendition: \"template\" must be a text"));
  auto t = kitTemplateFromJson(v);
  // A flag instead of an early return lets the caller read on, so a wrongly typed params value
  // still throws even when the template name is unknown.
  if (!t) *invalid = true;
  return t;
}

}  // namespace

std::optional<KitBackOverride> KitBackOverride::fromJson(const QJsonValue& v) {
  if (!v.isObject()) return std::nullopt;
  const QJsonObject o = v.toObject();
  KitBackOverride b;
  bool invalid = false;
  const QJsonValue t = o.value(QStringLiteral("template"));
  if (!t.isUndefined() && !t.isNull()) b.kitTemplate = strictTemplate(t, &invalid);
  const QJsonValue zones = o.value(QStringLiteral("zones"));
  if (!zones.isUndefined() && !zones.isNull()) {
    if (!zones.isObject()) return std::nullopt;
    KitZoneColours map;
    const QJsonObject zo = zones.toObject();
    for (auto it = zo.begin(); it != zo.end(); ++it) {
      // The key is wrapped as a JSON text so that the zone reader can check it. One unknown zone
      // or bad colour rejects the whole override instead of being skipped.
      const auto zone = kitZoneFromJson(QJsonValue(it.key()));
      const auto colour = it.value().isString() ? KitRgb::fromHex(it.value().toString()) : std::nullopt;
      if (!zone || !colour) return std::nullopt;
      map.insert(*zone, *colour);
    }
    // An empty map changes no colour, so it counts as none.
    if (!map.isEmpty()) b.zones = map;
  }
  const QJsonValue params = o.value(QStringLiteral("params"));
  if (!params.isUndefined() && !params.isNull()) {
    if (!params.isObject()) return std::nullopt;
    b.params = KitParams::fromJson(params.toObject());
  }
  if (invalid) return std::nullopt;
  return b;
}

std::optional<KitRendition> KitRendition::fromJson(const QJsonValue& v) {
  if (!v.isObject()) return std::nullopt;
  const QJsonObject o = v.toObject();
  KitRendition r;
  bool invalid = false;
  const QJsonValue t = o.value(QStringLiteral("template"));
  if (t.isUndefined() || t.isNull()) return std::nullopt;
  auto tpl = strictTemplate(t, &invalid);
  const QJsonValue zones = o.value(QStringLiteral("zones"));
  if (!zones.isObject()) return std::nullopt;
  // Unlike a back override, the front must give a colour for each zone; extra keys are not looked
  // at.
  for (KitZone z : allKitZones()) {
    const QJsonValue c = zones.toObject().value(jsonName(z));
    const auto colour = c.isString() ? KitRgb::fromHex(c.toString()) : std::nullopt;
    if (!colour) return std::nullopt;
    r.zones.insert(z, *colour);
  }
  // A null "params" reads as the defaults, like the kit's own reader.
  const QJsonValue params = o.value(QStringLiteral("params"));
  if (params.isObject()) r.params = KitParams::fromJson(params.toObject());
  const QJsonValue back = o.value(QStringLiteral("back"));
  if (!back.isUndefined() && !back.isNull()) {
    r.back = KitBackOverride::fromJson(back);
    if (!r.back) return std::nullopt;
  }
  if (invalid || !tpl) return std::nullopt;
  r.kitTemplate = *tpl;
  return r;
}

// The front comes back with its override still attached. For the back, template and params replace
// the front's as a whole, but zones merge one by one: a front with red body and white sleeves
// under a back with only a blue body gives blue body and white sleeves. Layers, slot colours and
// v3 carry over unchanged.
KitRendition KitRendition::forSide(KitSide side) const {
  if (side == KitSide::front || !back) return *this;
  KitRendition r = *this;
  // Cleared so that asking the result for its back again changes nothing.
  r.back.reset();
  if (back->kitTemplate) r.kitTemplate = *back->kitTemplate;
  if (back->zones)
    for (auto it = back->zones->begin(); it != back->zones->end(); ++it) r.zones.insert(it.key(), it.value());
  if (back->params) r.params = *back->params;
  return r;
}

KitRendition KitRendition::withV3(std::optional<KitV3Look> look) const {
  KitRendition r = *this;
  r.v3 = std::move(look);
  return r;
}

KitRgb KitRendition::colourOf(KitZone zone) const {
  if (auto it = zones.find(zone); it != zones.end()) return it.value();
  return zones.value(KitZone::body);
}

KitRgb KitRendition::slotColour(PaletteSlot slot) const {
  if (slotColours)
    if (auto it = slotColours->find(slot); it != slotColours->end()) return it.value();
  return zones.value(KitZone::body);
}

const KitRendition& KitRendition::undrawnKit(bool dark) {
  auto build = [](const char* surface, const char* border, const char* muted) {
    KitRendition r;
    const KitRgb s = *KitRgb::fromHex(QString::fromLatin1(surface));
    const KitRgb b = *KitRgb::fromHex(QString::fromLatin1(border));
    r.zones = {{KitZone::body, s},
               {KitZone::sleeves, b},
               {KitZone::collar, b},
               {KitZone::sides, s},
               {KitZone::pattern, *KitRgb::fromHex(QString::fromLatin1(muted))}};
    r.undrawn = true;
    return r;
  };
  // Both are built on the first call and kept, so the returned reference stays valid for later
  // painting.
  static const KitRendition light = build("#EEF1F5", "#D0D7DE", "#636C76");
  static const KitRendition darkKit = build("#1C2333", "#30363D", "#6E7681");
  return dark ? darkKit : light;
}

size_t qHash(const KitRendition& r, size_t seed) {
  size_t h = kithash::combine(seed, r.kitTemplate, r.params, r.undrawn, r.layers);
  for (KitZone z : allKitZones()) h = kithash::combine(h, r.colourOf(z));
  if (r.slotColours)
    for (PaletteSlot s : allPaletteSlots()) h = kithash::combine(h, r.slotColour(s));
  // Only the number of back zones goes in, with -1 for no map. Backs that differ only in those
  // colours share a hash, and operator== tells them apart.
  if (r.back) h = kithash::combine(h, r.back->kitTemplate, r.back->params, r.back->zones ? r.back->zones->size() : -1);
  return h;
}

}  // namespace qor
