#pragma once

#include "app/core/economy/team_cap_status.h"
#include "app/features/lineup_planner/models/planner_entry.h"
#include "app/features/transfers/transfers_api.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The squad planner's reads: treasury, cap, roster, signable riders and a
// quote per draft. Nothing is cached.
class LineupPlannerService {
 public:
  virtual ~LineupPlannerService() = default;
  // The club's balance ("fn_club_finance" with no ledger); none when unknown. Never fails.
  virtual QCoro::Task<std::optional<qint64>> clubBalance(QString teamId) = 0;
  // The economy service's cap status; its failures reach the caller.
  virtual QCoro::Task<TeamCapStatus> capStatus(QString teamId) = 0;
  virtual QCoro::Task<QList<PlannerEntry>> currentRoster(QString teamId) = 0;
  virtual QCoro::Task<QList<PlannerEntry>> searchSignable(QString teamId, QString query, int limit) = 0;
  virtual QCoro::Task<OfferQuote> quote(QString teamId, QString riderId, qint64 seasons) = 0;
};

class SupabaseLineupPlannerService : public LineupPlannerService {
 public:
  QCoro::Task<std::optional<qint64>> clubBalance(QString teamId) override;
  QCoro::Task<TeamCapStatus> capStatus(QString teamId) override;
  QCoro::Task<QList<PlannerEntry>> currentRoster(QString teamId) override;
  QCoro::Task<QList<PlannerEntry>> searchSignable(QString teamId, QString query, int limit) override;
  QCoro::Task<OfferQuote> quote(QString teamId, QString riderId, qint64 seasons) override;
};

// The planner's service; tests swap it.
LineupPlannerService& lineupPlannerServiceProvider();
void setLineupPlannerServiceForTesting(LineupPlannerService* service);

}  // namespace qor
