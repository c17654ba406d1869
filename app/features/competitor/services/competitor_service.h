#pragma once

#include "app/features/competitor/models/competitor_team.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The rivals of a team: the other teams of its division, as the backend
// chooses and orders them. Failures reach the caller unchanged.
class CompetitorService {
 public:
  virtual ~CompetitorService() = default;
  // "fn_competitor_teams" (p_team), in the answer's order.
  virtual QCoro::Task<QList<CompetitorTeam>> peersFor(QString teamId) = 0;
};

// Over the app's backend client (taken at each call); holds no state.
class SupabaseCompetitorService : public CompetitorService {
 public:
  QCoro::Task<QList<CompetitorTeam>> peersFor(QString teamId) override;
};

// The app's competitor service: the backend one unless a test installs another.
CompetitorService& competitorServiceProvider();
// Installs `service` (not owned); nullptr restores the backend one (tests).
void setCompetitorServiceForTesting(CompetitorService* service);

}  // namespace qor
