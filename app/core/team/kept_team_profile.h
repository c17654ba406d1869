#pragma once

#include "app/core/team/team_context.h"

#include <QSet>
#include <QString>

#include <optional>

namespace qor {

// The last good profile of a user, kept in the preferences store under
// "team_context_profile_v1_" + user id, so a start can show a context before
// the network answers. Stored as a JSON object text:
// {"display_name", "avatar_url" (or null), "league_roles" [...], "team_id" (or null)}.
struct KeptTeamProfile {
  QString displayName;
  std::optional<QString> avatarUrl;
  QSet<QString> leagueRoles;
  std::optional<QString> teamId;

  static QString prefsKey(const QString& userId);

  // Tolerant: a missing "display_name" reads as empty, a missing or
  // non-array "league_roles" as none, non-text roles are skipped. None for
  // no entry or an entry that is not a JSON object text.
  static std::optional<KeptTeamProfile> read(const QString& userId);
  // Failures of the store are ignored.
  void write(const QString& userId) const;

  // A context of the user from this profile: no capabilities (not loaded), not team staff.
  TeamContext toContext(const QString& userId) const;

  bool operator==(const KeptTeamProfile&) const = default;
};

}  // namespace qor
