#pragma once

#include "app/core/team_identity/team_identity.h"

#include <QJsonObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// The only road by which a team's look reaches the backend.
class TeamIdentityService {
 public:
  virtual ~TeamIdentityService() = default;
  static TeamIdentityService& instance();
  static void setInstanceForTesting(TeamIdentityService* service);

  // None when no team has that id.
  virtual QCoro::Task<std::optional<TeamIdentity>> fetchIdentity(QString teamId) = 0;
  // Saves a whole identity (toRpcJson) or only the keys given, then starts a
  // badge reload, drops the my-team data and removes the files the save
  // replaced. Answers the procedure's answer.
  virtual QCoro::Task<QJsonObject> set(QString teamId, QJsonObject identity) = 0;
  // True only when the backend answers exactly true.
  virtual QCoro::Task<bool> canEdit(QString teamId) = 0;
};

class SupabaseTeamIdentityService : public TeamIdentityService {
 public:
  QCoro::Task<std::optional<TeamIdentity>> fetchIdentity(QString teamId) override;
  QCoro::Task<QJsonObject> set(QString teamId, QJsonObject identity) override;
  QCoro::Task<bool> canEdit(QString teamId) override;
};

}  // namespace qor
