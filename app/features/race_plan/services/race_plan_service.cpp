/*
 * Sends the race plan's requests to the backend and turns each answer into its record. Each
 * request builds an argument object, awaits the remote procedure and passes the JSON to the
 * record's fromJson, so an exception from either step surfaces where the caller awaits the task.
 * Loading, saving and publishing all answer with a StagePlanView, whose updatedAtText serves as
 * the base of the next save.
 */
#include "app/features/race_plan/services/race_plan_service.h"

#include "app/core/backend/supabase_service.h"
#include "lib/base/instance.h"

#include <QJsonObject>

namespace qor {

namespace {

// The number of coming stages the race desk shows.
constexpr int kDeskStages = 3;

QJsonObject stageTeam(const QString& stageId, const QString& teamId) {
  return QJsonObject{{QStringLiteral("p_stage"), stageId}, {QStringLiteral("p_team"), teamId}};
}

// This is a plain function that returns the client's task, not a coroutine of its own; the name is
// copied into a QString before the call.
QCoro::Task<QJsonValue> call(const char* procedure, QJsonObject args) {
  return SupabaseService::client().rpc(QString::fromLatin1(procedure), std::move(args));
}

}  // namespace

RacePlanApi& RacePlanApi::instance() {
  return Instance<RacePlanApi, SupabaseRacePlanApi>::get();
}

// The template arguments must be the same as in instance(): another pair would be a different type
// with its own state.
void RacePlanApi::setInstanceForTesting(RacePlanApi* api) {
  Instance<RacePlanApi, SupabaseRacePlanApi>::setForTesting(api);
}

// Parameters are taken by value so that the coroutine holds its own copies, which outlive the
// caller's strings while the call is suspended.
QCoro::Task<std::optional<BriefingFacts>> SupabaseRacePlanApi::facts(QString stageId,
                                                                     std::optional<QString> teamId) {
  QJsonObject args{{QStringLiteral("p_stage"), stageId}};
  if (teamId) args.insert(QStringLiteral("p_team"), *teamId);
  co_return BriefingFacts::fromJson(co_await call("fn_stage_briefing_facts", args));
}

QCoro::Task<std::optional<StagePlanView>> SupabaseRacePlanApi::plan(QString stageId, QString teamId) {
  co_return StagePlanView::fromJson(co_await call("fn_team_stage_plan", stageTeam(stageId, teamId)));
}

QCoro::Task<std::optional<StagePlanView>> SupabaseRacePlanApi::save(QString stageId, QString teamId, RacePlan plan,
                                                                    std::optional<QString> baseUpdatedAt) {
  QJsonObject args = stageTeam(stageId, teamId);
  // The base travels inside "p_plan", not as an argument beside it.
  args.insert(QStringLiteral("p_plan"), plan.saveJson(baseUpdatedAt));
  co_return StagePlanView::fromJson(co_await call("fn_team_save_plan", args));
}

QCoro::Task<std::optional<StagePlanView>> SupabaseRacePlanApi::publish(QString stageId, QString teamId) {
  // No plan is sent, so edits have to go through save first to be part of what is published.
  co_return StagePlanView::fromJson(co_await call("fn_team_publish_plan", stageTeam(stageId, teamId)));
}

QCoro::Task<std::optional<TeamCoachView>> SupabaseRacePlanApi::coachView(QString teamId) {
  const QJsonObject args{{QStringLiteral("p_team"), teamId}};
  co_return TeamCoachView::fromJson(co_await call("fn_team_coach_view", args));
}

QCoro::Task<std::optional<RaceDesk>> SupabaseRacePlanApi::raceDesk(QString teamId) {
  const QJsonObject args{{QStringLiteral("p_team"), teamId}, {QStringLiteral("p_stages"), kDeskStages}};
  co_return RaceDesk::fromJson(co_await call("fn_team_race_desk", args));
}

}  // namespace qor
