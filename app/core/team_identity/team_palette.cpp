// The palette side of TeamIdentity: slot colours with their fallbacks,
// contrast, and the palette changes the editors make.
#include "app/core/kit/kit_colour.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_colors.h"

#include <QRegularExpression>
#include <QSet>

namespace qor {

namespace {

// Converts to RGB first, so a colour held as HSV gives the right channels. Alpha is replaced by
// 255: a translucent colour is measured as if it were opaque.
KitRgb rgbOf(const QColor& c) {
  const QColor rgb = c.toRgb();
  return KitRgb{rgb.red(), rgb.green(), rgb.blue(), 255};
}

}  // namespace

// Gives none both for no text and for a text that cannot be read, so callers use the same fallback
// in either case.
std::optional<QColor> hexToColor(const std::optional<QString>& hex) {
  if (!hex) return std::nullopt;
  const auto rgb = KitRgb::fromHex(*hex);
  if (!rgb) return std::nullopt;
  return QColor(rgb->r, rgb->g, rgb->b);
}

// The mask drops alpha, and padding to six digits keeps leading zeros: red 0, green 10, blue 255
// gives "#000AFF".
QString colorToHex(const QColor& color) {
  return QStringLiteral("#%1").arg(color.rgba() & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// The one luminance and contrast of the app's team colours: the kit model's.
double TeamIdentity::relativeLuminance(const QColor& color) {
  // The qor:: prefix is needed: without it the name would resolve to this member instead of the
  // free function. The same holds for contrastRatio.
  return qor::relativeLuminance(rgbOf(color));
}

double TeamIdentity::contrastRatio(const QColor& a, const QColor& b) {
  return qor::contrastRatio(rgbOf(a), rgbOf(b));
}

QColor TeamIdentity::onColor(const QColor& color) {
  const KitRgb on = onColour(rgbOf(color));
  return QColor(on.r, on.g, on.b);
}

// The fallback also covers a stored text that is no readable colour, so painters get a colour even
// before validation.
QColor TeamIdentity::primaryColor() const {
  return hexToColor(d_->primaryHex).value_or(QorColors::background());
}

QColor TeamIdentity::secondaryColor() const {
  return hexToColor(d_->secondaryHex).value_or(QorColors::primary());
}

QColor TeamIdentity::accentColor() const {
  return hexToColor(d_->accentHex).value_or(QorColors::primary());
}

QColor TeamIdentity::colorOf(PaletteSlot slot) const {
  switch (slot) {
    case PaletteSlot::primary:
      return primaryColor();
    case PaletteSlot::secondary:
      return secondaryColor();
    case PaletteSlot::accent:
      return accentColor();
    case PaletteSlot::tertiary:
      if (auto c = hexToColor(d_->tertiaryHex)) return *c;
      return primaryColor();
    case PaletteSlot::quaternary:
      if (auto c = hexToColor(d_->quaternaryHex)) return *c;
      return primaryColor();
  }
  // Reached only for a value outside the enum.
  return primaryColor();
}

// Looks at presence, not at whether the text can be read. A malformed tertiary is therefore set,
// while colorOf gives the primary colour for it.
bool TeamIdentity::isSlotSet(PaletteSlot slot) const {
  if (slot == PaletteSlot::tertiary) return d_->tertiaryHex.has_value();
  if (slot == PaletteSlot::quaternary) return d_->quaternaryHex.has_value();
  return true;
}

QList<QColor> TeamIdentity::sponsorPalette() const {
  QList<QColor> out;
  for (PaletteSlot s : enumMembers<PaletteSlot>())
    if (isSlotSet(s)) out.append(colorOf(s));
  return out;
}

PaletteSlot TeamIdentity::darkestSlot() const {
  PaletteSlot darkest = PaletteSlot::primary;
  double lowest = relativeLuminance(colorOf(darkest));
  for (PaletteSlot s : enumMembers<PaletteSlot>()) {
    if (!isSlotSet(s)) continue;
    const double l = relativeLuminance(colorOf(s));
    // Strictly lower, so on a tie the earlier slot stays. Starting from primary is sound because
    // it always counts as set.
    if (l < lowest) {
      lowest = l;
      darkest = s;
    }
  }
  return darkest;
}

// Uses the resolved colours, so an unset secondary is compared through its fallback. Two equal
// colours have a contrast of 1 and count as too close.
bool TeamIdentity::coloursTooClose() const {
  return contrastRatio(primaryColor(), secondaryColor()) < 1.5;
}

TeamIdentity TeamIdentity::withKitColours(const QStringList& colours) const {
  static const QRegularExpression hexRule(QRegularExpression::anchoredPattern(QStringLiteral("#[0-9A-Fa-f]{6}")));
  // Invalid entries leave no gap: "#112233", "red", "#abcdef" gives primary "#112233" and
  // secondary "#ABCDEF", and clears the accent.
  QStringList valid;
  for (const QString& c : colours)
    if (hexRule.match(c).hasMatch()) valid.append(c.toUpper());
  if (valid.isEmpty()) return *this;
  TeamIdentityChanges changes;
  changes.primaryHex = valid[0];
  // Passing an empty optional clears the field, whereas tertiary below is left unassigned and so
  // keeps its value.
  changes.secondaryHex = valid.size() > 1 ? std::optional(valid[1]) : std::nullopt;
  changes.accentHex = valid.size() > 2 ? std::optional(valid[2]) : std::nullopt;
  if (valid.size() > 3) changes.tertiaryHex = valid[3];
  return copyWith(changes);
}

TeamIdentity TeamIdentity::withCardSponsors(const QStringList& names) const {
  QSet<QString> kept;
  // Names are compared trimmed on both sides, but the new list itself is stored as given.
  for (const QString& n : names) kept.insert(n.trimmed());
  QList<KitSponsor> sponsors;
  for (const KitSponsor& s : d_->kit.sponsors)
    if (kept.contains(s.name().trimmed())) sponsors.append(s);
  TeamIdentityChanges changes;
  changes.sponsors = names;
  // The loop can only remove sponsors, so an equal count means nothing changed and the kit can
  // stay shared.
  if (sponsors.size() != d_->kit.sponsors.size()) {
    KitSpec kit = d_->kit;
    kit.sponsors = sponsors;
    changes.kit = kit;
  }
  return copyWith(changes);
}

}  // namespace qor
