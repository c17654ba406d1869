/*
 * Puts the team tactics editor and the ZRL schedule paste on top of admin procedures by overriding
 * the service interfaces they are written against. Tactics are read with a direct rpc, while both
 * saves go through AssistApi::run with an action name, a JSON body, the reason, the team and an
 * optional ticket. The other overrides throw, so a refused call ends in an error at the awaiting
 * caller and not in data that looks empty.
 */
#include "app/features/admin_console/assist/assist_team_adapters.h"

#include "app/core/backend/supabase_service.h"
#include "app/features/admin_console/assist/assist_api.h"
#include "app/features/admin_console/console/admin_console_api.h"

#include <stdexcept>

namespace qor {

namespace {

[[noreturn]] void onlyTactics() {
  throw std::runtime_error("Assist only edits the tactics");
}
[[noreturn]] void onlySchedule() {
  throw std::runtime_error("Assist only saves the pasted schedule");
}

QJsonObject teamArg(const QString& teamId) {
  return {{"p_team", teamId}};
}
QJsonObject tacticsArgs(const QJsonObject& body) {
  return {{"tactics", body}};
}
QJsonObject roundsArgs(const QJsonObject& shared, const QJsonArray& races) {
  return {{"shared", shared}, {"races", races}};
}

}  // namespace

// The co_return after the throw is never reached but must stay: it makes the function a coroutine,
// so the exception is stored in the task and comes out at the caller's co_await. Without it the
// call itself would throw. The same holds for the other refusing overrides.
QCoro::Task<std::optional<TeamNumbers>> AssistTeamViewsApi::numbers(QString, std::optional<QString>) {
  onlyTactics();
  co_return std::nullopt;
}
QCoro::Task<std::optional<TrainingBoard>> AssistTeamViewsApi::trainingBoard(QString) {
  onlyTactics();
  co_return std::nullopt;
}

QCoro::Task<std::optional<TeamTactics>> AssistTeamViewsApi::tactics(QString teamId) {
  const QString function = QStringLiteral("fn_admin_team_tactics");
  const QJsonObject args = teamArg(teamId);
  const QJsonValue answer = co_await SupabaseService::client().rpc(function, args);
  co_return TeamTactics::fromJson(answer);
}

QCoro::Task<std::optional<TeamTactics>> AssistTeamViewsApi::saveTactics(QString teamId,
                                                                        std::optional<QString> baseUpdatedAt,
                                                                        RacePlan defaults, RiderRoles roles) {
  const QString action = QStringLiteral("team_tactics");
  const QJsonObject args = tacticsArgs(TeamTactics::saveJson(baseUpdatedAt, defaults, roles));
  // Calling an empty std::function throws std::bad_function_call, so an unset callback is replaced
  // by an empty reason, and below by no ticket. Both are read before the co_await, so inputs_ is
  // not touched after the coroutine resumes.
  const QString reason = inputs_.reason ? inputs_.reason() : QString();
  const std::optional<QString> ticket = inputs_.ticket ? inputs_.ticket() : std::nullopt;
  const std::optional<QString> team = teamId;
  const QJsonObject answer = co_await AssistApi::instance().run(action, args, reason, team, ticket);
  co_return TeamTactics::fromJson(answer.value(u"result"));
}

QCoro::Task<ZrlSeasonBoard> AssistZrlApi::seasonBoard(std::optional<QString>, std::optional<QString>) {
  onlySchedule();
  co_return ZrlSeasonBoard{};
}
QCoro::Task<std::optional<ZrlResult>> AssistZrlApi::result(QString) {
  onlySchedule();
  co_return std::nullopt;
}
QCoro::Task<std::optional<ZrlResult>> AssistZrlApi::saveResult(QString, qint64, std::optional<double>,
                                                               std::optional<QString>) {
  onlySchedule();
  co_return std::nullopt;
}
QCoro::Task<QString> AssistZrlApi::duplicateRound(QString, QDateTime) {
  onlySchedule();
  co_return QString();
}
QCoro::Task<> AssistZrlApi::markRegistered(QString, bool) {
  onlySchedule();
  co_return;
}
QCoro::Task<> AssistZrlApi::setMany(ZrlAnswerList) {
  onlySchedule();
  co_return;
}
QCoro::Task<> AssistZrlApi::staffSet(QString, QString, QString, QString) {
  onlySchedule();
  co_return;
}

QCoro::Task<qint64> AssistZrlApi::bulkCreate(QString teamId, QJsonObject shared, QJsonArray races) {
  const QString action = QStringLiteral("team_zrl_rounds");
  const QJsonObject args = roundsArgs(shared, races);
  const QString reason = inputs_.reason ? inputs_.reason() : QString();
  const std::optional<QString> ticket = inputs_.ticket ? inputs_.ticket() : std::nullopt;
  const std::optional<QString> team = teamId;
  const QJsonObject answer = co_await AssistApi::instance().run(action, args, reason, team, ticket);
  const std::optional<QJsonObject> result = adminMap(answer.value(u"result"));
  // A "count" of 3 returns 3, and a numeric 0 returns 0. A count sent as text, or a result that is
  // not an object, falls through to the number of races sent; races is a by-value parameter, so it
  // is still alive after the await.
  if (result && result->value(u"count").isDouble()) co_return adminInt(result->value(u"count"));
  co_return races.size();
}

}  // namespace qor
