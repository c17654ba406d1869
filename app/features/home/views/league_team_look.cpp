#include "app/features/home/views/league_team_look.h"

#include "app/core/feedback/broadcast/broadcast_look.h"
#include "app/core/team_identity/team_badge_cache.h"
#include "app/core/theme/qor_type.h"
#include "lib/base/log.h"

#include <QPainter>

#include <exception>

namespace qor {

TeamIdentity leagueTeamIdentity(const QString& teamId, const QString& teamName) {
  const QJsonObject row = TeamBadgeCache::instance().all().value(teamId);
  if (!row.isEmpty()) {
    try {
      TeamIdentity identity = TeamIdentity::fromRow(row);
      if (identity.name.isEmpty()) identity.name = teamName;
      return identity;
    } catch (const std::exception& e) {
      log(u"LeagueHome", QStringLiteral("team look unreadable: ") + QString::fromUtf8(e.what()));
    }
  }
  return TeamIdentity::fromJson({}, teamName);
}

QColor leagueTeamColor(const QString& teamId, const QString& teamName) {
  return broadcastTeamColor(leagueTeamIdentity(teamId, teamName));
}

void paintLeagueTeamBadge(QPainter& p, const QRectF& rect, const TeamIdentity& identity) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ground(identity.primaryHex);
  p.setPen(QPen(QColor(255, 255, 255, 60), 1));
  p.setBrush(ground.isValid() ? ground : QColor(0x0D, 0x11, 0x17));
  p.drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));
  const double luminance = ground.isValid() ? 0.2126 * ground.redF() + 0.7152 * ground.greenF() + 0.0722 * ground.blueF() : 0;
  QFont font = QorType::font(std::max(7, int(rect.height() * 0.36)), 800);
  p.setFont(font);
  p.setPen(luminance > 0.55 ? QColor(0x0B, 0x0E, 0x11) : QColor(0xF4, 0xF6, 0xF8));
  p.drawText(rect, Qt::AlignCenter, identity.monogram());
  p.restore();
}

}  // namespace qor
