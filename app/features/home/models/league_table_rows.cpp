/*
 * Turns a division's standings into the rows and short texts that the league home shows around its
 * table. Each row pairs a team with a zone colour, its last move and a flag for the user's own
 * team, while the texts are built from the same standings and rules. Division rules may belong to
 * another division than the table, so both the row builder and the status line put them through
 * one shared check before using them. The functions keep no state and answer missing data with an
 * empty optional or a fallback text.
 */
#include "app/features/home/models/league_table_rows.h"

#include "app/core/utils/formatters.h"
#include "app/features/home/views/rl_zone_color.h"
#include "lib/base/checked_number.h"

namespace qor {

namespace {

// Both sides must name a division: a table without a divisionId never matches, whatever rules are
// passed.
bool rulesCount(const StandingsLatest& standings, const std::optional<DivisionRules>& rules) {
  return rules && standings.divisionId && rules->divisionId == *standings.divisionId;
}

// Looks for the position stored in the row, not the list index, so gaps or another row order do no
// harm. If two teams share a position the first one listed is returned. The pointer refers into
// the standings and lives only as long as they do.
const TeamStandingRow* rowAt(const StandingsLatest& standings, qint64 position) {
  for (const TeamStandingRow& row : standings.teams)
    if (row.position == position) return &row;
  return nullptr;
}

}  // namespace

QList<LeagueTableRow> leagueTableRows(const StandingsLatest& standings, const QHash<QString, qint64>& moves,
                                      const std::optional<QString>& teamId, const std::optional<DivisionRules>& rules) {
  // Rules of another division are swapped for none here, so its promotion and relegation limits
  // can't colour this table. The team count goes in as well, since the zones are worked out for a
  // table of this size.
  const RlZones zones = rlZonesOf(rulesCount(standings, rules) ? rules : std::nullopt, standings.teams.size());
  QList<LeagueTableRow> rows;
  rows.reserve(standings.teams.size());
  for (const TeamStandingRow& team : standings.teams) {
    LeagueTableRow row;
    row.standing = team;
    row.mine = teamId && team.teamId == *teamId;
    // A team without an entry keeps an empty move, which stays distinct from a known move of 0
    // places.
    if (moves.contains(team.teamId)) row.move = moves.value(team.teamId);
    row.zone = rlZoneColor(team.position, zones);
    rows.append(row);
  }
  return rows;
}

std::optional<QString> leagueDivisionNameOrNone(const StandingsLatest& standings) {
  if (!standings.divisionId) return std::nullopt;
  for (const SeasonDivision& d : standings.divisions)
    if (d.id == *standings.divisionId) return d.name;
  return std::nullopt;
}

QString leagueDivisionName(const StandingsLatest& standings) {
  return leagueDivisionNameOrNone(standings).value_or(QStringLiteral("Standings"));
}

// The cases run from general to specific, and each returns at once: no rows, team not found,
// leader, no usable promotion rules, inside the promotion zone, then the gap to that zone.
std::optional<QString> standingsStatus(const StandingsLatest& standings, const std::optional<QString>& teamId,
                                       const std::optional<DivisionRules>& rules) {
  if (standings.teams.isEmpty()) return std::nullopt;
  const TeamStandingRow* mine = nullptr;
  for (const TeamStandingRow& row : standings.teams)
    if (teamId && row.teamId == *teamId) {
      mine = &row;
      break;
    }
  // Also reached when there is no teamId at all. The first row is taken as the leader without a
  // look at its position, so the list has to arrive sorted.
  if (!mine) {
    const TeamStandingRow& first = standings.teams.first();
    return first.teamName + QStringLiteral(" lead · ") + QString::number(first.totalPoints) + QStringLiteral(" pts");
  }
  // The leader is handled before the rules are looked at, so first place never reads as being in
  // the promotion zone.
  if (mine->position == 1) {
    const auto division = leagueDivisionNameOrNone(standings);
    return division ? QStringLiteral("You lead ") + *division : QStringLiteral("You lead");
  }
  const QString place = QStringLiteral("You're ") + ordinal(mine->position);
  // Promotion needs a division to go up to and at least one spot; otherwise the line falls back to
  // the gap to the team above.
  const bool counts = rulesCount(standings, rules) && rules->upName && rules->promotionSpots >= 1;
  if (!counts) {
    if (const TeamStandingRow* above = rowAt(standings, qint64(mine->position) - 1))
      return place + QStringLiteral(" · ") + QString::number(saturatingSub(above->totalPoints, mine->totalPoints)) +
             QStringLiteral(" pts behind ") + ordinal(above->position);
    return place;
  }
  // The lower bound keeps a position of 0 or less from counting as promoted.
  if (mine->position >= 1 && mine->position <= rules->promotionSpots) return place + QStringLiteral(" · in the promotion zone");
  // The gap is measured to the last promoted place. With 3 spots, a third team on 120 points and
  // the user's on 95, the line ends in "25 pts off promotion". If no row holds that place, only
  // the user's place is told.
  if (const TeamStandingRow* last = rowAt(standings, rules->promotionSpots))
    return place + QStringLiteral(" · ") + QString::number(saturatingSub(last->totalPoints, mine->totalPoints)) +
           QStringLiteral(" pts off promotion");
  return place;
}

std::optional<QString> standingsSubtitle(const StandingsLatest& standings, const std::optional<QString>& teamId,
                                         const std::optional<DivisionRules>& rules) {
  // Tested before the status, so a finished season shows its name even when the table has no rows.
  if (standings.season && standings.season->isFinalStandings)
    return standings.season->name + QStringLiteral(" · final standings");
  return standingsStatus(standings, teamId, rules);
}

QString standingsEmptyText(const std::optional<StandingsLatest>& standings) {
  if (standings && standings->season) {
    const LeagueSeason& season = *standings->season;
    // The hold is tested before the phase, so a paused season that is still preparing reads as
    // paused.
    if (season.onHold) return QStringLiteral("No standings yet — the season is paused while Qorvane Dizuro is in development.");
    if (season.phase == LeagueSeasonPhase::preparing || season.phase == LeagueSeasonPhase::building)
      return QStringLiteral("No standings yet — the season has not started.");
  }
  return QStringLiteral("No standings yet — race a stage to see results.");
}

}  // namespace qor
