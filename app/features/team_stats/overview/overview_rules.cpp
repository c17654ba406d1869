/*
 * Turns the loaded overview data into the short texts and figures of the cards, with no widgets
 * and no state. The order of the pairs in a figure list matters, because takeFigures keeps the
 * first two on a compact window. Missing data becomes a dash, a zero or a fallback sentence, so
 * empty optionals can be passed in as they are. recruitRolesFor is also used during loading, where
 * its result decides whether recruiting ideas are requested.
 */
#include "app/features/team_stats/overview/overview_rules.h"

#include "app/core/utils/formatters.h"
#include "app/features/team_stats/strengths/strengths_rules.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

const QString kDash = QStringLiteral("—");

// The singular goes with exactly 1, so 0 reads "0 riders". Both words are read as Latin-1, so
// UTF-8 text beyond ASCII would come out garbled.
QString plural(qint64 n, const char* one, const char* many) {
  return QString::number(n) + QLatin1Char(' ') + QString::fromLatin1(n == 1 ? one : many);
}

// A known 0 still reads "0%"; the dash stands for no value.
QString percentOrDash(std::optional<int> percent) {
  return percent ? QString::number(*percent) + QLatin1Char('%') : kDash;
}

}  // namespace

OverviewFigures takeFigures(OverviewFigures figures, bool compact) {
  // The size test is needed because resize(2) on a shorter list would add blank figures.
  if (compact && figures.size() > 2) figures.resize(2);
  return figures;
}

int overviewCardColumns(int width, bool compact) {
  // A width of 639 gives one column and 640 gives two, while a compact window stays at one even at
  // 900.
  return !compact && width >= 640 ? 2 : 1;
}

// ---- standings card ----

QString pointsText(std::optional<double> points) {
  // NaN and infinity get the dash as well, which keeps them away from llround, where they have no
  // defined result.
  if (!points || !std::isfinite(*points)) return kDash;
  if (std::trunc(*points) == *points) return QString::number(std::llround(*points));
  // Rounding to tenths before splitting lets a carry reach the whole part: 40.96 becomes 410
  // tenths and reads "41.0", where cutting first would leave 40.
  const long long tenths = std::llround(*points * 10);
  const long long whole = std::llabs(tenths) / 10;
  // The sign is kept apart because the whole part of -0.5 is 0 and would lose it. -0.04 rounds to
  // 0 tenths and reads "0.0" without a minus.
  const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
  return sign + QString::number(whole) + QLatin1Char('.') + QString::number(std::llabs(tenths) % 10);
}

OverviewFigures standingsFigures(const std::optional<SquadStandings>& standings, const std::optional<Squad>& squad) {
  const QString division = squad ? squad->divisionLabel() : QString();
  QString place = kDash;
  if (standings && standings->place) {
    place = ordinal(*standings->place);
    // The field size is added only behind a known place, so a dash is not followed by "of 12".
    if (standings->of) place += QStringLiteral(" of ") + QString::number(*standings->of);
  }
  QString last = kDash;
  // Searches from the back, so the list must run from oldest to newest. With places 4, 2 and none,
  // the result is the 2 of the middle race.
  if (standings)
    for (auto it = standings->races.crbegin(); it != standings->races.crend(); ++it)
      if (it->racePlace) {
        last = ordinal(*it->racePlace);
        break;
      }
  // The fallback covers both no squad and a squad whose label is empty.
  return {{division.isEmpty() ? QStringLiteral("Division") : division, place},
          {QStringLiteral("Points"), pointsText(standings ? standings->points : std::nullopt)},
          {QStringLiteral("Last race"), last}};
}

QString standingsFooter(const std::optional<SquadStandings>& standings) {
  if (!standings || !standings->round) return QStringLiteral("Appears when the squad has a ZRL round");
  QStringList parts{QStringLiteral("Round ") + QString::number(*standings->round)};
  // Takes the first race in list order that has not started; when all have started, the footer
  // goes from the round straight to the zone.
  const auto next = std::find_if(standings->races.cbegin(), standings->races.cend(),
                                 [](const StandingsRace& race) { return !race.started; });
  if (next != standings->races.cend()) {
    // A race without its number still comes next; it is named without one.
    parts << (next->raceNumber ? QStringLiteral("race %1 next").arg(*next->raceNumber) : QStringLiteral("next race"));
  }
  if (const std::optional<QString> zone = standings->zoneLabel()) parts << zone->toLower();
  return parts.join(QStringLiteral(" · "));
}

// ---- attendance card ----

OverviewFigures attendanceFigures(const std::optional<SquadAttendance>& attendance) {
  // Without attendance the two percentages read as a dash while the no-shows read 0.
  return {{QStringLiteral("Rode when picked"), percentOrDash(attendance ? attendance->summary.rodeWhenPicked : std::nullopt)},
          {QStringLiteral("Answered"), percentOrDash(attendance ? attendance->summary.answered : std::nullopt)},
          {QStringLiteral("No-shows"), QString::number(attendance ? attendance->summary.noShows : 0)}};
}

QString attendanceLine(const std::optional<SquadAttendance>& attendance, bool nameRider) {
  // Loaded attendance that covers zero races gets the same sentence as none at all, so "Last 0
  // races" is not shown.
  if (!attendance || attendance->summary.races < 1) return QStringLiteral("Appears after the first race");
  QString line = QStringLiteral("Last ") + plural(attendance->summary.races, "race", "races");
  if (!nameRider) return line;
  // The number is the named rider's own no-shows, not the total of the summary.
  if (const std::optional<AttendanceRow> who = attendance->talkTo())
    line += QStringLiteral(" · ") + plural(who->noShows, "no-show", "no-shows") + QStringLiteral(" by ") + who->name;
  return line;
}

// ---- strengths card ----

OverviewFigures strengthsFigures(const QList<RoleDepth>& coverage, const TeamStatsOverview& overview, int year) {
  // A thin role counts as covered; only a gap does not. Four solid roles, one thin and one gap
  // read "5 of 6", with the total taken from allSquadRoles() rather than from the coverage list.
  const auto covered = std::count_if(coverage.cbegin(), coverage.cend(),
                                     [](const RoleDepth& d) { return d.verdict() != RoleVerdict::gap; });
  const auto thin = std::find_if(coverage.cbegin(), coverage.cend(),
                                 [](const RoleDepth& d) { return d.verdict() == RoleVerdict::thin; });
  const std::optional<double> age = overview.averageAge(year);
  return {{QStringLiteral("Roles covered"), QStringLiteral("%1 of %2").arg(covered).arg(allSquadRoles().size())},
          {QStringLiteral("Thin"), thin != coverage.cend() ? squadRoleLabel(thin->role) : kDash},
          {QStringLiteral("Avg age"), age ? QString::number(*age, 'f', 1) : kDash}};
}

QString strengthsLine(const QList<RoleDepth>& coverage, const QList<CoverageRider>& riders, int year) {
  // Names the first gap in coverage order, even when there are more. Thin roles are not gaps, so
  // with only those the line still says that every role has a rider.
  const auto gap = std::find_if(coverage.cbegin(), coverage.cend(),
                                [](const RoleDepth& d) { return d.verdict() == RoleVerdict::gap; });
  QString line = gap != coverage.cend() ? squadRoleLabel(gap->role) + QStringLiteral(" missing")
                                        : QStringLiteral("Every role has a rider");
  const QList<RiderAge> ages = riderAges(riders, year);
  // Both conditions must hold: a rider of 24 with four stars counts, one of 25 does not, whatever
  // the stars.
  const auto young =
      std::count_if(ages.cbegin(), ages.cend(), [](const RiderAge& a) { return a.age < 25 && potentialStars(a.age) >= 4; });
  if (young > 0)
    line += QStringLiteral(" · ") + plural(young, "young rider", "young riders") + QStringLiteral(" with high potential");
  return line;
}

// ---- recruiting card ----

QString recruitPhrase(SquadRole role) {
  // With no default label, a compiler that checks enum switches can report a role added later. The
  // empty text at the end is for values outside the enum.
  switch (role) {
    case SquadRole::climber:
      return QStringLiteral("a climber for the hilly rounds");
    case SquadRole::sprinter:
      return QStringLiteral("a sprinter for the flat rounds");
    case SquadRole::timeTrial:
      return QStringLiteral("a time triallist for the TTT and the Race of Truth");
    case SquadRole::puncheur:
      return QStringLiteral("a puncheur for the short climbs");
    case SquadRole::rouleur:
      return QStringLiteral("a rouleur for the long pulls");
    case SquadRole::domestique:
      return QStringLiteral("a second domestique");
  }
  return {};
}

OverviewFigures recruitingFigures(const std::optional<RecruitIdeas>& ideas, std::optional<int> watchlistCount) {
  return {{QStringLiteral("Ideas"), QString::number(ideas ? ideas->ideas.size() : 0)},
          {QStringLiteral("Riders who fit"), QString::number(ideas ? ideas->matches() : 0)},
          {QStringLiteral("On your watchlist"), QString::number(watchlistCount.value_or(0))}};
}

QString recruitingLine(const std::optional<RecruitIdeas>& ideas) {
  // The empty test must come first, since first() needs a list with at least one entry.
  if (!ideas || ideas->ideas.isEmpty()) return QStringLiteral("No gap to fill right now");
  return QStringLiteral("Top idea: ") + recruitPhrase(ideas->ideas.first().role);
}

QList<SquadRole> recruitRolesFor(const TeamStatsOverview& overview) {
  QList<SquadRole> roles;
  // An empty result makes loadOverview skip the request for ideas.
  if (!overview.caps.staff) return roles;
  for (SquadRole role : gapRoles(roleCoverage(overview.riders), overview.nextRound)) {
    // Skipped before the count, so a domestique does not use up one of the three places: climber,
    // domestique, sprinter, rouleur gives climber, sprinter, rouleur.
    if (role == SquadRole::domestique) continue;
    roles << role;
    if (roles.size() == 3) break;
  }
  return roles;
}

// ---- team shape card ----

bool shapeKnown(const TeamStatsOverview& overview) {
  // Radar data that comes with a rider count of 0 still counts as unknown.
  return overview.radar.has_value() && overview.riderCount > 0;
}

QString teamShapeCaption(int rosterCount) {
  return QStringLiteral("Team shape · ") + plural(rosterCount, "rider", "riders");
}

QString ridersWhoFitText(int matches) {
  return QStringLiteral("See ") + plural(matches, "rider", "riders") + QStringLiteral(" who fit");
}

QString riderNamesLine(const QList<CoverageRider>& riders) {
  if (riders.isEmpty()) return QStringLiteral("No riders on this squad yet.");
  QStringList names;
  for (const CoverageRider& r : riders) names << r.name;
  return names.join(QStringLiteral(" · "));
}

}  // namespace qor
