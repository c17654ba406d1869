/*
 * Fills one big moment request from a rider, a club and an optional contract length; it keeps no
 * state and neither queues nor shows the request.
 */
#include "app/core/moments/new_signing_moment.h"

#include "app/core/moments/qor_moment_heroes.h"
#include "app/core/moments/qor_moment_kinds.h"

namespace qor {

QorBigMomentRequest newSigningMoment(const QString& riderId, const QString& riderName, const QString& clubId,
                                     const QString& clubName, std::optional<qint64> seasons) {
  QorBigMomentRequest r;
  r.spec = moment::contractSigned;
  r.onceKey = QStringLiteral("new-signing:") + clubId + QStringLiteral(":") + riderId;
  r.title = QStringLiteral("New signing: ") + riderName;
  QString line = clubName;
  // One season gives "{club} · 1 season", three give "{club} · 3 seasons"; with no value the
  // subtitle is the club name alone.
  if (seasons)
    line += QStringLiteral(" · ") + QString::number(*seasons) +
            (*seasons == 1 ? QStringLiteral(" season") : QStringLiteral(" seasons"));
  r.subtitle = line;
  r.eyebrow = QStringLiteral("New signing");
  r.taskLabel = QStringLiteral("See the roster");
  r.taskRoute = QStringLiteral("/my-team");
  r.hero = QorMomentHeroes::newSigning(clubId, clubName, riderId, riderName);
  // The hero above is a function and is not stored; fromJson rebuilds it from these four texts.
  r.heroTeamId = clubId;
  r.heroTeamName = clubName;
  r.heroRiderId = riderId;
  r.heroRiderName = riderName;
  r.awayLabel = riderName + QStringLiteral(" signed for ") + clubName;
  r.awayRoute = QStringLiteral("/my-team");
  return r;
}

}  // namespace qor
