#pragma once

#include "app/core/calendar/calendar_service.h"
#include "app/core/league/records/standings_latest.h"
#include "app/core/stages/stage_results_api.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One generated line of league news: its label ("Result", "Table",
// "Jersey", "Move") and the sentence.
struct LeagueStory {
  QString label;
  QString text;
  bool operator==(const LeagueStory&) const = default;
};

// The stories after the last stage, in the order result, table, jerseys,
// move, each only when its data is there.
QList<LeagueStory> leagueStories(const std::optional<QString>& teamId, const std::optional<Stage>& stage,
                                 const std::optional<StandingsLatest>& standings,
                                 const std::optional<StageResultsView>& results);

// Places 4 to 6 of the results, and the gap text of one of them to the winner.
QList<StageResult> leagueRestRows(const StageResultsView& results);
QString leagueRestGap(const StageResult& row, const StageResultsView& results);

}  // namespace qor
