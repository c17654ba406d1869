/*
 * Picks a team's colour and a row's time text by testing cases in a fixed order and returning the
 * first that fits, so the order of the tests is part of the result.
 */
#include "app/core/feedback/broadcast/broadcast_look.h"

#include "app/core/team_identity/team_identity.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/utils/league_time.h"
#include "app/core/widgets/backdrop/qor_app_backdrop.h"


namespace qor {

QColor broadcastTeamColor(const TeamIdentity& identity) {
  const QColor candidates[] = {
      identity.primaryColor(),
      identity.accentColor(),
      identity.secondaryColor(),
  };
  for (const QColor& c : candidates) {
    if (TeamIdentity::relativeLuminance(c) > 0.06) return c;
  }
  return QorColors::primary();
}

QString classificationTime(bool isLeader, std::optional<qint64> timeMs, std::optional<qint64> leaderMs) {
  if (!timeMs) return QStringLiteral("—");
  // Tested before leaderMs, so the leader's clock shows even when no leader time is given.
  if (isLeader) return formatRaceClock(*timeMs);
  if (!leaderMs) return QStringLiteral("—");
  // A gap of 999 ms gives "s.t." and one of 1000 ms goes on to formatGap. A time below the
  // leader's makes the difference negative and also ends here.
  if (*timeMs - *leaderMs < 1000) return QStringLiteral("s.t.");
  return formatGap(timeMs, leaderMs).value_or(QStringLiteral("s.t."));
}

}  // namespace qor
