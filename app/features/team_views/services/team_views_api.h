#pragma once

#include "app/features/team_views/models/team_numbers.h"
#include "app/features/team_views/models/team_tactics.h"
#include "app/features/team_views/models/training_board.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace qor {

// The team views' backend calls. Each sends one remote procedure call; an
// answer that is not a JSON object gives none; failures reach the caller.
class TeamViewsApi {
 public:
  virtual ~TeamViewsApi() = default;

  // The shared implementation (the backend's procedures), made on first use.
  static TeamViewsApi& instance();
  // Installs `api` (not owned) as the instance; nullptr restores the default (tests).
  static void setInstanceForTesting(TeamViewsApi* api);

  // "fn_team_numbers": "p_season" is always sent, JSON null to let the backend choose.
  virtual QCoro::Task<std::optional<TeamNumbers>> numbers(QString teamId, std::optional<QString> seasonId) = 0;
  virtual QCoro::Task<std::optional<TrainingBoard>> trainingBoard(QString teamId) = 0;
  virtual QCoro::Task<std::optional<TeamTactics>> tactics(QString teamId) = 0;
  // "fn_team_save_tactics" with the body of TeamTactics::saveJson; never sent twice.
  virtual QCoro::Task<std::optional<TeamTactics>> saveTactics(QString teamId, std::optional<QString> baseUpdatedAt,
                                                              RacePlan defaults, RiderRoles roles) = 0;
};

class SupabaseTeamViewsApi : public TeamViewsApi {
 public:
  QCoro::Task<std::optional<TeamNumbers>> numbers(QString teamId, std::optional<QString> seasonId) override;
  QCoro::Task<std::optional<TrainingBoard>> trainingBoard(QString teamId) override;
  QCoro::Task<std::optional<TeamTactics>> tactics(QString teamId) override;
  QCoro::Task<std::optional<TeamTactics>> saveTactics(QString teamId, std::optional<QString> baseUpdatedAt,
                                                      RacePlan defaults, RiderRoles roles) override;
};

// The backend refused the team view: a table or procedure error "42501"
// (permission denied) or "P0002" (no data found). A dropped connection is not.
bool isTeamViewRefused(const std::exception& error);
bool isTeamViewRefused(const std::exception_ptr& error);

}  // namespace qor
