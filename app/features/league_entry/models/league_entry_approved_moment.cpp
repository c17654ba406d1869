/*
 * Turns a join status into the request for the approval celebration, leaving out the division or
 * season when it is missing.
 */
#include "app/features/league_entry/models/league_entry_approved_moment.h"

#include "app/core/league/league_entry_records.h"
#include "app/core/moments/qor_moment_heroes.h"
#include "app/core/moments/qor_moment_kinds.h"

namespace qor {

QorBigMomentRequest leagueEntryApprovedMoment(const LeagueJoinStatus& status) {
  const QString division = status.entryDivision.value_or(QString());
  QorBigMomentRequest r;
  r.spec = moment::leagueEntryApproved;
  // Team "t1" in division "B" passes "t1:B", so another division makes a new key; without a
  // division it is "t1:".
  r.onceKey = moment::leagueEntryApproved.onceKey(status.teamId + QStringLiteral(":") + division);
  r.title = status.teamName + QStringLiteral(" is in the League");
  QString subtitle = division.isEmpty() ? QStringLiteral("the League") : QStringLiteral("League · ") + division;
  // Division "B" and season "S5" give "League · B · S5"; with neither it stays "the League".
  if (status.targetSeason) subtitle += QStringLiteral(" · ") + *status.targetSeason;
  r.subtitle = subtitle;
  r.eyebrow = QStringLiteral("League entry");
  // The hero team fields stay empty: a moment kept for the next open comes back without its hero.
  r.hero = QorMomentHeroes::welcome(status.teamId, status.teamName);
  r.awayLabel = status.teamName + QStringLiteral(" is in the League");
  r.awayRoute = QStringLiteral("/my-team");
  return r;
}

}  // namespace qor
