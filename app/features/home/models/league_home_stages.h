#pragma once

#include "app/core/calendar/calendar_service.h"
#include "app/core/league/season_progress.h"
#include "app/core/stages/stage_results_api.h"
#include "app/features/home/models/home_board_model.h"

#include <QString>

#include <optional>

namespace qor {

// Which stages the league home shows: the next one (the board's, else the
// season's first not completed) and the last completed one.
struct LeagueStageIds {
  std::optional<QString> next;
  std::optional<QString> last;
};
LeagueStageIds leagueStageIds(const SeasonProgress& progress, const std::optional<HomeBoardModel>& board);

// What happens to the stage record held for one role (next or last).
enum class HeldStageStep {
  keep,   // the held record is the stage's, or nothing is known yet
  fetch,  // a stage the held record is not: read it
  drop,   // a season is known and names no stage for the role any more
};
// `seasonKnown`: the progress is a real season's (not the empty one shown
// before the first read), so an unknown id means there is no such stage.
HeldStageStep heldStageStep(const std::optional<QString>& id, const std::optional<Stage>& held, bool seasonKnown);

// "<last stage id>/<division id>", the results the podium needs; none
// without both.
std::optional<QString> leagueResultsKey(const std::optional<QString>& lastStageId,
                                        const std::optional<QString>& divisionId);

// Whether the results of `key` still need loading: not while the same key
// is loading, nor when results with rows are held for the same last stage.
bool leagueResultsNeeded(const QString& key, const std::optional<QString>& keyInFlight,
                         const std::optional<StageResultsView>& held, const std::optional<QString>& heldStageId,
                         const QString& lastStageId);

}  // namespace qor
