/*
 * Builds one in-memory briefing and turns it into slide views, so that slide tests share the same
 * known data. The constructor fills the briefing data, the extras and the whiteboard route; `view`
 * then combines those three with a board, a palette and a page position. The fields are public, so
 * a test can change its own copy before it asks for a view. `slideOf` makes the slide descriptions
 * that `view` takes. Tests compare against the literal names, distances and places set here, so
 * changing a value here can break expectations elsewhere.
 */
#pragma once

// A full briefing for the slides: a two-lap stage with a recorded route, a
// sprint and two climbs, six riders (four start, one reserve), a plan, the
// stage facts with standing, jerseys and route history, a start list with
// Zwift data, ZRL round lines, the last race and this race's result.
#include "app/core/stages/stage_profile.h"
#include "app/core/team_identity/team_identity.h"
#include "app/features/briefing_room/widgets/briefing_slide_view.h"

#include <QJsonArray>

#include <cmath>

namespace qor::test {

struct SlideBriefing {
  BriefingData data;
  BriefingExtras extras;
  WhiteboardRoute route;

  SlideBriefing() {
    data.day.id = QStringLiteral("stage-7");
    data.day.title = QStringLiteral("Stage 7 \u00b7 Harbour Loop");
    data.day.startLabel = QStringLiteral("Sat 7 Jun 19:05 Copenhagen");
    data.day.placeLine = QStringLiteral("Watopia \u00b7 Harbour Loop");
    data.day.detailLine = QStringLiteral("Points race");
    data.day.teamId = QStringLiteral("us");
    const char* names[] = {"Cleo Petit", "Mara Lind", "Tomas Berg", "Jonas Vik", "Ines Duarte", "Ravi Menon"};
    const StageAvailability answers[] = {StageAvailability::yes,     StageAvailability::yes,
                                         StageAvailability::maybe,   StageAvailability::no,
                                         StageAvailability::injured, StageAvailability::unknown};
    // Ids run from r1 to r6 while the index runs from 0 to 5, so `names[1]`, Mara Lind, is r2. The
    // two yes answers are what the team status slide prints as "In · 2".
    for (int i = 0; i < 6; ++i) {
      LineupRider r;
      r.riderId = QStringLiteral("r%1").arg(i + 1);
      r.name = QString::fromUtf8(names[i]);
      r.availability = RiderAvailabilityInfo{answers[i], std::nullopt, std::nullopt};
      data.riders.append(r);
    }
    // Copies the rider out of `data.riders`, so the list must be filled first, and a later change
    // to a rider there does not reach the pick already made from it.
    const auto pick = [this](int i, std::optional<RaceRole> role, std::optional<QString> instructions) {
      return LineupPick{data.riders[i], role, std::move(instructions), std::nullopt};
    };
    // The distances in these notes agree with the route below: KOM 1 ends at km 9, Sprint 1 at km
    // 3.4, and the finish after two laps lies at 1.1 + 2 × 14.2 = 29.5 km. Keep them in step when
    // the route changes.
    data.starters = {
        pick(0, RaceRole::leader, QStringLiteral("Route: KOM 1 (km 9.0), Finish (km 29.5). Save it for the top.")),
        pick(1, RaceRole::roadCaptain, QStringLiteral("Route: Sprint 1 (km 3.4). Call the moves.")),
        pick(2, std::nullopt, std::nullopt), pick(3, RaceRole::domestique, QStringLiteral("Bottles."))};
    data.reserves = {pick(4, std::nullopt, std::nullopt)};
    RouteFacts facts;
    facts.name = QStringLiteral("Harbour Loop");
    facts.distanceKm = 14.2;
    facts.leadInKm = 1.1;
    facts.elevationM = 180;
    facts.leadInM = 12;
    facts.profileSource = QStringLiteral("ride");
    QJsonArray rows;
    // 300 points of distance and height. The last distance is 15.3 × 299 / 299 = 15.3 km, which is
    // the 1.1 km lead-in plus one lap of 14.2 km; the heights swing between about -20 and 100 in
    // roughly two waves.
    for (int i = 0; i < 300; ++i) rows.append(QJsonArray{15.3 * i / 299, 40 + 60 * std::sin(i / 23.0)});
    facts.profile = rows;
    // The two climbs are filled differently on purpose of coverage: Hill has a climb type and a
    // height gain, Ramp has only an average incline.
    facts.segments = {
        RouteSegment{
            .ord = 1, .fromKm = 3, .toKm = 3.4, .name = QStringLiteral("Banner"), .type = QStringLiteral("sprint")},
        RouteSegment{.ord = 2,
                     .fromKm = 7,
                     .toKm = 9,
                     .name = QStringLiteral("Hill"),
                     .type = QStringLiteral("climb"),
                     .climbType = QStringLiteral("2"),
                     .elevationM = 90},
        RouteSegment{.ord = 3,
                     .fromKm = 11,
                     .toKm = 11.5,
                     .name = QStringLiteral("Ramp"),
                     .type = QStringLiteral("climb"),
                     .avgIncline = 7.5}};
    data.route = facts;
    data.laps = 2;
    // Built from the same facts and the same two laps as `data.route` and `data.laps`. The two are
    // separate values, so a test that changes or removes the route has to do it in both.
    route = WhiteboardRoute::fromProfile(buildStageProfile(facts, 2));

    RacePlan plan;
    plan.strategy = QStringLiteral("Ride for Cleo on the last climb; Mara covers the early moves.");
    // The levels add up to 4 + 5 + 2 = 11, the number of lit dots expected on the plan slide.
    plan.dials = {{PlanDial::aggression, 4}, {PlanDial::climbing, 5}, {PlanDial::positioning, 2}};
    PlanPhase start;
    start.name = QStringLiteral("Settle");
    start.note = QStringLiteral("Stay in the top twenty.");
    PlanPhase attack;
    attack.name = QStringLiteral("Attack");
    // Km 22 lies in the second lap, which starts at 1.1 + 14.2 = 15.3 km.
    attack.trigger = PhaseTrigger::km(22);
    plan.phases = {start, attack};
    extras.plan = plan;
    extras.planLabel = QStringLiteral("Published");

    BriefingFacts f;
    TeamFacts team;
    team.teamId = QStringLiteral("us");
    team.teamName = QStringLiteral("Harbour Flyers");
    team.divisionName = QStringLiteral("Division B");
    team.standing = TeamStanding{3, 12, 412, 60, 8, std::nullopt};
    team.objective = QStringLiteral("Top five");
    team.target = QStringLiteral("a stage win");
    f.team = team;
    DivisionJerseys a;
    a.divisionName = QStringLiteral("Division A");
    a.leaders = {
        JerseyLeader{QStringLiteral("yellow"), std::nullopt, QStringLiteral("Alex Alpha"), QStringLiteral("Alpha CC")}};
    DivisionJerseys b;
    b.divisionName = QStringLiteral("Division B");
    b.leaders = {
        JerseyLeader{QStringLiteral("yellow"), std::nullopt, QStringLiteral("Nina Storm"),
                     QStringLiteral("Storm Riders")},
        JerseyLeader{QStringLiteral("green"), std::nullopt, QStringLiteral("Ole Fast"), std::nullopt},
        JerseyLeader{QStringLiteral("red"), std::nullopt, QStringLiteral("Pia Hill"), QStringLiteral("Peak Club")},
        JerseyLeader{QStringLiteral("white"), std::nullopt, QStringLiteral("Kai Young"),
                     QStringLiteral("Storm Riders")},
        JerseyLeader{QStringLiteral("polka"), std::nullopt, QStringLiteral("Lee Fifth"), std::nullopt}};
    // The team rides in Division B, which comes second here and has five leaders against one in
    // Division A.
    f.jerseys = {a, b};
    RouteHistoryStage earlier;
    earlier.stageNumber = 3;
    earlier.winners = {RouteHistoryWinner{QStringLiteral("Division B"), std::nullopt, QStringLiteral("Nina Storm"),
                                          QStringLiteral("Storm Riders"), std::nullopt}};
    // Leaves `winners` empty, the case of an earlier stage on this route without a known winner.
    RouteHistoryStage noWinner;
    noWinner.stageNumber = 1;
    f.history = {earlier, noWinner};
    extras.facts = f;

    // Each entry gets the same division and slot; only the team and the rider differ. The id r1 is
    // the one Cleo Petit has in `data.riders`, so the own team appears among the opponents'
    // entries too.
    const auto entry = [](const char* team, const char* teamName, const char* id, const char* name) {
      StartlistEntry e;
      e.divisionId = QStringLiteral("b");
      e.teamId = QString::fromUtf8(team);
      e.teamName = QString::fromUtf8(teamName);
      e.riderId = QString::fromUtf8(id);
      e.riderName = QString::fromUtf8(name);
      e.slot = 1;
      return e;
    };
    extras.startlist = {
        entry("us", "Harbour Flyers", "r1", "Cleo Petit"), entry("storm", "Storm Riders", "s1", "Nina Storm"),
        entry("storm", "Storm Riders", "s2", "Kai Young"), entry("storm", "Storm Riders", "s3", "Bo Third"),
        entry("peak", "Peak Club", "p1", "Pia Hill"),      entry("peak", "Peak Club", "p2", "Tor Low")};
    // Covers the gaps in the data: s2 lacks the first value, s3 the second, and p2 and r1 have no
    // entry at all.
    extras.zwift = {{QStringLiteral("s1"), BriefingZwiftData{QStringLiteral("A"), 1510.4}},
                    {QStringLiteral("s2"), BriefingZwiftData{std::nullopt, 1620}},
                    {QStringLiteral("s3"), BriefingZwiftData{QStringLiteral("B"), std::nullopt}},
                    {QStringLiteral("p1"), BriefingZwiftData{QStringLiteral("A"), 1400}}};
    extras.roundLines = {};
    extras.lastRace = RaceOutcome{
        QStringLiteral("Stage 6 \u00b7 Volcano Circuit"),
        4,
        std::nullopt,
        {{QStringLiteral("Cleo Petit"), QStringLiteral("7th")}, {QStringLiteral("Mara Lind"), QStringLiteral("12th")}},
        {}};
    // The riders are deliberately not in finishing order: 9th, 2nd, 5th.
    extras.outcome = RaceOutcome{QStringLiteral("Stage 7 \u00b7 Harbour Loop"),
                                 2,
                                 41.6,
                                 {{QStringLiteral("Tomas Berg"), QStringLiteral("9th")},
                                  {QStringLiteral("Cleo Petit"), QStringLiteral("2nd")},
                                  {QStringLiteral("Mara Lind"), QStringLiteral("5th")}},
                                 {}};
  }

  // Makes a new board on each call from the current `data` and `route`, so changes made by a test
  // after construction are included.
  MagnetBoard board() const { return MagnetBoard(data.model(), route); }
  // The identity is built on the first call and shared by later ones, so the returned reference
  // stays valid for the rest of the run.
  static const TeamIdentity& team() {
    static const TeamIdentity identity =
        TeamIdentity::fallback(QStringLiteral("Harbour Flyers"), QStringLiteral("HBF"));
    return identity;
  }
  // The index counts from zero: the defaults 2 and 11 give the counter "3 / 11". Without a palette
  // the one of `team()` is used.
  BriefingSlideView view(const BriefingSlide& slide, bool onBoard = false, std::optional<int> index = 2,
                         std::optional<int> count = 11, std::optional<BusPalette> palette = std::nullopt) const {
    return BriefingSlideView(slide, data, extras, board(), palette.value_or(BusPalette::of(team())), index, count,
                             onBoard);
  }
};

// The note comes before the title here, but after it in `BriefingSlide`. Both are optional
// strings, so a swap would still compile. Every note gets the id "note-1"; other kinds use their
// key as id.
inline BriefingSlide slideOf(SlideKind kind, std::optional<QString> note = std::nullopt,
                             std::optional<QString> title = std::nullopt) {
  return BriefingSlide{kind == SlideKind::note ? QStringLiteral("note-1") : slideKindKey(kind), kind, true,
                       std::move(title), std::move(note)};
}

}  // namespace qor::test
