#pragma once

#include "app/core/feedback/broadcast/broadcast_team.h"
#include "app/core/stages/stage_results_api.h"

#include <QList>

#include <optional>

namespace qor::broadcast {

// What the broadcast podium shows of one stage.
struct StagePodiumRecords {
  QList<PodiumJersey> jerseys;         // yellow, green, red; jerseys without a holder left out
  QList<BroadcastPodiumPlace> places;  // first, second, third
};

// The podium of a stage's results: for places 1, 2 and 3 the first result
// at that place (its division position with `byDivision`, else its finish
// position) that has a team; none unless all three are there. Teams come
// from the team badge cache, with the result's team name as the fallback.
std::optional<StagePodiumRecords> stagePodiumOf(const QList<StageResult>& results, bool byDivision,
                                                const QList<JerseyHolder>& holders);

// The broadcast form of a team: its name, its plate tag and its colour.
BroadcastTeam broadcastTeamOf(const TeamIdentity& identity, const QString& name);

}  // namespace qor::broadcast
