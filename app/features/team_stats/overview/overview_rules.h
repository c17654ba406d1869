#pragma once

#include "app/core/widgets/disclosure/qor_summary_card.h"
#include "app/features/team_stats/models/role_coverage.h"
#include "app/features/team_stats/models/team_stats_models.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The words and figures of the team stats overview: its summary cards, the
// team shape card and which roles it asks recruiting ideas for. Pure: the
// year is passed in, nothing is read from the backend or the window.
namespace qor {

using OverviewFigures = std::vector<QorSummaryFigure>;

// The first two figures on a compact window, all of them otherwise.
OverviewFigures takeFigures(OverviewFigures figures, bool compact);
// Summary cards a line for the width they are given: two from 640 px on a
// window that is not compact, else one.
int overviewCardColumns(int width, bool compact);

// ---- standings card ----

// The division (its label, else "Division": "3rd of 12", "3rd", "—"),
// "Points" ("41", "40.5", "—") and "Last race" (the place of the last race
// that has one, "—").
OverviewFigures standingsFigures(const std::optional<SquadStandings>& standings, const std::optional<Squad>& squad);
// "Round 4 · race 3 next · promotion zone · top 2 go up", or "Appears when the
// squad has a ZRL round" without standings or without a round.
QString standingsFooter(const std::optional<SquadStandings>& standings);
// A points total without decimals when whole, else with one; "—" for none.
QString pointsText(std::optional<double> points);

// ---- attendance card ----

// "Rode when picked" and "Answered" as percentages ("—" unknown), "No-shows".
OverviewFigures attendanceFigures(const std::optional<SquadAttendance>& attendance);
// "Last 3 races", with " · 2 no-shows by <name>" when `nameRider` and a rider
// has no-shows; "Appears after the first race" without races.
QString attendanceLine(const std::optional<SquadAttendance>& attendance, bool nameRider);

// ---- strengths card ----

// "Roles covered" ("5 of 6"), "Thin" (the first thin role, "—") and "Avg age"
// (one decimal, "—").
OverviewFigures strengthsFigures(const QList<RoleDepth>& coverage, const TeamStatsOverview& overview, int year);
// "Sprinter missing" or "Every role has a rider", with " · 2 young riders
// with high potential" when there are any (under 25 and four stars or more).
QString strengthsLine(const QList<RoleDepth>& coverage, const QList<CoverageRider>& riders, int year);

// ---- recruiting card ----

// "a climber for the hilly rounds", ...
QString recruitPhrase(SquadRole role);
// "Ideas", "Riders who fit" and "On your watchlist" (0 for what is unknown).
OverviewFigures recruitingFigures(const std::optional<RecruitIdeas>& ideas, std::optional<int> watchlistCount);
// "Top idea: <phrase of the first idea>" or "No gap to fill right now".
QString recruitingLine(const std::optional<RecruitIdeas>& ideas);
// The roles to ask ideas for: none unless staff; else the thin and gap roles
// of the next round (most needed first) without domestique, at most three.
QList<SquadRole> recruitRolesFor(const TeamStatsOverview& overview);

// ---- team shape card ----

// Radar attributes with at least one rider behind them.
bool shapeKnown(const TeamStatsOverview& overview);
// "Team shape · 7 riders" (shown in capitals).
QString teamShapeCaption(int rosterCount);
// "See 1 rider who fit", "See 4 riders who fit".
QString ridersWhoFitText(int matches);
// The riders' names joined with " · ", or "No riders on this squad yet.".
QString riderNamesLine(const QList<CoverageRider>& riders);

}  // namespace qor
