#pragma once

#include "app/features/race_plan/models/briefing_facts.h"
#include "app/features/race_plan/models/coach_view.h"
#include "app/features/race_plan/models/race_desk.h"
#include "app/features/race_plan/models/stage_plan_view.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The race plan's backend calls. None catches anything: refusals ("40001"
// for a stale save, "42501"/"P0002" for a plan the user may not see) and
// failures reading an answer reach the caller as they are. An answer that is
// not an object, or lacks its record's id, gives none.
class RacePlanApi {
 public:
  virtual ~RacePlanApi() = default;

  static RacePlanApi& instance();
  // Installs `api` (not owned); nullptr restores the backend one (tests).
  static void setInstanceForTesting(RacePlanApi* api);

  // "fn_stage_briefing_facts": "p_stage", and "p_team" only with a team.
  virtual QCoro::Task<std::optional<BriefingFacts>> facts(QString stageId, std::optional<QString> teamId) = 0;
  // "fn_team_stage_plan".
  virtual QCoro::Task<std::optional<StagePlanView>> plan(QString stageId, QString teamId) = 0;
  // "fn_team_save_plan": "p_plan" is the plan's save form over `baseUpdatedAt`
  // (the text the backend wrote, sent back unchanged; none when never saved).
  virtual QCoro::Task<std::optional<StagePlanView>> save(QString stageId, QString teamId, RacePlan plan,
                                                         std::optional<QString> baseUpdatedAt) = 0;
  // "fn_team_publish_plan": publishes the stored draft.
  virtual QCoro::Task<std::optional<StagePlanView>> publish(QString stageId, QString teamId) = 0;
  // "fn_team_coach_view".
  virtual QCoro::Task<std::optional<TeamCoachView>> coachView(QString teamId) = 0;
  // "fn_team_race_desk" for the team's next three stages.
  virtual QCoro::Task<std::optional<RaceDesk>> raceDesk(QString teamId) = 0;
};

// The one implementation, over the app's backend client; it keeps no state.
class SupabaseRacePlanApi : public RacePlanApi {
 public:
  QCoro::Task<std::optional<BriefingFacts>> facts(QString stageId, std::optional<QString> teamId) override;
  QCoro::Task<std::optional<StagePlanView>> plan(QString stageId, QString teamId) override;
  QCoro::Task<std::optional<StagePlanView>> save(QString stageId, QString teamId, RacePlan plan,
                                                 std::optional<QString> baseUpdatedAt) override;
  QCoro::Task<std::optional<StagePlanView>> publish(QString stageId, QString teamId) override;
  QCoro::Task<std::optional<TeamCoachView>> coachView(QString teamId) override;
  QCoro::Task<std::optional<RaceDesk>> raceDesk(QString teamId) override;
};

}  // namespace qor
