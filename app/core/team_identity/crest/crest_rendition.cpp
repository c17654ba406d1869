#include "app/core/team_identity/crest/crest_rendition.h"

#include "app/core/models/team_identity.h"
#include "app/core/theme/qor_colors.h"

#include <QHashFunctions>
#include <QRegularExpression>

#include <algorithm>

namespace qor {

namespace {

std::optional<QColor> hexColour(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  QString t = *text;
  if (t.startsWith(u'#')) t.remove(0, 1);
  static const QRegularExpression six(QStringLiteral("^[0-9A-Fa-f]{6}$"));
  if (!six.match(t).hasMatch()) return std::nullopt;
  return QColor::fromRgb(t.toUInt(nullptr, 16) | 0xFF000000u);
}

// The palette's slot colours with their fallbacks: a missing or unreadable
// primary is the page background, secondary and accent the theme's accent,
// tertiary and quaternary the primary.
QColor slotColour(const TeamIdentity& id, PaletteSlot slot) {
  const auto primary = [&] { return hexColour(id.primaryHex).value_or(QorColors::background()); };
  switch (slot) {
    case PaletteSlot::primary:
      return primary();
    case PaletteSlot::secondary:
      return hexColour(id.secondaryHex).value_or(QorColors::primary());
    case PaletteSlot::accent:
      return hexColour(id.accentHex).value_or(QorColors::primary());
    case PaletteSlot::tertiary:
      return hexColour(id.tertiaryHex).value_or(primary());
    case PaletteSlot::quaternary:
      return hexColour(id.quaternaryHex).value_or(primary());
  }
  return primary();
}

}  // namespace

CrestSpec crestSpecOf(const TeamIdentity& identity) {
  const QJsonValue crest = identity.json.value(QStringLiteral("crest"));
  if (crest.isObject()) return CrestSpec::fromJson(crest.toObject());
  const auto text = [&](const char* key) {
    const QJsonValue v = identity.json.value(QLatin1String(key));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
  };
  return CrestSpec::fromV1(text("badge_shape"), text("icon"));
}

CrestRendition CrestRendition::of(const CrestSpec& spec, const Palette& palette) {
  CrestRendition r;
  for (PaletteSlot slot : {PaletteSlot::secondary, PaletteSlot::accent, PaletteSlot::tertiary, PaletteSlot::quaternary,
                           PaletteSlot::primary}) {
    if (slot == spec.field) continue;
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
    r.emblem2 = QStringLiteral("none");
    r.arrangement = CrestArrangement::single;
  }
  r.emblem2Color = palette.colorOf(spec.emblem2Color);
  if (spec.border) r.border = palette.colorOf(*spec.border);
  r.borderWidth = std::clamp(spec.borderWidth, 0, 4);
  r.ringText = spec.ringText;
  r.ribbon = spec.ribbon;
  return r;
}

CrestRendition CrestRendition::of(const TeamIdentity& identity) {
  Palette palette{[&identity](PaletteSlot s) { return slotColour(identity, s); },
                  [&identity](PaletteSlot s) { return identity.colorOf(s).has_value(); }};
  return of(crestSpecOf(identity), palette);
}

bool CrestRendition::operator==(const CrestRendition& o) const {
  return shape == o.shape && fieldSplit == o.fieldSplit && field == o.field && fieldSecond == o.fieldSecond &&
         rainbowColors == o.rainbowColors && emblem == o.emblem && emblemColor == o.emblemColor &&
         monogramStyle == o.monogramStyle && emblem2 == o.emblem2 && emblem2Color == o.emblem2Color &&
         arrangement == o.arrangement && border == o.border && borderWidth == o.borderWidth &&
         ringText == o.ringText && ribbon == o.ribbon;
}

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
  seed = combine(seed, r.border.has_value());
  seed = combine(seed, r.borderWidth);
  seed = combine(seed, r.ringText);
  seed = combine(seed, r.ribbon);
  return seed;
}

}  // namespace qor
