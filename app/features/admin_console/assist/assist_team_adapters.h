#pragma once

#include "app/core/zrl/zrl_season_api.h"
#include "app/features/team_views/team_views_api.h"

#include <QString>

#include <functional>
#include <optional>

namespace qor {

// What the adapters log with every save, read at the moment of the call.
struct AssistLogInputs {
  std::function<QString()> reason;                 // trimmed
  std::function<std::optional<QString>()> ticket;  // a ticket id or nothing
};

// The team's own tactics editor, reading and saving through the admin
// procedures as the team's owner with the assist reason. Every other team
// view fails: "Assist only edits the tactics".
class AssistTeamViewsApi : public TeamViewsApi {
 public:
  explicit AssistTeamViewsApi(AssistLogInputs inputs) : inputs_(std::move(inputs)) {}
  QCoro::Task<std::optional<TeamNumbers>> numbers(QString teamId, std::optional<QString> seasonId) override;
  QCoro::Task<std::optional<TrainingBoard>> trainingBoard(QString teamId) override;
  // "fn_admin_team_tactics" (p_team).
  QCoro::Task<std::optional<TeamTactics>> tactics(QString teamId) override;
  // The action "team_tactics" with {"tactics": the team's own save body}.
  QCoro::Task<std::optional<TeamTactics>> saveTactics(QString teamId, std::optional<QString> baseUpdatedAt,
                                                      RacePlan defaults, RiderRoles roles) override;

 private:
  AssistLogInputs inputs_;
};

// The ZRL schedule paste sheet's service in assist: only the bulk save, as
// the action "team_zrl_rounds"; everything else fails: "Assist only saves
// the pasted schedule".
class AssistZrlApi : public ZrlSeasonApi {
 public:
  explicit AssistZrlApi(AssistLogInputs inputs) : inputs_(std::move(inputs)) {}
  QCoro::Task<ZrlSeasonBoard> seasonBoard(std::optional<QString> teamId, std::optional<QString> label) override;
  QCoro::Task<std::optional<ZrlResult>> result(QString eventId) override;
  QCoro::Task<std::optional<ZrlResult>> saveResult(QString eventId, qint64 position, std::optional<double> points,
                                                   std::optional<QString> url) override;
  QCoro::Task<QString> duplicateRound(QString eventId, QDateTime newStart) override;
  QCoro::Task<> markRegistered(QString eventId, bool done) override;
  QCoro::Task<> setMany(ZrlAnswerList answers) override;
  QCoro::Task<> staffSet(QString eventId, QString riderId, QString status, QString reason) override;
  // The saved count from the answer's "result"."count", else the number of races sent.
  QCoro::Task<qint64> bulkCreate(QString teamId, QJsonObject shared, QJsonArray races) override;

 private:
  AssistLogInputs inputs_;
};

}  // namespace qor
