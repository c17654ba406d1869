#pragma once

#include "app/core/league/league_settings_service.h"
#include "app/core/league/records/league_season.h"
#include "app/core/league/records/league_stage.h"
#include "app/core/zrl/zrl_board.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The season overview's reads. It holds no state.
class SeasonOverviewApi {
 public:
  virtual ~SeasonOverviewApi() = default;
  // The shared instance (LiveSeasonOverviewApi), created on first use.
  static SeasonOverviewApi& instance();
  // Installs `api` (not owned); nullptr restores the live one (tests).
  static void setInstanceForTesting(SeasonOverviewApi* api);

  virtual QCoro::Task<std::optional<LeagueSeason>> season() = 0;
  virtual QCoro::Task<QList<LeagueStage>> stages(QString seasonId) = 0;
  // The league settings, read once first when they were never read (whose
  // failure leaves them not loaded).
  virtual QCoro::Task<LeagueSettings> settings() = 0;
  // The user's team's ZRL board: "fn_zrl_board" with no event and a limit of 10.
  virtual QCoro::Task<ZrlBoard> zrl() = 0;
};

// Forwards to the league cache, the league data service, the league settings and the ZRL service.
class LiveSeasonOverviewApi : public SeasonOverviewApi {
 public:
  QCoro::Task<std::optional<LeagueSeason>> season() override;
  QCoro::Task<QList<LeagueStage>> stages(QString seasonId) override;
  QCoro::Task<LeagueSettings> settings() override;
  QCoro::Task<ZrlBoard> zrl() override;
};

}  // namespace qor
