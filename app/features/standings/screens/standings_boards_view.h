#pragma once

#include "app/core/league/records/standings_latest.h"
#include "app/features/standings/models/standings_v2_data.h"
#include "app/features/standings/views/past_seasons_list.h"
#include "app/features/standings/views/standings_jerseys_tab.h"
#include "app/features/standings/views/standings_table_motion.h"

#include <QString>

#include <QHash>

#include <memory>
#include <optional>

class QWidget;

namespace qor {

// What the user chose on the tabs, kept by the screen so that a quiet
// rebuild with new boards shows the same choices.
struct StandingsViewState {
  StandingsJersey jersey = StandingsJersey::gc;
  QHash<int, bool> showSeason;  // per jersey choice; true when absent
  bool showAllTeams = false;
  // The team table's slides, glow and count-ups, so that a table built for
  // new boards goes on from the one it replaces.
  std::shared_ptr<StandingsTableMotion> teamsMotion = std::make_shared<StandingsTableMotion>();
  std::shared_ptr<std::optional<PastSeasonsList::Memo>> pastSeasons =
      std::make_shared<std::optional<PastSeasonsList::Memo>>();
  // Where the reader left the shown tab's scroll area, so that boards built
  // again for a reload open at the same place (a tab switch starts at the top).
  struct ScrollPlace {
    int tab = -1;
    int y = 0;
  } scrollPlace;
};

// What the tab bodies are built from.
struct StandingsBoardsInput {
  int tab = 0;
  std::optional<LeagueSeason> season;
  std::optional<QString> subtitle;
  bool loading = false;
  StandingsLatest latest;
  StandingsV2Data data;
  std::shared_ptr<StandingsViewState> view;  // a fresh state when none
};

// The body of one standings tab: 0 the overview card, 1 the jersey boards,
// 2 the team standings with zones, 3 the past seasons.
QWidget* buildStandingsBoards(StandingsBoardsInput input);

// The Teams tab's body: the go-up hero, the zone table and, beside it from
// 1024 px (below it in narrower windows), the how section.
QWidget* standingsTeamsV2Body(const QList<TeamStandingRow>& rows, const StandingsV2Data& data,
                              std::shared_ptr<StandingsViewState> view = {});

}  // namespace qor
