#pragma once

#include "app/core/calendar/calendar_stage.h"
#include "app/core/stages/routes/route_facts.h"
#include "app/core/stages/stage_profile.h"
#include "app/features/race_plan/race_plan_api.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor {

// The texts of the briefing tab's cards, apart from the widgets that show
// them, so each rule reads (and is checked) on its own.

// "Silverhill, 2 climbs and 1 sprint: Epic KOM at km 12.5 is the longest,
// 9.4 km at 5.9 %." and its kin; the name defaults to "The route".
QString routeOneLine(const StageProfile& profile, const std::optional<QString>& name);
// "2 KOMs + 1 sprint · the first at km 3"; none without sprints or KOMs.
std::optional<QString> pointsSummary(const StageProfile& profile);

// What the DS briefing card shows of a plan view.
struct DsBriefingLook {
  std::optional<RacePlan> shownPlan;
  bool showsDraft = false;
  bool hasBriefing = false;
  std::optional<PlanStatus> chipStatus;  // none: no chip
  QString emptyText;                     // without a briefing
  std::optional<QString> planLine;       // "The plan: … — on the Race plan tab."
  std::optional<QString> draftLine;      // the staff's draft over a published plan
  std::optional<QString> publishedLine;  // "Published … by …."
  std::optional<QString> editLabel;      // none: no edit button
  std::optional<QString> publishLabel;   // none: no publish button
};
DsBriefingLook dsBriefingLook(const StagePlanView& view);

// The outcome line of a publish the backend answered (none: an empty answer).
QString publishMessage(const StagePlanView& answer);

// "Starts Tue 6 Jan, 20:05 your time".
QString startLocalText(const QDateTime& raceDate);
// "Your division: Division 1 (category A)".
QString divisionLine(const FactsDivision& division);

// The items of the route card's facts line.
QStringList routeFactItems(const Stage& stage, const std::optional<BriefingFacts>& facts,
                           const std::optional<RouteFacts>& routeFacts, const std::optional<StageProfile>& profile);
// The route card's lines of sprints and climbs (the finish left out).
QStringList keySegmentLines(const StageProfile& profile);

// "3rd of 10 in Division 1 · 120 pts · 14 behind the leader · …".
QString standingLine(const std::optional<TeamStanding>& standing, const std::optional<QString>& divisionName);
// "Objective: Win the stage (top 3)"; none without an objective.
std::optional<QString> objectiveLine(const TeamFacts& team);
// "Ana Lind (you) · Sprinter".
QString factRiderLine(const FactRider& rider);

// The divisions the jerseys card shows: the rider's first, only those with
// leaders, at most three.
QList<DivisionJerseys> shownJerseys(const QList<DivisionJerseys>& jerseys, const std::optional<QString>& myDivisionId);
QString jerseysHeader(const DivisionJerseys& division);
QString leaderLine(const JerseyLeader& leader);

// "Season 2 · stage 3 · 6 Jan 2026".
QString historyHeader(const RouteHistoryStage& stage);
// "Division 1: Ana Lind (Harbour Flyers) · 1:02:03".
QString winnerLine(const RouteHistoryWinner& winner);

}  // namespace qor
