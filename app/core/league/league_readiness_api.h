#pragma once

#include "app/core/league/league_entry_records.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// Reads how far a team already meets what the League asks.
class LeagueReadinessApi {
 public:
  virtual ~LeagueReadinessApi() = default;

  // The backend reader, made on first use.
  static LeagueReadinessApi& instance();
  // Installs `api` (not owned); nullptr restores the backend reader (tests).
  static void setInstanceForTesting(LeagueReadinessApi* api);

  virtual QCoro::Task<LeagueReadiness> lines(QString teamId) = 0;
};

// "fn_league_readiness_lines" with "p_team".
class SupabaseLeagueReadinessApi : public LeagueReadinessApi {
 public:
  QCoro::Task<LeagueReadiness> lines(QString teamId) override;
};

}  // namespace qor
