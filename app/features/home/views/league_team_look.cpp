/*
 * Looks up a team's identity in the shared badge cache, derives its broadcast colour from that
 * identity, and paints its badge into a given rectangle.
 */
#include "app/features/home/views/league_team_look.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_type.h"

#include <QPainter>

#include <algorithm>

namespace qor {

TeamIdentity leagueTeamIdentity(const QString& teamId, const QString& teamName) {
  return TeamBadgeCache::instance().identityOf(teamId, teamName);
}

QColor leagueTeamColor(const QString& teamId, const QString& teamName) {
  return broadcastTeamColor(leagueTeamIdentity(teamId, teamName));
}

void paintLeagueTeamBadge(QPainter& p, const QRectF& rect, const TeamIdentity& identity) {
  p.save();
  p.translate(rect.topLeft());
  // The side is the shorter edge: a 30 x 20 rect gives 20, measured from its top-left corner.
  TeamBadge::paintBadge(p, std::min(rect.width(), rect.height()), identity, QImage(), QorType::font(12).family());
  p.restore();
}

}  // namespace qor
