#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QColor>
#include <QString>

class QPainter;
class QRectF;

namespace qor {

// A team's identity from the badge cache, else the plain one made from its name.
TeamIdentity leagueTeamIdentity(const QString& teamId, const QString& teamName);
// The team's colour on the broadcast ground.
QColor leagueTeamColor(const QString& teamId, const QString& teamName);
// The team's small badge: its monogram on a disc of its primary colour.
void paintLeagueTeamBadge(QPainter& painter, const QRectF& rect, const TeamIdentity& identity);

}  // namespace qor
