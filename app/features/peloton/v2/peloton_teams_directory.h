#pragma once

#include "app/core/league/records/peloton_team_entry.h"

#include <QList>
#include <QString>

#include <optional>

namespace qor {

// The directory's sort orders, in the order of its sort menu.
enum class TeamSort { name, members, recruiting, points, evaluation };
// Grid of cards or table; in the order of the view-mode switch.
enum class TeamsViewMode { list, directory };

inline constexpr TeamSort kTeamSorts[] = {TeamSort::name, TeamSort::members, TeamSort::recruiting, TeamSort::points,
                                          TeamSort::evaluation};

// "Name A-Z", "Most Members", ...
QString teamSortLabel(TeamSort sort);
// "List view", "Card view".
QString teamsViewModeLabel(TeamsViewMode mode);

// What the teams directory remembers while its page lives: how it shows the
// teams, the search text and the four filters. The screen keeps one and
// hands it to every tab it builds, so a rebuild or a tab switch keeps them.
struct PelotonTeamsSettings {
  TeamsViewMode viewMode = TeamsViewMode::directory;
  QString query;                           // as last typed
  std::optional<QString> divisionFilter;   // a tier as decimal text ("1".."7")
  std::optional<QString> statusFilter;     // "recruiting" or "full"
  std::optional<QString> commitmentFilter; // "Casual", "Regular" or "Hardcore"
  std::optional<QString> sizeFilter;       // "small", "medium" or "large"
  TeamSort sort = TeamSort::name;

  bool hasFilters() const { return divisionFilter || statusFilter || commitmentFilter || sizeFilter; }
  void clearFilters();
  bool operator==(const PelotonTeamsSettings&) const = default;
};

// Whether the team passes the search text and every filter that is set.
bool teamMatches(const PelotonTeamEntry& team, const PelotonTeamsSettings& settings);

// Negative when a comes first under the sort, 0 for equal keys.
int compareTeams(TeamSort sort, const PelotonTeamEntry& a, const PelotonTeamEntry& b);

// The teams the directory shows: those that match, in the sort's order.
// The sort is stable: teams with equal keys keep the order of `teams`, so
// the grid does not reshuffle on every rebuild or keystroke.
QList<PelotonTeamEntry> shownTeams(const QList<PelotonTeamEntry>& teams, const PelotonTeamsSettings& settings);

// The stars of a team's rating: those of its average ZRS.
int teamRatingStars(const PelotonTeamEntry& team);

}  // namespace qor
