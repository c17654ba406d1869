/*
 * Filters and sorts the peloton's teams for display, driven by a settings value that the caller
 * owns. shownTeams is the main path: teamMatches drops each team that fails a criterion, then the
 * survivors are copied and ordered by the sign of compareTeams. No state is kept here, so the same
 * teams and settings give the same list again. The labels and the star rating stand apart from
 * that path.
 */
#include "app/features/peloton/v2/peloton_teams_directory.h"

#include "app/features/peloton/utils/team_rating.h"

#include <algorithm>

namespace qor {

QString teamSortLabel(TeamSort sort) {
  switch (sort) {
    case TeamSort::name: return QStringLiteral("Name A-Z");
    case TeamSort::members: return QStringLiteral("Most Members");
    case TeamSort::recruiting: return QStringLiteral("Recruiting First");
    case TeamSort::points: return QStringLiteral("Highest Points");
    case TeamSort::evaluation: return QStringLiteral("Best Evaluation");
  }
  return {};
}

QString teamsViewModeLabel(TeamsViewMode mode) {
  return mode == TeamsViewMode::list ? QStringLiteral("List view") : QStringLiteral("Card view");
}

void PelotonTeamsSettings::clearFilters() {
  divisionFilter.reset();
  statusFilter.reset();
  commitmentFilter.reset();
  sizeFilter.reset();
}

// The criteria are joined by "and": the first one that fails ends the check. A search text of
// blanks counts as no search, and a match in either the name or the tag is enough.
bool teamMatches(const PelotonTeamEntry& team, const PelotonTeamsSettings& s) {
  const QString query = s.query.trimmed().toLower();
  if (!query.isEmpty() && !team.name.toLower().contains(query) && !team.tag.value_or(QString()).toLower().contains(query))
    return false;
  if (s.divisionFilter) {
    // A team without a tier becomes empty text, so a filter of "3" keeps tier 3 and drops teams
    // that have no tier.
    const QString tier = team.tier ? QString::number(*team.tier) : QString();
    if (tier != *s.divisionFilter) return false;
  }
  if (s.statusFilter) {
    // Any other status text drops nothing.
    if (*s.statusFilter == u"recruiting" && !team.isRecruiting) return false;
    if (*s.statusFilter == u"full" && team.isRecruiting) return false;
  }
  if (s.commitmentFilter && team.commitment.value_or(QString()).toLower() != s.commitmentFilter->toLower()) return false;
  if (s.sizeFilter) {
    const int n = team.rosterSize;
    // The bounds leave no gap: 5 riders are small, 6 and 12 are both medium, 13 are large.
    if (*s.sizeFilter == u"small" && !(n < 6)) return false;
    if (*s.sizeFilter == u"medium" && !(n >= 6 && n <= 12)) return false;
    if (*s.sizeFilter == u"large" && !(n > 12)) return false;
  }
  return true;
}

namespace {

template <typename T>
int threeWay(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int byName(const PelotonTeamEntry& a, const PelotonTeamEntry& b) {
  return threeWay(a.name.toLower(), b.name.toLower());
}

}  // namespace

int compareTeams(TeamSort sort, const PelotonTeamEntry& a, const PelotonTeamEntry& b) {
  switch (sort) {
    case TeamSort::name: return byName(a, b);
    // The operands are swapped to put the larger roster first: with a at 12 and b at 8,
    // threeWay(8, 12) gives -1, so a leads.
    case TeamSort::members: return threeWay(b.rosterSize, a.rosterSize);
    case TeamSort::recruiting:
      // Teams on the same side of the recruiting split fall back to the name, which keeps each
      // half alphabetical.
      if (a.isRecruiting != b.isRecruiting) return a.isRecruiting ? -1 : 1;
      return byName(a, b);
    case TeamSort::points: return threeWay(b.totalPoints, a.totalPoints);
    case TeamSort::evaluation: return compareTeamRating(b.zrsTotal, b.rosterSize, a.zrsTotal, a.rosterSize);
  }
  return 0;
}

QList<PelotonTeamEntry> shownTeams(const QList<PelotonTeamEntry>& teams, const PelotonTeamsSettings& settings) {
  QList<PelotonTeamEntry> shown;
  shown.reserve(teams.size());
  for (const PelotonTeamEntry& team : teams)
    if (teamMatches(team, settings)) shown.append(team);
  const TeamSort sort = settings.sort;
  std::stable_sort(shown.begin(), shown.end(),
                   [sort](const PelotonTeamEntry& a, const PelotonTeamEntry& b) { return compareTeams(sort, a, b) < 0; });
  return shown;
}

int teamRatingStars(const PelotonTeamEntry& team) {
  return teamStars(teamAverageZrs(team.zrsTotal, team.rosterSize));
}

}  // namespace qor
