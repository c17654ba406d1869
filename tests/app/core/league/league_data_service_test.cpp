// What the league data service asks the backend, and what it makes of the answers.
#include "app/core/league/league_data_service.h"
#include "app/core/league/league_status_cache.h"

#include "lib/base/log.h"
#include "lib/net/net_errors.h"
#include "tests/app/core/league/league_backend_fixture.h"
#include "tests/app/core/league/records/record_test_json.h"
#include "tests/app/core/utils/local_zone.h"

namespace qor {
namespace {

using test::arr;
using test::obj;
using test::ScriptedReply;

// A failure below HTTP: no status and no body, only a socket error. The tests use it to tell reads
// that pass a failure on from reads that carry on without the data.
ScriptedReply refused() {
  return ScriptedReply::fail(net::SocketError(net::SocketError::Reason::ConnectFailed, QStringLiteral("refused")));
}

// Adds a clean league status cache to the backend fixture, which supplies the service, the
// scripted replies and the record of requests sent.
class LeagueDataServiceTest : public test::LeagueBackendTest {
 protected:
  void SetUp() override {
    LeagueBackendTest::SetUp();
    // The cache is one shared instance, so a status remembered by one test would still be there in
    // the next. teamSummaryFor writes to it.
    LeagueStatusCache::instance().resetForTesting();
  }
};

// --- Seasons -------------------------------------------------------------

TEST_F(LeagueDataServiceTest, LeagueSeasonAcceptsAnObjectOrAListAndUnwrapsTheProcedureKey) {
  // The id may arrive as "season_id" or, as in the list below, as "id".
  reply("fn_league_season", obj(R"({"season_id":"s1","name":"Spring"})"));
  EXPECT_EQ(await(service->leagueSeason())->id, "s1");
  ASSERT_EQ(to("rpc/fn_league_season").size(), 1);
  EXPECT_EQ(body(to("rpc/fn_league_season").first()), QJsonObject());

  replies.clear();
  // The first element is taken and its inner object, stored under the procedure's own name, is
  // read as the season. The second element has no effect.
  reply("fn_league_season", arr(R"([{"fn_league_season":{"id":"s2","name":"Inner"}}, {"id":"ignored"}])"));
  const auto inner = await(service->leagueSeason());
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->id, "s2");
  EXPECT_EQ(inner->name, "Inner");

  // An empty list, plain text, null, a list of text and an object without an id all mean no
  // season; none of them is an error.
  for (const QJsonValue& unusable :
       {QJsonValue(QJsonArray{}), QJsonValue(QStringLiteral("s1")), QJsonValue(),
        QJsonValue(QJsonArray{QStringLiteral("s1")}), QJsonValue(obj(R"({"name":"x"})"))}) {
    replies.clear();
    reply("fn_league_season", unusable);
    EXPECT_FALSE(await(service->leagueSeason()));
  }
}

TEST_F(LeagueDataServiceTest, LatestFinishedSeasonAsksForTheNewestCompletedOrArchivedOne) {
  reply("seasons", arr(R"([{"id":"s0","name":"Winter","status":"archived","end_date":"2024-12-20"}])"));
  const auto season = await(service->latestFinishedSeason());
  ASSERT_TRUE(season);
  EXPECT_EQ(season->id, "s0");
  // The row says "archived", yet the phase reads completed: both finished statuses end up as the
  // same phase.
  EXPECT_EQ(season->phase, LeagueSeasonPhase::completed);
  // PostgreSQL puts nulls first in a descending sort. With limit=1, a season without an end date
  // would then hide the newest finished one, hence nullslast.
  EXPECT_EQ(query(to("seasons").first()),
            "select=id,name,status,start_date,end_date&status=in.(completed,archived)&order=end_date.desc.nullslast&"
            "limit=1");
  replies.clear();
  EXPECT_FALSE(await(service->latestFinishedSeason()));
}

// --- Standings -----------------------------------------------------------

TEST_F(LeagueDataServiceTest, StandingsSendsOnlyTheParametersGiven) {
  reply("fn_standings_latest", obj(R"({"division_id":"d1","teams":[{"team_id":"t1","position":1}],"team_count":1})"));
  const StandingsLatest plain = await(service->standingsLatest());
  EXPECT_EQ(plain.divisionId, "d1");
  EXPECT_EQ(plain.teams.size(), 1);
  // The answers to the next three calls are not looked at; they are made for the request bodies
  // checked below.
  await(service->standingsLatest(std::nullopt, QStringLiteral("d2")));
  await(service->standingsLatest(QStringLiteral("s1"), QStringLiteral("d3")));
  await(service->standingsLatest(QStringLiteral("s1")));
  const auto sent = to("rpc/fn_standings_latest");
  ASSERT_EQ(sent.size(), 4);
  // A parameter that was not given is left out of the body altogether, not sent as null. The four
  // calls cover neither, division alone, both, and season alone.
  EXPECT_EQ(body(sent[0]), QJsonObject());
  EXPECT_EQ(body(sent[1]), (QJsonObject{{"p_division", "d2"}}));
  EXPECT_EQ(body(sent[2]), (QJsonObject{{"p_season", "s1"}, {"p_division", "d3"}}));
  EXPECT_EQ(body(sent[3]), (QJsonObject{{"p_season", "s1"}}));
  EXPECT_EQ(sent[0].method, "POST");
}

TEST_F(LeagueDataServiceTest, StandingsAnswerThatIsNoObjectIsTheEmptyStandings) {
  // Unlike leagueSeason, this read does not unwrap a list: even a list holding one good object
  // gives the empty standings.
  reply("fn_standings_latest", arr(R"([{"division_id":"d1"}])"));
  EXPECT_EQ(await(service->standingsLatest()), StandingsLatest::empty());
  replies.clear();
  reply("fn_standings_latest", QJsonValue());
  EXPECT_EQ(await(service->standingsLatest()), StandingsLatest::empty());
  replies.clear();
  // A 200 answer that is not JSON at all is treated the same way, so plain text from something in
  // front of the backend does not throw.
  reply("fn_standings_latest", ScriptedReply::text(200, "upstream connect error", {{"Content-Type", "text/plain"}}));
  EXPECT_EQ(await(service->standingsLatest()), StandingsLatest::empty());
}

TEST_F(LeagueDataServiceTest, StandingsWithAWronglyTypedFieldFailTheRead) {
  // The answer has the right shape but its count is text, and that throws. An answer of the wrong
  // shape gives empty standings; a wrong field inside a right shape is an error.
  reply("fn_standings_latest", obj(R"({"team_count":"12"})"));
  EXPECT_THROW(await(service->standingsLatest()), RecordFormatError);
}

TEST_F(LeagueDataServiceTest, ABackendFailureReachesTheCaller) {
  // Both kinds of failure pass through with their own type: a broken connection as SocketError, an
  // HTTP 500 as RestError.
  reply("fn_standings_latest", refused());
  EXPECT_THROW(await(service->standingsLatest()), net::SocketError);
  replies.clear();
  reply("fn_standings_latest", ScriptedReply::json(500, obj(R"({"code":"XX000","message":"boom"})")));
  EXPECT_THROW(await(service->standingsLatest()), backend::RestError);
  // A plain table read behaves like the procedure call above, so a failed team read is not
  // mistaken for a team that does not exist.
  reply("teams", ScriptedReply::json(500, obj(R"({"code":"XX000","message":"boom"})")));
  EXPECT_THROW(await(service->teamSummaryFor(QStringLiteral("t1"))), backend::RestError);
}

TEST_F(LeagueDataServiceTest, TeamStandingsKeepOnlyTheLatestStageByPosition) {
  // Stage 5 is the highest stage number, so the stage 4 row of t1 is dropped. The two rows that
  // stay arrive as t2, t1 and come back as t1, t2, which shows that the service sorts by position
  // itself and does not lean on the order it asked for.
  reply("team_standings_latest", arr(R"([
    {"team_id":"t2","team_name":"Beta","position":2,"total_points":80,"stage_number":5},
    {"team_id":"t1","team_name":"Alpha","position":1,"total_points":99,"stage_number":5},
    {"team_id":"t1","position":3,"stage_number":4}])"));
  const auto rows = await(service->teamStandings(QStringLiteral("s1")));
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].teamId, "t1");
  EXPECT_EQ(rows[1].teamId, "t2");
  EXPECT_EQ(query(to("team_standings_latest").first()),
            "select=team_id,division_id,total_points,position,team_name,stage_number&season_id=eq.s1&"
            "order=stage_number.desc.nullslast,position.asc.nullslast");

  // No rows give an empty list, but a single row without a team_id fails the whole read and is not
  // skipped.
  replies.clear();
  EXPECT_TRUE(await(service->teamStandings(QStringLiteral("s1"))).isEmpty());
  reply("team_standings_latest", arr(R"([{"team_name":"No id","stage_number":1}])"));
  EXPECT_THROW(await(service->teamStandings(QStringLiteral("s1"))), RecordFormatError);
}

// --- The signed-in user's rows ---------------------------------------------

TEST_F(LeagueDataServiceTest, SignedOutReadsOfTheUsersOwnRowsAskNothing) {
  // These reads depend on a user id. Without one they return their empty value at once, and the
  // request log at the end shows that nothing was sent.
  EXPECT_EQ(await(service->homeSummary()), HomeSummary::freeAgent());
  EXPECT_TRUE(await(service->myActiveRosterRows()).isEmpty());
  EXPECT_FALSE(await(service->myOwnedClubId()));
  EXPECT_FALSE(await(service->myTeamId(QStringLiteral("s1"))));
  EXPECT_FALSE(await(service->myDivisionId(QStringLiteral("s1"))));
  EXPECT_TRUE(http->requests().isEmpty());
}

TEST_F(LeagueDataServiceTest, HomeSummaryReadsTheProcedureWhenSignedIn) {
  signIn();
  reply("fn_my_home_summary", obj(R"({"rider":{"is_free_agent":false,"zrs":500},"wins":2})"));
  // The procedure takes no parameters: the user is not named in the body, so it must be worked out
  // from the session.
  const HomeSummary h = await(service->homeSummary());
  EXPECT_FALSE(h.isFreeAgent);
  EXPECT_EQ(h.wins, 2);
  EXPECT_EQ(body(to("rpc/fn_my_home_summary").first()), QJsonObject());
  replies.clear();
  // An answer that is no object reads as a free agent, the same value a signed-out user gets.
  reply("fn_my_home_summary", arr("[]"));
  EXPECT_EQ(await(service->homeSummary()), HomeSummary::freeAgent());
}

TEST_F(LeagueDataServiceTest, MyActiveRosterRowsAreFilteredToTheUserAndNewestFirst) {
  signIn(QStringLiteral("rider-7"));
  // The reply is out of order on purpose: old, undated, new. The result is new, old, undated, so
  // the rows are sorted by season start after the read, and a row without a season goes last.
  reply("team_riders", arr(R"([
    {"team_id":"old","seasons":{"start_date":"2024-01-01T00:00:00Z"}},
    {"team_id":"undated"},
    {"team_id":"new","teams":{"name":"New","divisions":{"name":"Pro"}},"seasons":{"start_date":"2025-01-01T00:00:00Z"}}])"));
  const auto rows = await(service->myActiveRosterRows());
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].teamId, "new");
  EXPECT_EQ(rows[0].divisionName, "Pro");
  EXPECT_EQ(rows[1].teamId, "old");
  EXPECT_EQ(rows[2].teamId, "undated");
  // The filter carries the signed-in id, here rider-7 and not the usual rider-1, which proves that
  // the id is taken from the session.
  EXPECT_EQ(query(to("team_riders").first()),
            "select=team_id,season_id,role,teams(name,divisions(name)),seasons(start_date)&rider_id=eq.rider-7&"
            "status=eq.active&order=seasons(start_date).desc.nullslast");
}

TEST_F(LeagueDataServiceTest, MyOwnedClubIsTheNewestUndissolvedTeamOfTheOwner) {
  signIn();
  reply("teams", arr(R"([{"id":"club-1"}])"));
  EXPECT_EQ(await(service->myOwnedClubId()), "club-1");
  // Filtering on a null dissolved_at leaves out dissolved teams, and the descending order with
  // limit=1 picks the newest of the rest.
  EXPECT_EQ(query(to("teams").first()),
            "select=id&owner_id=eq.rider-1&dissolved_at=is.null&order=created_at.desc.nullslast&limit=1");
  replies.clear();
  EXPECT_FALSE(await(service->myOwnedClubId()));
}

TEST_F(LeagueDataServiceTest, MyDivisionFollowsTheTeamsEnrolmentOfTheSeason) {
  signIn();
  // Two reads in a fixed order: the roster row gives team t1, and only then can that team's
  // enrolments be asked for.
  reply("team_riders", arr(R"([{"team_id":"t1"}])"));
  reply("team_division_enrollments", arr(R"([
    {"division_id":"d-other","divisions":{"tier":0,"season_id":"s0"}},
    {"division_id":"d2","divisions":{"tier":2,"season_id":"s1"}},
    {"division_id":"d1","divisions":{"tier":1,"season_id":"s1"}}])"));
  // d-other has the lowest tier but belongs to s0. Of the two rows of s1, tier 1 beats tier 2.
  EXPECT_EQ(await(service->myDivisionId(QStringLiteral("s1"))), "d1");
  EXPECT_EQ(query(to("team_riders").first()),
            "select=team_id&rider_id=eq.rider-1&season_id=eq.s1&status=eq.active&limit=1");
  // The query does not filter by season, so rows of other seasons can come back and must be weeded
  // out after the read.
  EXPECT_EQ(query(to("team_division_enrollments").first()),
            "select=division_id,divisions!inner(tier,season_id)&team_id=eq.t1&status=eq.active");

  replies.clear();
  // Clearing the replies does not clear the recorded requests, so the count is taken first. An
  // unchanged count shows that without a team the second read is skipped.
  const qsizetype before = to("team_division_enrollments").size();
  EXPECT_FALSE(await(service->myDivisionId(QStringLiteral("s1"))));
  EXPECT_EQ(to("team_division_enrollments").size(), before);
}

TEST_F(LeagueDataServiceTest, CurrentTeamsMapsEachRiderToTheLastTeamListed) {
  // r1 is listed twice and the later team t3 wins. A row without a team, one with a numeric rider
  // id and a piece of text are skipped without failing the read.
  reply("fn_current_team_riders", arr(R"([{"rider_id":"r1","team_id":"t1"},{"rider_id":"r2","team_id":"t2"},
    {"rider_id":"r1","team_id":"t3"},{"rider_id":"r4"},{"rider_id":5,"team_id":"t5"},"junk"])"));
  EXPECT_EQ(await(service->currentTeams()), (RiderTeamMap{{"r1", "t3"}, {"r2", "t2"}}));
  replies.clear();
  // A single object is not taken as a list of one; the map stays empty.
  reply("fn_current_team_riders", obj(R"({"rider_id":"r1","team_id":"t1"})"));
  EXPECT_TRUE(await(service->currentTeams()).isEmpty());
}

// --- Stages and last seen --------------------------------------------------

TEST_F(LeagueDataServiceTest, StagesAreReadInStageOrder) {
  // The second race date has a space where the first has a T, and both must parse.
  reply("stages", arr(R"([{"id":"a","stage_number":1,"name":"One","race_date":"2025-03-01T19:00:00Z"},
                          {"id":"b","stage_number":2,"name":"Two","race_date":"2025-03-08 19:00:00+00:00","status":"completed"}])"));
  const auto stages = await(service->stagesForSeason(QStringLiteral("s1")));
  ASSERT_EQ(stages.size(), 2);
  EXPECT_EQ(stages[1].status, "completed");
  EXPECT_EQ(query(to("stages").first()),
            "select=id,stage_number,name,stage_type,race_date,status,world,distance_km,elevation_m&season_id=eq.s1&"
            "order=stage_number.asc.nullslast");
  replies.clear();
  // An unreadable race date fails the whole read. Compare the last-seen read, where a garbled date
  // costs only that one value.
  reply("stages", arr(R"([{"id":"a","stage_number":1,"name":"One","race_date":"soon"}])"));
  EXPECT_THROW(await(service->stagesForSeason(QStringLiteral("s1"))), RecordFormatError);
}

TEST_F(LeagueDataServiceTest, LastSeenAsksOnceForTheDistinctIdsAndToleratesFailure) {
  // An empty id list returns before any request is made; otherwise the filter would be an empty
  // in.().
  EXPECT_TRUE(await(service->lastSeenFor({})).isEmpty());
  EXPECT_TRUE(to("rider_last_seen").isEmpty());

  // r2's exact time cannot be parsed, so it is left unset while the row and its coarse bucket are
  // kept.
  reply("rider_last_seen", arr(R"([{"id":"r1","exact_last_seen_at":"2025-03-01T10:00:00Z"},
                                   {"id":"r2","exact_last_seen_at":"garbled","coarse_bucket":"today"}])"));
  // r1 is passed twice but appears once in the filter.
  const auto seen = await(service->lastSeenFor({"r1", "r2", "r1"}));
  EXPECT_EQ(query(to("rider_last_seen").first()), "select=id,exact_last_seen_at,coarse_bucket&id=in.(r1,r2)");
  ASSERT_EQ(seen.size(), 2);
  EXPECT_TRUE(seen["r1"].exactLastSeenAt);
  EXPECT_FALSE(seen["r2"].exactLastSeenAt);
  EXPECT_EQ(seen["r2"].coarseBucket, "today");

  replies.clear();
  // Last seen is an extra, so a lost connection gives an empty result and not an exception.
  reply("rider_last_seen", refused());
  EXPECT_TRUE(await(service->lastSeenFor({"r1"})).isEmpty());
}

TEST_F(LeagueDataServiceTest, RosterSalariesLogTheirFailureAndGiveNothing) {
  // A rider without a salary is kept at 0, while a salary without a rider has no key to be stored
  // under and is dropped.
  reply("fn_roster_salaries", arr(R"([{"rider_id":"r1","salary":1200},{"rider_id":"r2"},{"salary":5}])"));
  EXPECT_EQ(await(fetchRosterSalaries(QStringLiteral("t1"))), (QHash<QString, qint64>{{"r1", 1200}, {"r2", 0}}));
  EXPECT_EQ(body(to("rpc/fn_roster_salaries").first()), (QJsonObject{{"p_team", "t1"}}));
  replies.clear();
  reply("fn_roster_salaries", refused());
  // The capture has to exist before the call, or the line logged during the call would be missed.
  LogCapture logs;
  EXPECT_TRUE(await(fetchRosterSalaries(QStringLiteral("t1"))).isEmpty());
  EXPECT_TRUE(logs.contains(u"[ClubFinanceService] rosterSalaries failed: "));
}

// --- Team summary ------------------------------------------------------------

TEST_F(LeagueDataServiceTest, TeamSummaryWithoutASeasonHasNoPositions) {
  // The roster size is counted from this map: r1 and r2 are on t1, r3 is on t2, so the size is 2.
  // The team row itself carries no count.
  riderTeams = {{"r1", "t1"}, {"r2", "t1"}, {"r3", "t2"}};
  reply("teams", arr(R"([{"id":"t1","name":"Alpha","total_points":42,"owner_id":"u1","league_status":"leaving"}])"));
  const auto summary = await(service->teamSummaryFor(QStringLiteral("t1")));
  ASSERT_TRUE(summary);
  // The team row has no division, so this fallback text stands in for the name.
  EXPECT_EQ(summary->divisionName, "ZRL and team racing");
  EXPECT_EQ(summary->rosterSize, 2);
  EXPECT_EQ(summary->totalPoints, 42);
  EXPECT_FALSE(summary->position);
  EXPECT_FALSE(summary->previousPosition);
  ASSERT_TRUE(summary->identity);
  EXPECT_EQ(summary->identity->name(), "Alpha");
  // Positions belong to a season, so without one the standings table is not even asked.
  EXPECT_TRUE(to("team_standings").isEmpty());
  EXPECT_EQ(query(to("teams").first()),
            "select=id,name,tag,logo_url,banner_url,founded_year,card_design,total_points,owner_id,league_status,"
            "divisions(id,name)&id=eq.t1");
  // The status it read is remembered for the league gates.
  EXPECT_EQ(LeagueStatusCache::instance().known().value("t1"), "leaving");
}

TEST_F(LeagueDataServiceTest, TeamSummaryTakesTheTwoLatestStandings) {
  reply("teams", arr(R"([{"id":"t1","name":"Alpha","divisions":{"id":"d1","name":"Pro"}}])"));
  // The newest stage comes first: position 3 after stage 6 is the current one and 5 after stage 5
  // the previous one. This is why the query needs its descending order and limit=2.
  reply("team_standings",
        arr(R"([{"position":3,"stages":{"stage_number":6}},{"position":5,"stages":{"stage_number":5}}])"));
  const auto two = await(service->teamSummaryFor(QStringLiteral("t1"), QStringLiteral("s1")));
  ASSERT_TRUE(two);
  EXPECT_EQ(two->divisionName, "Pro");
  EXPECT_EQ(two->position, 3);
  EXPECT_EQ(two->previousPosition, 5);
  EXPECT_EQ(query(to("team_standings").first()),
            "select=position,after_stage_id,stages!inner(stage_number)&team_id=eq.t1&season_id=eq.s1&"
            "order=stages(stage_number).desc.nullslast&limit=2");

  // Only the standings are cleared. The team row must stay, because the summary reads the team
  // again.
  replies["team_standings"].clear();
  // One standing fills the position and leaves the previous one unset. The row is used although it
  // names no stage.
  reply("team_standings", arr(R"([{"position":4}])"));
  const auto one = await(service->teamSummaryFor(QStringLiteral("t1"), QStringLiteral("s1")));
  EXPECT_EQ(one->position, 4);
  EXPECT_FALSE(one->previousPosition);

  // Without a team row there is no summary at all, even with a standing still scripted.
  replies["teams"].clear();
  reply("teams", arr("[]"));
  EXPECT_FALSE(await(service->teamSummaryFor(QStringLiteral("t1"), QStringLiteral("s1"))));
}

// --- Rosters -------------------------------------------------------------------

TEST_F(LeagueDataServiceTest, TeamRosterJoinsRolesSalariesAndLastSeen) {
  // This map and the salaries below come from the fixture, not from scripted replies. "moved" is
  // mapped to t9, so that rider's active row on t1 is dropped.
  riderTeams = {{"r1", "t1"}, {"r2", "t1"}, {"moved", "t9"}};
  salaries = {{"r1", 900}};
  // The joined rider may be an object, as for r1, or a list of one, as for Bo. r1's second row is
  // ignored, so the name stays "Ann".
  reply("team_riders", arr(R"([
    {"rider_id":"r1","role":"rider","riders":{"id":"r1","display_name":"Ann","zrs":610.5,"market_value":2000}},
    {"rider_id":"moved","riders":{"display_name":"Gone"}},
    {"rider_id":"r2","role":"captain","riders":[{"display_name":"Bo","specialty":"climber"}]},
    {"rider_id":"r1","riders":{"display_name":"Ann again"}}])"));
  // Coach arrives before manager but the roles come back as manager, coach. They are ranked, and
  // the first of the ranked list becomes the rider's role, in place of "rider" from the roster
  // row.
  reply("rider_roles", arr(R"([{"rider_id":"r1","role":"coach","scope_type":"team","scope_id":"t1"},
                               {"rider_id":"r1","role":"manager","scope_type":"team","scope_id":"t1"}])"));
  reply("rider_last_seen", arr(R"([{"id":"r2","exact_last_seen_at":"2025-03-01T10:00:00Z"}])"));
  const auto roster = await(service->teamRoster(QStringLiteral("t1")));
  ASSERT_EQ(roster.size(), 2);
  EXPECT_EQ(roster[0].riderId, "r1");
  EXPECT_EQ(roster[0].displayName, "Ann");
  EXPECT_EQ(roster[0].zrs, 610.5);
  EXPECT_EQ(roster[0].marketValue, 2000);
  EXPECT_EQ(roster[0].salary, 900);
  EXPECT_EQ(roster[0].role, "manager");
  EXPECT_EQ(roster[0].roles, (QStringList{"manager", "coach"}));
  EXPECT_FALSE(roster[0].lastSeenAt);
  EXPECT_EQ(roster[1].displayName, "Bo");
  EXPECT_EQ(roster[1].specialty, "climber");
  EXPECT_EQ(roster[1].role, "captain");  // no staff role: the roster row's role
  // No entry in the salary map leaves the salary unset, which is different from a salary of 0.
  EXPECT_FALSE(roster[1].salary);
  EXPECT_TRUE(roster[1].lastSeenAt);
  EXPECT_EQ(query(to("team_riders").first()),
            "select=rider_id,role,riders!inner(id,display_name,avatar_url,rider_type,specialty,zrs,market_value)&"
            "team_id=eq.t1&status=eq.active");
  EXPECT_EQ(query(to("rider_roles").first()),
            "select=rider_id,role,scope_type,scope_id&scope_type=eq.team&scope_id=eq.t1");
  // Only the riders that were kept are asked for, once each. The roster must therefore be filtered
  // before last seen is read, or "moved" would be in this list.
  EXPECT_EQ(query(to("rider_last_seen").first()), "select=id,exact_last_seen_at,coarse_bucket&id=in.(r1,r2)");
}

TEST_F(LeagueDataServiceTest, TeamRosterShowsWithoutRolesWhenTheyCannotBeRead) {
  riderTeams = {{"r1", "t1"}};
  reply("team_riders", arr(R"([{"rider_id":"r1","role":"captain","riders":{"display_name":"Ann"}}])"));
  // Roles only refine the roster, so losing them does not fail it: the rider is still shown, with
  // the role from the roster row and an empty role list.
  reply("rider_roles", refused());
  const auto roster = await(service->teamRoster(QStringLiteral("t1")));
  ASSERT_EQ(roster.size(), 1);
  EXPECT_EQ(roster[0].role, "captain");
  EXPECT_TRUE(roster[0].roles.isEmpty());
}

TEST_F(LeagueDataServiceTest, CurrentRosterUsesTheGivenSelection) {
  // r2 has an active row but is not in this map, so one row is left.
  riderTeams = {{"r1", "t1"}};
  reply("team_riders", arr(R"([{"rider_id":"r1"},{"rider_id":"r2"}])"));
  const auto rows = await(service->currentRoster(QStringLiteral("t1")));
  ASSERT_EQ(rows.size(), 1);
  // With no columns passed, the call selects rider_id alone, the one column that the filter by
  // current team cannot do without.
  EXPECT_EQ(query(to("team_riders").first()), "select=rider_id&team_id=eq.t1&status=eq.active");
}

}  // namespace
}  // namespace qor
