/*
 * Turns a rider row into the small value that messages show, and derives the initials and colour
 * of its avatar. The row's team entry is picked first, since the role and the team name both hang
 * on it; a row without one still gives the id, name and picture.
 */
#include "app/features/mail_dm/models/dm_user.h"

#include "app/core/league/league_data_service.h"
#include "app/core/roles/team_roles.h"
#include "app/core/utils/graphemes.h"
#include "app/core/utils/strict_fields.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <array>

namespace qor {

namespace {

// Text of blanks alone counts as missing, so callers can fall back with value_or.
std::optional<QString> nonBlank(const QJsonObject& row, QStringView key) {
  std::optional<QString> value = strict::optText(row, key);
  if (value && value->trimmed().isEmpty()) return std::nullopt;
  return value;
}

}  // namespace

const QString& DmUser::unknownId() {
  static const QString id = QStringLiteral("00000000-0000-0000-0000-000000000000");
  return id;
}

DmUser DmUser::unknown() {
  return DmUser{unknownId(), QStringLiteral("Unknown"), std::nullopt, std::nullopt, std::nullopt};
}

DmUser DmUser::fromRow(const std::optional<QJsonObject>& row, const std::optional<QString>& currentTeamId) {
  if (!row) return unknown();
  DmUser user;
  user.id = strict::optText(*row, u"id").value_or(unknownId());
  user.displayName = nonBlank(*row, u"display_name").value_or(QStringLiteral("Unknown"));
  user.avatarUrl = nonBlank(*row, u"avatar_url");
  const std::optional<QJsonObject> entry =
      LeagueDataService::currentTeamEntry(row->value(QStringLiteral("team_riders")), currentTeamId);
  if (!entry) return user;
  const std::optional<QString> teamId = strict::idText(*entry, u"team_id");
  QStringList roles;
  const QJsonValue roleRows = row->value(QStringLiteral("rider_roles"));
  if (teamId && roleRows.isArray()) {
    QJsonArray copies;
    for (const QJsonValue& item : roleRows.toArray()) {
      if (!item.isObject()) continue;
      QJsonObject copy = item.toObject();
      // The roles are grouped by rider and then asked for by this same id, so each copy is stamped
      // with it first.
      copy.insert(QStringLiteral("rider_id"), user.id);
      copies.append(copy);
    }
    roles = teamRolesByRider(copies, *teamId).rolesOf(user.id);
  }
  user.role = seniorTeamRole(roles);
  // The team entry's own role stands in when the role rows give none.
  if (!user.role) user.role = strict::idText(*entry, u"role");
  if (const std::optional<QJsonObject> team = strict::firstObject(entry->value(QStringLiteral("teams"))))
    user.teamName = strict::idText(*team, u"name");
  return user;
}

QString DmUser::initials() const {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  const QStringList parts = displayName.trimmed().split(blanks, Qt::SkipEmptyParts);
  if (parts.isEmpty()) return QStringLiteral("??");
  if (parts.size() == 1) return firstGraphemes(parts.first(), 2).toUpper();
  return (firstGraphemes(parts.first(), 1) + firstGraphemes(parts.last(), 1)).toUpper();
}

quint32 DmUser::avatarColor() const {
  static constexpr std::array<quint32, 8> palette{0xFF4ADE80, 0xFF3B82F6, 0xFF8B5CF6, 0xFFEC4899,
                                                  0xFFFF8C42, 0xFF06B6D4, 0xFFEAB308, 0xFF14B8A6};
  quint64 h = 0;
  // Taking the remainder at each step keeps h below 2^31, so the product never overflows 64 bits.
  // The id "ab" gives 97 * 31 + 98 = 3105, and 3105 % 8 picks palette entry 1.
  for (const QChar c : id) h = (h * 31 + c.unicode()) % (quint64(1) << 31);
  return palette[h % palette.size()];
}

}  // namespace qor
