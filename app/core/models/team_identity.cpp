#include "app/core/models/team_identity.h"

#include "app/core/utils/strict_fields.h"

#include <QRegularExpression>

namespace qor {

std::optional<PaletteSlot> paletteSlotFromName(const QString& name) {
  if (name == QStringLiteral("primary")) return PaletteSlot::primary;
  if (name == QStringLiteral("secondary")) return PaletteSlot::secondary;
  if (name == QStringLiteral("accent")) return PaletteSlot::accent;
  if (name == QStringLiteral("tertiary")) return PaletteSlot::tertiary;
  if (name == QStringLiteral("quaternary")) return PaletteSlot::quaternary;
  return std::nullopt;
}

TeamIdentity TeamIdentity::fromRow(const QJsonObject& row) {
  const QJsonObject json = strict::objectOrEmpty(row, QStringLiteral("card_design"));
  return fromJson(json, strict::text(row, QStringLiteral("name"), QString()), strict::optText(row, QStringLiteral("tag")),
                  strict::optText(row, QStringLiteral("logo_url")), strict::optText(row, QStringLiteral("banner_url")),
                  strict::optInt(row, QStringLiteral("founded_year")));
}

TeamIdentity TeamIdentity::fromJson(const QJsonObject& json, const QString& name, std::optional<QString> tag,
                                    std::optional<QString> logoUrl, std::optional<QString> bannerUrl,
                                    std::optional<int> foundedYear) {
  TeamIdentity id;
  id.json = json;
  id.name = name;

  const QJsonObject colors = strict::objectOrEmpty(json, QStringLiteral("colors"));
  if (auto primary = strict::optText(colors, QStringLiteral("primary")))
    id.primaryHex = *primary;
  else if (auto legacy = strict::optText(json, QStringLiteral("primary_hex")))
    id.primaryHex = *legacy;
  id.secondaryHex = strict::optText(colors, QStringLiteral("secondary"));
  if (!id.secondaryHex) id.secondaryHex = strict::optText(json, QStringLiteral("secondary_hex"));
  id.accentHex = strict::optText(colors, QStringLiteral("accent"));
  id.tertiaryHex = strict::optText(colors, QStringLiteral("tertiary"));
  id.quaternaryHex = strict::optText(colors, QStringLiteral("quaternary"));

  // The kit names its colours by slot; a zone it leaves out (or names an
  // unknown slot for) keeps the zone's default, primary for the body.
  if (auto kit = strict::object(json, QStringLiteral("kit")))
    if (auto zones = strict::object(*kit, QStringLiteral("zones"))) {
      const QJsonValue body = zones->value(QStringLiteral("body"));
      if (body.isString())
        if (auto slot = paletteSlotFromName(body.toString())) id.kitBodySlot = *slot;
    }

  id.tag = tag ? tag : strict::optText(json, QStringLiteral("tag"));
  id.logoUrl = logoUrl ? logoUrl : strict::optText(json, QStringLiteral("logo_url"));
  id.bannerUrl = bannerUrl ? bannerUrl : strict::optText(json, QStringLiteral("banner_url"));
  id.foundedYear = foundedYear ? foundedYear : strict::optInt(json, QStringLiteral("founded_year"));
  return id;
}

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

QString TeamIdentity::monogram() const {
  const QString t = tag.value_or(QString()).trimmed();
  if (!t.isEmpty()) return (t.size() > 3 ? t.left(3) : t).toUpper();
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
  if (words.isEmpty()) return QStringLiteral("?");
  if (words.size() == 1) {
    const QString& w = words.first();
    return (w.size() > 3 ? w.left(3) : w).toUpper();
  }
  QString initials;
  for (qsizetype i = 0; i < words.size() && i < 3; ++i) initials.append(words[i].front());
  return initials.toUpper();
}

}  // namespace qor
