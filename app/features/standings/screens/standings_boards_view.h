#pragma once

#include "app/core/models/standings_latest.h"
#include "app/features/standings/v2/standings_v2_data.h"

#include <QString>

#include <optional>

class QWidget;

namespace qor {

// What the tab bodies are built from.
struct StandingsBoardsInput {
  int tab = 0;
  std::optional<LeagueSeason> season;
  std::optional<QString> subtitle;
  bool loading = false;
  StandingsLatest latest;
  StandingsV2Data data;
};

// The body of one standings tab: 0 the overview card, 1 the jersey boards,
// 2 the team standings with zones, 3 the past seasons.
QWidget* buildStandingsBoards(StandingsBoardsInput input);

// The Teams tab's body: the go-up hero, the zone table and, beside it from
// 1024 px (below it in narrower windows), the how section.
QWidget* standingsTeamsV2Body(const QList<TeamStandingRow>& rows, const StandingsV2Data& data);

// A jersey row's value: race time for the yellow board ("m:ss" / "h:mm:ss"), points otherwise.
QString jerseyValueText(const JerseyStandingRow& row);

}  // namespace qor
