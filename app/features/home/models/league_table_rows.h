#pragma once

#include "app/core/league/records/standings_latest.h"
#include "app/features/home/models/home_board_model.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace qor {

// One row of the league home's TV table.
struct LeagueTableRow {
  TeamStandingRow standing;
  std::optional<QColor> zone;
  bool mine = false;
  std::optional<qint64> move;  // places gained in the last stage
};

// One row per team row of the standings, in their order. The rules give
// zones only when they are the table's own division's; the moves are the
// places each team gained in the last stage.
QList<LeagueTableRow> leagueTableRows(const StandingsLatest& standings, const QHash<QString, qint64>& moves,
                                      const std::optional<QString>& teamId, const std::optional<DivisionRules>& rules);

// The name of the standings' own division, else "Standings".
QString leagueDivisionName(const StandingsLatest& standings);
// The name of the standings' own division, or none.
std::optional<QString> leagueDivisionNameOrNone(const StandingsLatest& standings);

// The one line about the user's team: its place and its distance to the
// promotion zone or to the team above; the leader's line when the team is
// not in the table; none without rows.
std::optional<QString> standingsStatus(const StandingsLatest& standings, const std::optional<QString>& teamId,
                                       const std::optional<DivisionRules>& rules);

// The card's subtitle: the final-standings line, else the status.
std::optional<QString> standingsSubtitle(const StandingsLatest& standings, const std::optional<QString>& teamId,
                                         const std::optional<DivisionRules>& rules);

// The text of a tab without rows, by the season's state.
QString standingsEmptyText(const std::optional<StandingsLatest>& standings);

}  // namespace qor
