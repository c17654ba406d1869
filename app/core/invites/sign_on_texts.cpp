/*
 * Maps role and league status strings to a phrase and to a yes or no, by a constant table and a
 * plain comparison.
 */
#include "app/core/invites/sign_on_texts.h"

#include <QHash>

namespace qor {

std::optional<QString> signOnRoleLabel(const std::optional<QString>& role) {
  static const QHash<QString, QString> labels{
      {QStringLiteral("owner"), QStringLiteral("the team's owner")},
      {QStringLiteral("manager"), QStringLiteral("the team's manager")},
      {QStringLiteral("deputy_manager"), QStringLiteral("the team's deputy manager")},
      {QStringLiteral("captain"), QStringLiteral("the team's captain")},
      {QStringLiteral("vice_captain"), QStringLiteral("the team's vice-captain")},
  };
  if (!role) return std::nullopt;
  // constFind lets an unknown role come back as none instead of as an empty phrase.
  const auto it = labels.constFind(*role);
  if (it == labels.constEnd()) return std::nullopt;
  return *it;
}

bool inviteTeamRacesLeague(const std::optional<QString>& leagueStatus) {
  // A missing status equals neither literal and answers false.
  return leagueStatus == u"league" || leagueStatus == u"leaving";
}

}  // namespace qor
