#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// The most senior role a rider holds, in the order the role chips show them.
enum class RecipientRole { rider, captain, ds, coach, manager, admin };

// "Rider", "Captain", "DS", "Coach", "Manager", "Admin".
QString recipientRoleLabel(RecipientRole role);
// The member name: "rider", "captain", "ds", "coach", "manager", "admin".
QString recipientRoleName(RecipientRole role);
// "RecipientRole." + the member name (for logs).
QString recipientRoleText(RecipientRole role);
// The backend's role names ("vice_captain", "director_sportif", "owner", ...); none for others.
std::optional<RecipientRole> recipientRoleFromServer(const QString& role);
// Higher is more senior: admin, manager, ds, coach, captain, rider.
int recipientRoleSeniority(RecipientRole role);
// Every role, in the chips' order.
QList<RecipientRole> allRecipientRoles();

// One addressable rider of the league. Equal by id alone.
struct Recipient {
  QString id;
  QString name;
  std::optional<QString> avatarUrl;
  std::optional<QString> teamId;
  std::optional<QString> teamName;
  std::optional<QString> teamTag;
  std::optional<RecipientRole> role;
  std::optional<QString> division;
  std::optional<QString> competition;  // "league", "zrl", or none without a team
  std::optional<qint64> zwiftId;       // only on a Zwift-ID hit outside the directory

  // The role's title (else its label) and the team name, those present, joined by " · ".
  QString line() const;
  // Every whitespace-separated piece of the lower-cased query occurs in the
  // name, team, tag, role, division or competition; or the query is the Zwift ID.
  bool matches(const QString& query) const;

  // {"id", "name", "avatar_url"?, "team_name"?}: nothing else is kept.
  QJsonObject toJson() const;
  // None when the id, turned into text, is empty: such an entry names nobody.
  static std::optional<Recipient> fromJson(const QJsonObject& json);

  bool operator==(const Recipient& other) const { return id == other.id; }
};

// Own team first (by name), then the recent ones by recency, then everyone
// else by name. The input is not changed.
QList<Recipient> rankRecipients(const QList<Recipient>& recipients, const std::optional<QString>& teamId,
                                const QStringList& recentIds);

}  // namespace qor
