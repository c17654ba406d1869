/*
 * Builds a team's identity from its row and the design JSON inside it, then answers questions
 * about its look. fromRow takes the row's own values and passes them to fromJson, which fills the
 * gaps from the JSON. Colours are stored by slot, so the kit's body refers to a slot and colorOf
 * finds the colour for it.
 */
#include "app/core/models/team_identity.h"

#include "app/core/utils/strict_fields.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qor {

// The match is exact and case-sensitive: "Primary" gives none.
std::optional<PaletteSlot> paletteSlotFromName(const QString& name) {
  if (name == "primary"_L1) return PaletteSlot::primary;
  if (name == "secondary"_L1) return PaletteSlot::secondary;
  if (name == "accent"_L1) return PaletteSlot::accent;
  if (name == "tertiary"_L1) return PaletteSlot::tertiary;
  if (name == "quaternary"_L1) return PaletteSlot::quaternary;
  return std::nullopt;
}

// A missing card_design becomes an empty object, so the row's values still make an identity with
// the default primary colour.
TeamIdentity TeamIdentity::fromRow(const QJsonObject& row) {
  const QJsonObject json = strict::objectOrEmpty(row, "card_design"_L1);
  return fromJson(json, strict::text(row, "name"_L1, QString()), strict::optText(row, "tag"_L1),
                  strict::optText(row, "logo_url"_L1), strict::optText(row, "banner_url"_L1),
                  strict::optInt(row, "founded_year"_L1));
}

TeamIdentity TeamIdentity::fromJson(const QJsonObject& json, const QString& name, std::optional<QString> tag,
                                    std::optional<QString> logoUrl, std::optional<QString> bannerUrl,
                                    std::optional<int> foundedYear) {
  TeamIdentity id;
  id.json = json;
  id.name = name;

  const QJsonObject colors = strict::objectOrEmpty(json, "colors"_L1);
  // The colours object wins over the older flat key. With neither, primaryHex keeps its default,
  // so there is always a primary colour.
  if (auto primary = strict::optText(colors, "primary"_L1))
    id.primaryHex = *primary;
  else if (auto legacy = strict::optText(json, "primary_hex"_L1))
    id.primaryHex = *legacy;
  id.secondaryHex = strict::optText(colors, "secondary"_L1);
  if (!id.secondaryHex) id.secondaryHex = strict::optText(json, "secondary_hex"_L1);
  // Unlike the first two, these three slots have no flat key to fall back on.
  id.accentHex = strict::optText(colors, "accent"_L1);
  id.tertiaryHex = strict::optText(colors, "tertiary"_L1);
  id.quaternaryHex = strict::optText(colors, "quaternary"_L1);

  // The kit names its colours by slot; a zone it leaves out (or names an
  // unknown slot for) keeps the zone's default, primary for the body.
  if (auto kit = strict::object(json, "kit"_L1))
    if (auto zones = strict::object(*kit, "zones"_L1)) {
      const QJsonValue body = zones->value("body"_L1);
      if (body.isString())
        if (auto slot = paletteSlotFromName(body.toString())) id.kitBodySlot = *slot;
    }

  // An argument that holds a value wins even if its text is empty; the JSON is asked only when the
  // argument is none.
  id.tag = tag ? tag : strict::optText(json, "tag"_L1);
  id.logoUrl = logoUrl ? logoUrl : strict::optText(json, "logo_url"_L1);
  id.bannerUrl = bannerUrl ? bannerUrl : strict::optText(json, "banner_url"_L1);
  id.foundedYear = foundedYear ? foundedYear : strict::optInt(json, "founded_year"_L1);
  return id;
}

// Only the primary slot is sure to give a colour; callers must handle none for the other four.
std::optional<QString> TeamIdentity::colorOf(PaletteSlot slot) const {
  switch (slot) {
    case PaletteSlot::primary:
      return primaryHex;
    case PaletteSlot::secondary:
      return secondaryHex;
    case PaletteSlot::accent:
      return accentHex;
    case PaletteSlot::tertiary:
      return tertiaryHex;
    case PaletteSlot::quaternary:
      return quaternaryHex;
  }
  return std::nullopt;
}

// The tag comes first: " wolf " gives "WOL". A one-word name gives its first three letters,
// "Falcons" to "FAL", and longer names give initials, "Red Iron Wheel Club" to "RIW".
QString TeamIdentity::monogram() const {
  const QString t = tag.value_or(QString()).trimmed();
  if (!t.isEmpty()) return (t.size() > 3 ? t.left(3) : t).toUpper();
  static const QRegularExpression blanks(u"\\s+"_s);
  // Runs of blanks count as one break and empty parts are skipped, so each word has a first
  // character for the initials below.
  const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
  if (words.isEmpty()) return u"?"_s;
  if (words.size() == 1) {
    const QString& w = words.first();
    return (w.size() > 3 ? w.left(3) : w).toUpper();
  }
  QString initials;
  for (qsizetype i = 0; i < words.size() && i < 3; ++i) initials.append(words[i].front());
  return initials.toUpper();
}

}  // namespace qor
