/*
 * Keeps one user's profile as compact JSON text in the preferences store and builds a team context
 * from it. read() and write() meet only through prefsKey() and the JSON field names, so a change
 * to either must be made on both sides. Exceptions from the store end in these two methods and do
 * not reach the caller.
 */
#include "app/core/team/kept_team_profile.h"

#include "lib/base/prefs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace qor {

QString KeptTeamProfile::prefsKey(const QString& userId) {
  // The user id is part of the key, so users sharing a store keep separate entries.
  return QStringLiteral("team_context_profile_v1_") + userId;
}

std::optional<KeptTeamProfile> KeptTeamProfile::read(const QString& userId) {
  try {
    const auto text = prefs().getString(prefsKey(userId));
    if (!text) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    // Text that does not parse gives a null document, so broken text and a JSON array both leave
    // here.
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    KeptTeamProfile profile;
    const QJsonValue name = o.value(QStringLiteral("display_name"));
    if (name.isString()) profile.displayName = name.toString();
    const QJsonValue avatar = o.value(QStringLiteral("avatar_url"));
    // The null that write() stores for a missing avatar is not a string, so the field stays unset;
    // team_id works the same way.
    if (avatar.isString()) profile.avatarUrl = avatar.toString();
    const QJsonValue roles = o.value(QStringLiteral("league_roles"));
    if (roles.isArray()) {
      for (const QJsonValue& role : roles.toArray())
        if (role.isString()) profile.leagueRoles.insert(role.toString());
    }
    const QJsonValue team = o.value(QStringLiteral("team_id"));
    if (team.isString()) profile.teamId = team.toString();
    return profile;
  } catch (...) {
    return std::nullopt;  // a store that cannot be read counts as no kept profile
  }
}

void KeptTeamProfile::write(const QString& userId) const {
  QStringList roles(leagueRoles.begin(), leagueRoles.end());
  // A QSet has no fixed order; sorting makes equal role sets produce the same stored text.
  std::sort(roles.begin(), roles.end());
  const QJsonObject o{
      {QStringLiteral("display_name"), displayName},
      {QStringLiteral("avatar_url"), avatarUrl ? QJsonValue(*avatarUrl) : QJsonValue(QJsonValue::Null)},
      {QStringLiteral("league_roles"), QJsonArray::fromStringList(roles)},
      {QStringLiteral("team_id"), teamId ? QJsonValue(*teamId) : QJsonValue(QJsonValue::Null)},
  };
  try {
    prefs().setString(prefsKey(userId), QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
  } catch (...) {
    // The kept profile is a convenience for the next start; losing it is harmless.
  }
}

TeamContext KeptTeamProfile::toContext(const QString& userId) const {
  TeamContext context;
  context.riderId = userId;
  context.teamId = teamId;
  context.displayName = displayName;
  context.avatarUrl = avatarUrl;
  context.leagueRoles = leagueRoles;
  // Both flags are worked out from the roles and not stored, so a kept entry cannot disagree with
  // the role rules in TeamContext.
  context.isLeagueStaff = TeamContext::holdsLeagueStaffRole(leagueRoles);
  context.isLeagueAdmin = TeamContext::holdsLeagueAdminRole(leagueRoles);
  return context;
}

}  // namespace qor
