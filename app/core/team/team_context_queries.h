#pragma once

#include "app/core/team/team_context.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qor {

// Whether the user may do `key` for the team: false without a team; true
// when the team is the one the caller knows the user owns (`ownedTeamId`);
// else whether the context holds the key for that team (false without a context).
struct TeamCanOptions {
  std::optional<QString> ownedTeamId;
};
bool teamCan(const std::optional<TeamContext>& context, const std::optional<QString>& teamId, const QString& key,
             const TeamCanOptions& options = {});

// The team whose squad the user plans: the own team when it grants
// "squad.plan", else the first team (in the backend's order) that does.
std::optional<QString> squadPlanTeamId(const std::optional<TeamContext>& context);

// What TeamContextService::load of the instance yields; any error yields absent.
QCoro::Task<std::optional<TeamContext>> myTeamContext();

}  // namespace qor
