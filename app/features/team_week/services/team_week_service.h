#pragma once

#include "app/features/team_week/models/team_week.h"

#include <qcoro/qcorotask.h>

namespace qor {

// Reads a team's week. Backend refusals and unreadable answers reach the caller.
class TeamWeekApi {
 public:
  virtual ~TeamWeekApi();
  static TeamWeekApi& instance();
  static void setInstanceForTesting(TeamWeekApi* api);

  virtual QCoro::Task<TeamWeek> week(QString teamId) = 0;
};

// "fn_team_week" with "p_team", read with TeamWeek::fromResponse.
class SupabaseTeamWeekApi final : public TeamWeekApi {
 public:
  QCoro::Task<TeamWeek> week(QString teamId) override;
};

}  // namespace qor
