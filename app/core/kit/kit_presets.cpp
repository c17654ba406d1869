/*
 * Translates between the classic kit templates and layered stacks, and defines the built-in
 * designs. presetFor() builds the layers of a template from zones and parameters. templateLookOf()
 * goes the other way: it reads likely parameters out of the layers, rebuilds them with presetFor()
 * and accepts the result only if both are equal. A change to how presetFor() encodes a template
 * therefore needs the matching change in templateLookOf(). legacyLookOf() falls back to an
 * approximation when there is no exact match.
 */
#include "app/core/kit/kit_presets.h"

#include <cmath>

namespace qor {

namespace {

// Presets store values at three decimals, so that a rebuilt stack can equal a stored one exactly:
// 1 / 1.5 becomes 0.667.
double r3(double x) {
  return std::round(x * 1000.0) / 1000.0;
}
double r2(double x) {
  return std::round(x * 100.0) / 100.0;
}

// Works on its own copy, so the caller's section keeps its opacity.
KitSection withOpacity(KitSection s, double o) {
  s.opacity = o;
  return s;
}

KitSection patterned(PaletteSlot slot, KitPattern p, PaletteSlot patternSlot, double tiling, int angle, double o) {
  KitSection s = KitSection::plain(slot);
  s.pattern = p;
  s.patternSlot = patternSlot;
  s.tiling = tiling;
  s.angle = angle;
  s.opacity = o;
  return s;
}

// Fills only the front stack and leaves the back unset. The sleeves, collar and sides come from
// the zones, whatever the partition.
KitLayers build(const KitZoneSlots& zones, KitPartition p, QList<KitSection> sections, int angle = 0,
                double size = 1.0) {
  KitLayers l;
  l.front.partition = p;
  l.front.angle = angle;
  l.front.size = size;
  l.front.sections = std::move(sections);
  l.parts = KitParts::fromZones(zones);
  return l;
}

}  // namespace

// Not every template uses every parameter: halves and quarters take only the opacity, and solid
// takes none. Unused parameters leave no trace in the layers, so templateLookOf() reports their
// defaults.
KitLayers presetFor(KitTemplate t, const KitZoneSlots& zones, const KitParams& params) {
  const PaletteSlot B = zoneSlot(zones, KitZone::body);
  const PaletteSlot Q = zoneSlot(zones, KitZone::pattern);
  const double s = params.scale;
  const int a = params.angle;
  const double o3 = r3(params.opacity);
  const KitSection plainB = KitSection::plain(B);
  const KitSection plainQ = withOpacity(KitSection::plain(Q), o3);
  switch (t) {
    case KitTemplate::solid:
      return build(zones, KitPartition::plain, {plainB});
    case KitTemplate::centreStripe:
      return build(zones, KitPartition::pale, {plainB, plainQ}, 0, r3(s));
    case KitTemplate::hoops:
      // Stripes are built as upright columns, so hoops turn them by 90 degrees. The scale becomes
      // the tiling, and a larger scale gives narrower hoops.
      return build(zones, KitPartition::plain, {patterned(B, KitPattern::stripes, Q, r3(s), 90, o3)});
    case KitTemplate::panels:
      return build(zones, KitPartition::chief, {plainB, plainQ}, 0, 1.6);
    case KitTemplate::chevron:
      return build(zones, KitPartition::plain, {patterned(B, KitPattern::zigzag, Q, r3(s), a, o3)});
    case KitTemplate::halves:
      return build(zones, KitPartition::perPale, {plainB, plainQ});
    case KitTemplate::sash:
      return build(zones, KitPartition::fess, {plainB, plainQ}, a, r3(s * 1.2));
    // The band is 1.2 times the scale, a factor that templateLookOf() divides out again.
    case KitTemplate::fade:
      return build(zones, KitPartition::plain, {patterned(B, KitPattern::fade, Q, 1.0, a, o3)});
    case KitTemplate::bands:
      return build(zones, KitPartition::plain, {patterned(B, KitPattern::stripes, Q, 2.5, 90, o3)});
    case KitTemplate::quarters:
      // The four sections alternate so that equal colours meet diagonally.
      return build(zones, KitPartition::quarterly, {plainB, plainQ, plainQ, plainB});
    case KitTemplate::pinstripes:
      // The tiling is the inverse of the scale, so a larger scale spreads the lines: scale 2 gives
      // tiling 0.5 and a spacing of 17.28.
      return build(zones, KitPartition::plain, {patterned(B, KitPattern::pinstripes, Q, r3(1.0 / s), a, o3)});
    case KitTemplate::blocks:
      // The body colour is in the middle section here, not the first, so templateLookOf() reads
      // the two slots the other way round.
      return build(zones, KitPartition::tiercedFess, {plainQ, plainB, plainQ}, 0, r3(s));
  }
  // Reached only by a value outside the enumeration, which is drawn as solid.
  return build(zones, KitPartition::plain, {plainB});
}

// The switch only gathers candidate values from where presetFor() puts them; the comparison at the
// end decides. A stack with too few sections gives none before a missing section is read.
std::optional<KitTemplateLook> templateLookOf(KitTemplate t, const KitLayers& layers, const KitZoneSlots& zones) {
  const KitStack& f = layers.front;
  // Presets never have a back stack, so layers with one cannot match.
  if (layers.back || f.sections.isEmpty()) return std::nullopt;
  const KitSection& first = f.sections.first();
  PaletteSlot body = first.slot;
  PaletteSlot pattern = zoneSlot(zones, KitZone::pattern);
  KitParams p;
  switch (t) {
    case KitTemplate::solid:
      break;
    case KitTemplate::centreStripe:
    case KitTemplate::panels:
    case KitTemplate::halves:
    case KitTemplate::sash:
    case KitTemplate::quarters:
      if (f.sections.size() < 2) return std::nullopt;
      pattern = f.sections.at(1).slot;
      p.opacity = f.sections.at(1).opacity;
      // Of these templates, centreStripe keeps its scale directly in the size and sash is handled
      // below. The others do not store a scale, so it stays at 1.
      p.scale = t == KitTemplate::centreStripe ? f.size : 1.0;
      if (t == KitTemplate::sash) {
        p.angle = f.angle;
        // Undoes the factor from presetFor(), and rounding removes the floating-point remainder:
        // scale 1.11 gives size 1.332 and then 1.11 again.
        p.scale = r2(f.size / 1.2);
      }
      break;
    case KitTemplate::blocks:
      if (f.sections.size() < 2) return std::nullopt;
      body = f.sections.at(1).slot;
      pattern = first.slot;
      p.opacity = first.opacity;
      p.scale = f.size;
      break;
    case KitTemplate::hoops:
    case KitTemplate::chevron:
    case KitTemplate::fade:
    case KitTemplate::bands:
    case KitTemplate::pinstripes:
      pattern = first.patternSlot;
      p.opacity = first.opacity;
      p.scale = (t == KitTemplate::hoops || t == KitTemplate::chevron) ? first.tiling : 1.0;
      // Two decimals recover the scale from the rounded inverse: 1.5 is stored as 0.667, whose
      // inverse 1.499 rounds to 1.5. The check keeps a zero tiling from dividing.
      if (t == KitTemplate::pinstripes && first.tiling > 0) p.scale = r2(1.0 / first.tiling);
      if (t == KitTemplate::chevron || t == KitTemplate::fade || t == KitTemplate::pinstripes) p.angle = first.angle;
      break;
  }
  // Values outside these limits are not accepted as a classic look, even if the layers would
  // match.
  if (p.scale < 0.5 || p.scale > 2 || p.opacity < 0.2 || p.opacity > 1) return std::nullopt;
  KitZoneSlots proposed;
  proposed.insert(KitZone::body, body);
  // A part without its own slot takes a fallback: the sleeves use the given zones, the sides use
  // the body colour just found.
  proposed.insert(KitZone::sleeves, layers.parts.sleeves.slot.value_or(zoneSlot(zones, KitZone::sleeves)));
  proposed.insert(KitZone::collar, layers.parts.collar);
  proposed.insert(KitZone::sides, layers.parts.sides.slot.value_or(body));
  proposed.insert(KitZone::pattern, pattern);
  // Catches whatever the switch did not read, such as extra sections or a symbol, since the
  // rebuilt preset would lack it.
  if (!(presetFor(t, proposed, p) == layers)) return std::nullopt;
  return KitTemplateLook{p, proposed};
}

// Always gives a look. Without an exact match the parameters stay at their defaults and only the
// colour slots are carried over.
KitTemplateLook legacyLookOf(KitTemplate t, const KitLayers& layers, const KitZoneSlots& zones) {
  if (auto look = templateLookOf(t, layers, zones)) return *look;
  const QList<KitSection>& sections = layers.front.sections;
  const PaletteSlot body = sections.isEmpty() ? zoneSlot(zones, KitZone::body) : sections.first().slot;
  PaletteSlot pattern = zoneSlot(zones, KitZone::pattern);
  // The second colour comes from the second section if there is one, else from the pattern of a
  // single section, else from the zones.
  if (sections.size() >= 2)
    pattern = sections.at(1).slot;
  else if (!sections.isEmpty() && sections.first().pattern)
    pattern = sections.first().patternSlot;
  KitTemplateLook look;
  look.zones.insert(KitZone::body, body);
  look.zones.insert(KitZone::sleeves, layers.parts.sleeves.slot.value_or(zoneSlot(zones, KitZone::sleeves)));
  look.zones.insert(KitZone::collar, layers.parts.collar);
  look.zones.insert(KitZone::sides, layers.parts.sides.slot.value_or(body));
  look.zones.insert(KitZone::pattern, pattern);
  return look;
}

const QList<KitPresetDef>& builtInKitPresets() {
  // Built on the first call and shared afterwards, so returned references stay valid for the rest
  // of the run.
  static const QList<KitPresetDef> presets = [] {
    QList<KitPresetDef> out;
    // The classic templates come first with default parameters; the twelve extra designs follow in
    // the order appended here.
    for (KitTemplate t : allKitTemplates())
      out.append({jsonName(t), label(t), t, [t](const KitZoneSlots& z) { return presetFor(t, z); }});
    // Makes a builder for a two-section design. The partition and size are captured by value; the
    // zones are read when the builder runs, so one preset works with any colours.
    auto two = [](KitPartition p, double size = 1.0) {
      return [p, size](const KitZoneSlots& z) {
        return build(z, p,
                     {KitSection::plain(zoneSlot(z, KitZone::body)), KitSection::plain(zoneSlot(z, KitZone::pattern))},
                     0, size);
      };
    };
    out.append(
        {QStringLiteral("chest_band"), QStringLiteral("Chest band"), KitTemplate::bands, two(KitPartition::fess)});
    out.append({QStringLiteral("shoulder_yoke"), QStringLiteral("Shoulder yoke"), KitTemplate::panels,
                two(KitPartition::chief)});
    out.append({QStringLiteral("side_stripes"), QStringLiteral("Side stripes"), KitTemplate::solid,
                two(KitPartition::sidePanels)});
    out.append({QStringLiteral("diagonal_split"), QStringLiteral("Diagonal split"), KitTemplate::sash,
                two(KitPartition::perBend)});
    out.append({QStringLiteral("vee"), QStringLiteral("Vee"), KitTemplate::chevron, two(KitPartition::perChevron)});
    out.append(
        {QStringLiteral("thirds"), QStringLiteral("Thirds"), KitTemplate::centreStripe, [](const KitZoneSlots& z) {
           const PaletteSlot B = zoneSlot(z, KitZone::body);
           return build(z, KitPartition::tiercedPale,
                        {KitSection::plain(B), KitSection::plain(zoneSlot(z, KitZone::pattern)), KitSection::plain(B)});
         }});
    out.append(
        {QStringLiteral("sleeve_bands"), QStringLiteral("Sleeve bands"), KitTemplate::solid, [](const KitZoneSlots& z) {
           KitLayers l = build(z, KitPartition::plain, {KitSection::plain(zoneSlot(z, KitZone::body))});
           // Replaces the sleeves that build() derived from the zones. The values are positional
           // and must follow the member order of KitPart.
           l.parts.sleeves = KitPart{zoneSlot(z, KitZone::sleeves),
                                     KitPattern::stripes,
                                     zoneSlot(z, KitZone::pattern),
                                     std::nullopt,
                                     1.5,
                                     90};
           return l;
         }});
    out.append({QStringLiteral("checker"), QStringLiteral("Checker"), KitTemplate::quarters, [](const KitZoneSlots& z) {
                  KitSection checks = patterned(zoneSlot(z, KitZone::body), KitPattern::checky,
                                                zoneSlot(z, KitZone::pattern), 1.0, 0, 1.0);
                  // The checks use the sleeve colour as their second colour, beside the pattern
                  // colour.
                  checks.patternSlot2 = zoneSlot(z, KitZone::sleeves);
                  return build(z, KitPartition::fess, {KitSection::plain(zoneSlot(z, KitZone::body)), checks}, 0, 1.5);
                }});
    // Makes a builder for one pattern over the whole body; the flag adds the sleeve colour as a
    // second pattern colour.
    auto single = [](KitPattern p, bool second) {
      return [p, second](const KitZoneSlots& z) {
        KitSection s = patterned(zoneSlot(z, KitZone::body), p, zoneSlot(z, KitZone::pattern), 1.0, 0, 1.0);
        if (second) s.patternSlot2 = zoneSlot(z, KitZone::sleeves);
        return build(z, KitPartition::plain, {s});
      };
    };
    out.append(
        {QStringLiteral("polka"), QStringLiteral("Polka"), KitTemplate::solid, single(KitPattern::polka, false)});
    out.append({QStringLiteral("hex_mesh"), QStringLiteral("Hex mesh"), KitTemplate::solid,
                single(KitPattern::hexmesh, false)});
    out.append({QStringLiteral("camo"), QStringLiteral("Camo"), KitTemplate::solid, single(KitPattern::camo, true)});
    out.append({QStringLiteral("stripe_pair"), QStringLiteral("Stripe pair"), KitTemplate::centreStripe,
                [](const KitZoneSlots& z) {
                  // A centre stripe of half width in the pattern colour carries pinstripes in the
                  // body colour.
                  return build(z, KitPartition::pale,
                               {KitSection::plain(zoneSlot(z, KitZone::body)),
                                patterned(zoneSlot(z, KitZone::pattern), KitPattern::pinstripes,
                                          zoneSlot(z, KitZone::body), 1.5, 0, 1.0)},
                               0, 0.5);
                }});
    return out;
  }();
  return presets;
}

}  // namespace qor
