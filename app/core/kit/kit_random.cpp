/*
 * Generates random layered kits in a team's palette and converts drawn renditions into layers.
 * Both paths deal in palette slots rather than colours: random kits pick slots that contrast with
 * their neighbours, while conversions map each colour to its nearest slot and then use
 * presetFor(). Random results depend on the order of draws, so adding, removing or moving one
 * changes the kit that a given seed produces.
 */
#include "app/core/kit/kit_random.h"

#include "app/core/kit/kit_presets.h"

#include <limits>

namespace qor {

namespace {

// Joins 26 high and 27 low bits into the 53 bits a double holds exactly, giving a value from 0 up
// to but not including 1.
double fraction(QRandomGenerator& random) {
  const quint64 hi = random.bounded(1u << 26);
  const quint64 lo = random.bounded(1u << 27);
  return double((hi << 27) + lo) / double(1ull << 53);
}

int below(QRandomGenerator& random, int n) {
  return int(random.bounded(quint32(n)));
}

bool standsApart(const KitTeamPalette& palette, PaletteSlot a, PaletteSlot b) {
  return contrastRatio(palette.colourOf(a), palette.colourOf(b)) >= 1.5;
}

// Chooses at random among the slots that contrast enough with every slot to avoid. If there are
// none, it takes the slot whose weakest contrast is highest, without a draw. The palette must
// offer at least one slot.
PaletteSlot pickApart(const KitTeamPalette& palette, const QList<PaletteSlot>& avoid, QRandomGenerator& random) {
  const QList<PaletteSlot> set = palette.setSlots();
  QList<PaletteSlot> candidates;
  for (PaletteSlot s : set) {
    bool apart = true;
    for (PaletteSlot a : avoid) apart = apart && standsApart(palette, s, a);
    if (apart) candidates.append(s);
  }
  if (!candidates.isEmpty()) return candidates.at(below(random, int(candidates.size())));
  PaletteSlot best = set.first();
  double bestScore = -1;
  for (PaletteSlot s : set) {
    // A slot is judged by its worst pairing: contrasts of 1.2 and 1.4 beat 1.1 and 3.0.
    double score = std::numeric_limits<double>::max();
    for (PaletteSlot a : avoid) score = std::min(score, contrastRatio(palette.colourOf(s), palette.colourOf(a)));
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  return best;
}

KitZoneSlots mapZones(const KitRendition& r, const KitTeamPalette& palette) {
  KitZoneSlots zones;
  for (KitZone z : allKitZones()) zones.insert(z, nearestSlot(palette, r.colourOf(z)));
  return zones;
}

// The stack as the classic painter shows it on the back of these templates.
KitStack mirroredForBack(KitStack stack, KitTemplate t) {
  if (t == KitTemplate::halves && stack.sections.size() == 2) {
    std::swap(stack.sections[0], stack.sections[1]);
  } else if (t == KitTemplate::quarters && stack.sections.size() == 4) {
    // Swaps left and right within each row, so the upper and lower pairs stay in place.
    std::swap(stack.sections[0], stack.sections[1]);
    std::swap(stack.sections[2], stack.sections[3]);
  } else if (t == KitTemplate::sash) {
    // Mirroring reverses the turn: 45 becomes 315, and the outer modulo keeps 0 at 0 instead of
    // 360.
    stack.angle = (360 - stack.angle % 360) % 360;
  }
  return stack;
}

}  // namespace

PaletteSlot nearestSlot(const KitTeamPalette& palette, const KitRgb& c) {
  PaletteSlot best = PaletteSlot::primary;
  double bestDistance = std::numeric_limits<double>::max();
  for (PaletteSlot s : palette.setSlots()) {
    const KitRgb p = palette.colourOf(s);
    const double dr = (p.r - c.r) / 255.0, dg = (p.g - c.g) / 255.0, db = (p.b - c.b) / 255.0;
    // Squared distance orders the slots just as the true distance would. On a tie the earlier slot
    // wins.
    const double d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = s;
    }
  }
  return best;
}

KitLayers randomKitLayers(const KitTeamPalette& palette, const KitZoneSlots& zones, QRandomGenerator& random,
                          const QStringList& emblemChoices, const QStringList& knownSymbols) {
  QStringList emblems;
  for (const QString& id : emblemChoices)
    if (knownSymbols.contains(id)) emblems.append(id);
  const PaletteSlot sleeve = zones.value(KitZone::sleeves, PaletteSlot::secondary);
  // Draws from the first 18 partitions, so the list must have at least that many.
  const KitPartition partition = allKitPartitions().at(below(random, 18));
  QList<KitSection> sections;
  for (int i = 0; i < sectionCount(partition); ++i) {
    QList<PaletteSlot> avoid;
    // The first section must stand apart from the sleeves. Later ones avoid the section before
    // them and, from the third on, the first section too.
    if (i == 0) avoid = {sleeve};
    if (i >= 1) avoid.append(sections.at(i - 1).slot);
    if (i >= 2) avoid.append(sections.first().slot);
    KitSection s = KitSection::plain(pickApart(palette, avoid, random));
    if (fraction(random) < 0.4) {
      s.pattern = allKitPatterns().at(below(random, 14));
      s.patternSlot = pickApart(palette, {s.slot}, random);
      s.tiling = QList<double>{0.75, 1.0, 1.5, 2.0}.at(below(random, 4));
      // Zero is listed twice, so half of the patterns stay unturned.
      s.angle = QList<int>{0, 0, 45, 90}.at(below(random, 4));
    }
    // The draw comes before the emblem check, so it is used up even when no emblem is available.
    if (fraction(random) < 0.25 && !emblems.isEmpty()) {
      const bool row = below(random, 2) == 0;
      s.placement = row ? KitSymbolPlacement::row : KitSymbolPlacement::centre;
      s.instances = row ? 3 : 1;
      s.scale = row ? 0.8 : 1.0;
      s.symbol = emblems.at(below(random, int(emblems.size())));
      s.symbolSlot = pickApart(palette, {s.slot}, random);
    }
    sections.append(s);
  }
  KitLayers l;
  l.front.partition = partition;
  l.front.sections = sections;
  l.parts = KitParts::fromZones(zones);
  return l;
}

// Gives none for a missing or undrawn rendition. The sleeves, collar and sides come from the
// front; the back contributes only its stack.
std::optional<KitLayers> stackFromZwiftRendition(const std::optional<KitRendition>& rendition,
                                                 const KitTeamPalette& palette) {
  if (!rendition || rendition->undrawn) return std::nullopt;
  KitLayers layers = presetFor(rendition->kitTemplate, mapZones(*rendition, palette), rendition->params);
  const bool plainBack = !rendition->back || rendition->back->isEmpty();
  // Without a back stack the layered painter mirrors the front on the back,
  // as the classic drawing does.
  if (plainBack) return layers;
  const KitRendition back = rendition->forSide(KitSide::back);
  KitStack stack = presetFor(back.kitTemplate, mapZones(back, palette), back.params).front;
  // The layered painter shows an explicit back as it is, so it carries the
  // mirroring the classic drawing of these templates does on the back.
  layers.back = mirroredForBack(stack, back.kitTemplate);
  return layers;
}

}  // namespace qor
