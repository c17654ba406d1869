#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace qor {

// A palette slot of a team identity; the kit and crest name colours by slot.
enum class PaletteSlot { primary, secondary, accent, tertiary, quaternary };

// The slot a stored name gives ("primary", ...); none for anything else.
std::optional<PaletteSlot> paletteSlotFromName(const QString& name);

// What the league reads keep of a team's identity: its row's name, tag,
// pictures and founding year, the five palette colours, the slot that
// colours the kit's body, and the identity JSON itself so that the full
// identity model can be built from it where the look is drawn.
struct TeamIdentity {
  QJsonObject json;  // the identity JSON ("card_design"), as read
  QString name;
  std::optional<QString> tag;
  std::optional<QString> logoUrl;
  std::optional<QString> bannerUrl;
  std::optional<int> foundedYear;
  QString primaryHex = QStringLiteral("#0D1117");
  std::optional<QString> secondaryHex;
  std::optional<QString> accentHex;
  std::optional<QString> tertiaryHex;
  std::optional<QString> quaternaryHex;
  // The kit's body zone slot ("kit"."zones"."body"), primary when the kit names none.
  PaletteSlot kitBodySlot = PaletteSlot::primary;

  // From a row of "teams" or "team_badges": "card_design" (an object, else
  // an empty one) as the identity JSON, "name" (empty when missing), "tag",
  // "logo_url", "banner_url" (texts) and "founded_year" (a number), each
  // row value falling back to the JSON's own key. Throws RecordFormatError
  // for a value of the wrong JSON type.
  static TeamIdentity fromRow(const QJsonObject& row);
  // From the identity JSON and the team name; the given values win over the
  // JSON's keys "tag", "logo_url", "banner_url" and "founded_year".
  static TeamIdentity fromJson(const QJsonObject& json, const QString& name, std::optional<QString> tag = {},
                               std::optional<QString> logoUrl = {}, std::optional<QString> bannerUrl = {},
                               std::optional<int> foundedYear = {});

  // The colour of a slot, none when the identity has none there.
  std::optional<QString> colorOf(PaletteSlot slot) const;
  // The team's short mark: the tag (at most 3 characters) upper-cased, else
  // the initials of up to three words of the name, else "?".
  QString monogram() const;

  bool operator==(const TeamIdentity&) const = default;
};

}  // namespace qor
