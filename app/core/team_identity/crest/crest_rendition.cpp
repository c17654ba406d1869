/*
 * Resolves a crest's palette slots into concrete colours, giving a flat value that can be compared
 * and hashed. The overload for a TeamIdentity wraps that identity's colour lookups in a Palette
 * and passes them to the overload for a CrestSpec, which does the resolving. Details that would
 * not be drawn, such as a second emblem under a single arrangement, are brought to one fixed form
 * on the way. The hash reads the same members as the equality, so a member added to the struct
 * belongs in both.
 */
#include "app/core/team_identity/crest/crest_rendition.h"

#include "app/core/team_identity/team_identity.h"

#include <QHashFunctions>

#include <algorithm>

namespace qor {

// The spec's mode is not carried over, so a choice between logo and drawn crest has to be made
// from the spec itself.
CrestRendition CrestRendition::of(const CrestSpec& spec, const Palette& palette) {
  CrestRendition r;
  // This order is the order of the rainbow colours, with primary last. With primary as the field
  // and neither tertiary nor quaternary set, the list is secondary, accent.
  for (PaletteSlot slot : {PaletteSlot::secondary, PaletteSlot::accent, PaletteSlot::tertiary, PaletteSlot::quaternary,
                           PaletteSlot::primary}) {
    if (slot == spec.field) continue;
    // Only these two slots may drop out for being unset; the other three are added with whatever
    // colour the palette gives for them.
    if ((slot == PaletteSlot::tertiary || slot == PaletteSlot::quaternary) && !palette.isSet(slot)) continue;
    r.rainbowColors.append(palette.colorOf(slot));
  }
  r.shape = spec.shape;
  r.fieldSplit = spec.fieldSplit;
  r.field = palette.colorOf(spec.field);
  r.fieldSecond = palette.colorOf(spec.fieldSecond);
  r.emblem = spec.emblem;
  r.emblemColor = palette.colorOf(spec.emblemColor);
  r.monogramStyle = spec.monogramStyle;
  if (spec.hasSecondEmblem()) {
    r.emblem2 = spec.emblem2;
    r.arrangement = spec.arrangement;
  } else {
    // Fixed values here keep an undrawn emblem out of the comparison: "star" with a single
    // arrangement and "none" with a pair both end as none, single.
    r.emblem2 = QStringLiteral("none");
    r.arrangement = CrestArrangement::single;
  }
  r.emblem2Color = palette.colorOf(spec.emblem2Color);
  if (spec.border) r.border = palette.colorOf(*spec.border);
  // A spec read from JSON can hold any width, so the range is enforced here: 7 becomes 4 and -2
  // becomes 0.
  r.borderWidth = std::clamp(spec.borderWidth, 0, 4);
  r.ringText = spec.ringText;
  r.ribbon = spec.ribbon;
  return r;
}

CrestRendition CrestRendition::of(const TeamIdentity& identity) {
  // Both lambdas hold the identity by reference, so this palette must not outlive the call.
  Palette palette{[&identity](PaletteSlot s) { return identity.colorOf(s); },
                  [&identity](PaletteSlot s) { return identity.isSlotSet(s); }};
  return of(identity.crest(), palette);
}

bool CrestRendition::operator==(const CrestRendition& o) const {
  return shape == o.shape && fieldSplit == o.fieldSplit && field == o.field && fieldSecond == o.fieldSecond &&
         rainbowColors == o.rainbowColors && emblem == o.emblem && emblemColor == o.emblemColor &&
         monogramStyle == o.monogramStyle && emblem2 == o.emblem2 && emblem2Color == o.emblem2Color &&
         arrangement == o.arrangement && border == o.border && borderWidth == o.borderWidth &&
         ringText == o.ringText && ribbon == o.ribbon;
}

// Equal renditions must hash alike. The order of the steps matters too, since each result is the
// seed of the next.
size_t qHash(const CrestRendition& r, size_t seed) {
  QtPrivate::QHashCombine combine;
  seed = combine(seed, int(r.shape));
  seed = combine(seed, int(r.fieldSplit));
  seed = combine(seed, r.field.rgba());
  seed = combine(seed, r.fieldSecond.rgba());
  for (const QColor& c : r.rainbowColors) seed = combine(seed, c.rgba());
  seed = combine(seed, r.emblem);
  seed = combine(seed, r.emblemColor.rgba());
  seed = combine(seed, int(r.monogramStyle));
  seed = combine(seed, r.emblem2);
  seed = combine(seed, r.emblem2Color.rgba());
  seed = combine(seed, int(r.arrangement));
  seed = combine(seed, r.border ? r.border->rgba() : 0u);
  // Tells a missing border from a fully transparent black one, whose rgba value is also 0.
  seed = combine(seed, r.border.has_value());
  seed = combine(seed, r.borderWidth);
  seed = combine(seed, r.ringText);
  seed = combine(seed, r.ribbon);
  return seed;
}

}  // namespace qor
