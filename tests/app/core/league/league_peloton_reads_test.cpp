// The peloton directory's reads: teams, the rider search and a rider's profile.
#include "app/core/league/league_data_service.h"
#include "app/core/roles/team_roles.h"

#include "lib/net/net_errors.h"
#include "tests/app/core/league/league_backend_fixture.h"
#include "tests/app/core/league/records/record_test_json.h"

namespace qor {
namespace {

using test::arr;
using test::obj;
using test::ScriptedReply;

// Adds nothing to the base fixture; the name just groups these tests. In the bodies, reply()
// scripts the rows one table answers with, to() gives back the requests sent to that table, and
// riderTeams and resultsSeason set the rider-to-team map and the season that the service works
// from.
class PelotonReadsTest : public test::LeagueBackendTest {};

TEST_F(PelotonReadsTest, TeamsCountOnlyRidersStillOnTheTeam) {
  // The map, not the embedded rows, says who rides where. Alpha's rows list r3, but the map puts
  // r3 on t2, so that row adds neither a rider nor its 999. r4 is released and has no entry in the
  // map either.
  riderTeams = {{"r1", "t1"}, {"r2", "t1"}, {"r3", "t2"}};
  reply("teams", arr(R"([
    {"id":"t1","name":"Alpha","division_id":"d1","divisions":{"name":"Pro","tier":1},
     "team_riders":[{"rider_id":"r1","status":"active","riders":{"zrs":500.5}},
                    {"rider_id":"r1","status":"active","riders":{"zrs":500.5}},
                    {"rider_id":"r2","riders":[{"zrs":300}]},
                    {"rider_id":"r3","riders":{"zrs":999}},
                    {"rider_id":"r4","status":"released","riders":{"zrs":1}},
                    {"rider_id":"r2","team_id":"t1","riders":{"zrs":"n/a"}}],
     "requirements":["headset","unknown",7]},
    {"id":"t2","name":"Beta","team_riders":"none"}])"));
  reply("team_standings_latest", arr(R"([{"team_id":"t1","position":2,"total_points":70,"stage_number":3}])"));
  const auto teams = await(service->fetchAllPelotonTeams(QStringLiteral("s1")));
  ASSERT_EQ(teams.size(), 2);
  const PelotonTeamEntry& a = teams[0];
  EXPECT_EQ(a.id, "t1");
  EXPECT_EQ(a.rosterSize, 2);  // r1 once, r2; r3 rides for t2 now
  // 500.5 for r1 plus 300 for r2. The repeated r1 and r2 rows add nothing, and r2's score is read
  // although its "riders" value is a list instead of an object.
  EXPECT_DOUBLE_EQ(a.zrsTotal, 800.5);
  EXPECT_EQ(a.position, 2);
  EXPECT_EQ(a.totalPoints, 70);
  EXPECT_EQ(a.divisionName, "Pro");
  EXPECT_EQ(a.tier, 1);
  EXPECT_EQ(a.kitColor, "#4ADE80");  // no card design
  // An unknown word and a number in the requirements are skipped; they do not fail the row.
  EXPECT_EQ(a.requirements, (QList<TeamRequirement>{TeamRequirement::headset}));
  EXPECT_EQ(a.stars, 0);
  ASSERT_TRUE(a.identity);
  EXPECT_EQ(a.identity->name(), "Alpha");
  const PelotonTeamEntry& b = teams[1];
  // The map does put r3 on t2, but the count is taken from the team's own rows. Beta's
  // "team_riders" is a string, which reads as no rows and does not throw.
  EXPECT_EQ(b.rosterSize, 0);
  // Without a standings row the position stays empty, while the points fall back to 0.
  EXPECT_FALSE(b.position);
  EXPECT_EQ(b.totalPoints, 0);
  EXPECT_FALSE(b.tier);
  // Pins the whole request, so a column added to the select has to be added here too. The left
  // joins keep teams that have no division or no riders, and the last filter leaves dissolved
  // teams out.
  EXPECT_EQ(query(to("teams").first()),
            "select=id,name,tag,logo_url,is_recruiting,commitment,language,division_id,card_design,banner_url,"
            "founded_year,requirements,divisions!left(name,tier),team_riders!left(rider_id,status,season_id,"
            "riders!left(zrs))&dissolved_at=is.null");
  // One standings read serves the whole list, not one per team.
  EXPECT_EQ(to("team_standings_latest").size(), 1);
}

TEST_F(PelotonReadsTest, KitColourIsTheBodySlotOfTheDesign) {
  // The body zone holds the name of a colour slot, not a colour. For b it says "secondary", which
  // is looked up under "colors" and gives #222222. With no kit, as in d, the primary is used, and
  // an empty design, as in a, gives the default green.
  reply("teams", arr(R"([
    {"id":"a","name":"A","card_design":{}},
    {"id":"b","name":"B","card_design":{"colors":{"primary":"#111111","secondary":"#222222"},"kit":{"zones":{"body":"secondary"}}}},
    {"id":"c","name":"C","card_design":{"colors":{"primary":"#333333"},"kit":{"zones":{"body":"accent"}}}},
    {"id":"d","name":"D","card_design":{"colors":{"primary":"#444444"}}}])"));
  const auto teams = await(service->fetchAllPelotonTeams(QStringLiteral("s1")));
  QHash<QString, QString> colours;
  for (const auto& t : teams) colours.insert(t.id, t.kitColor.value_or(QString()));
  EXPECT_EQ(colours["a"], "#4ADE80");
  EXPECT_EQ(colours["b"], "#222222");
  EXPECT_EQ(colours["c"], "#333333");  // no accent colour: the primary
  EXPECT_EQ(colours["d"], "#444444");
}

TEST_F(PelotonReadsTest, TeamsSortByTierThenPositionThenName) {
  // The rows arrive out of order on purpose. The two tier 2 teams have no standing, so their names
  // decide and Bee comes before Zed. The team without a division goes last although "Aaa" is the
  // first name of all.
  reply("teams", arr(R"([
    {"id":"none","name":"Aaa"},
    {"id":"t2b","name":"Zed","divisions":{"tier":2}},
    {"id":"t2a","name":"Bee","divisions":{"tier":2}},
    {"id":"t1p","name":"Yak","divisions":{"tier":1}},
    {"id":"t1","name":"Xen","divisions":{"tier":1}}])"));
  reply("team_standings_latest", arr(R"([{"team_id":"t1","position":1,"stage_number":1},
                                         {"team_id":"t1p","position":2,"stage_number":1}])"));
  QStringList order;
  for (const auto& t : await(service->fetchAllPelotonTeams(QStringLiteral("s1")))) order.append(t.id);
  EXPECT_EQ(order, (QStringList{"t1", "t1p", "t2a", "t2b", "none"}));
}

TEST_F(PelotonReadsTest, AWronglyTypedTeamRowFailsTheWholeList) {
  // Row a is well formed, yet the string in b's boolean column makes the call throw and no partial
  // list is returned. This is stricter than the treatment of a badly shaped "team_riders" or
  // "requirements" value, which is tolerated.
  reply("teams", arr(R"([{"id":"a","name":"A"},{"id":"b","name":"B","is_recruiting":"yes"}])"));
  EXPECT_THROW(await(service->fetchAllPelotonTeams(QStringLiteral("s1"))), RecordFormatError);
}

TEST_F(PelotonReadsTest, RiderSearchFiltersAndEscapesTheQuery) {
  riderTeams = {{"r1", "t1"}};
  // r1 has two active memberships and the map picks t1, so the team name, tag and division must
  // come from the second one. r2's membership is a single object instead of a list, a shape that
  // is accepted as well.
  reply("riders", arr(R"([
    {"id":"r1","display_name":"Ann","zrs":600,"market_value":1500.9,"team_riders":[
       {"team_id":"t0","status":"active","teams":{"id":"t0","name":"Old"}},
       {"team_id":"t1","status":"active","teams":{"id":"t1","name":"Alpha","tag":"ALP","divisions":{"name":"Pro"}}}]},
    {"id":"r2","team_riders":{"team_id":"t5","teams":{"id":"t5"}}},
    {"id":"00000000-0000-0000-0000-000000000000","display_name":"Nobody"}])"));
  LeagueDataService::PelotonSearch search;
  // The outer spaces are trimmed, and the characters %, _ and * are each escaped so that they
  // match literally in the ilike pattern.
  search.query = QStringLiteral("  50%_off* ");
  search.specialty = QStringLiteral("climber");
  search.limit = 25;
  const auto riders = await(service->searchPelotonFull(search));
  ASSERT_EQ(riders.size(), 2);
  EXPECT_EQ(riders[0].teamId, "t1");
  EXPECT_EQ(riders[0].teamName, "Alpha");
  EXPECT_EQ(riders[0].teamTag, "ALP");
  EXPECT_EQ(riders[0].divisionName, "Pro");
  // The fraction is cut off, not rounded: 1500.9 becomes 1500.
  EXPECT_EQ(riders[0].marketValue, 1500);
  EXPECT_EQ(riders[1].displayName, "Unknown");
  EXPECT_FALSE(riders[1].teamId);  // not on t5 by the rider -> team map
  // The % at either end of the name pattern are the service's own wildcards, and the doubled
  // backslashes here are single ones in the request. Riders with equal zrs are ordered by name,
  // and those without a zrs come last.
  EXPECT_EQ(query(to("riders").first()),
            "select=id,display_name,avatar_url,rider_type,specialty,zrs,market_value,is_free_agent,location,"
            "team_riders!left(team_id,status,season_id,teams!left(id,name,tag,division_id,divisions!left(name,tier)))&"
            "id=neq.00000000-0000-0000-0000-000000000000&display_name=ilike.%50\\%\\_off\\*%&specialty=eq.climber&"
            "order=zrs.desc.nullslast,display_name.asc.nullslast&limit=25");
}

TEST_F(PelotonReadsTest, ABlankSearchSendsNoNameFilter) {
  LeagueDataService::PelotonSearch search;
  // Trimming leaves nothing, so the name filter is dropped altogether. The limit is not set here
  // either, which shows the default of 200.
  search.query = QStringLiteral("   ");
  await(service->searchPelotonFull(search));
  const QString q = query(to("riders").first());
  EXPECT_FALSE(q.contains(QStringLiteral("display_name=")));
  EXPECT_FALSE(q.contains(QStringLiteral("specialty=")));
  EXPECT_TRUE(q.endsWith(QStringLiteral("&limit=200")));
}

// Sets the id and leaves the other fields at their defaults; the id is what ends up in the season
// filter of the jersey read.
LeagueSeason seasonNamed(const char* id) {
  LeagueSeason s;
  s.id = QString::fromLatin1(id);
  return s;
}

TEST_F(PelotonReadsTest, RiderProfileBringsTheSixReadsTogether) {
  // Both the results season and the rider's entry in the map are set here, and without them the
  // enrolment and jersey reads are not sent.
  resultsSeason = seasonNamed("s1");
  riderTeams = {{"r1", "t1"}};
  reply("riders", arr(R"([{"id":"r1","display_name":"Ann","bio":"Climbs.","zrs":610,"is_free_agent":false}])"));
  reply("team_riders", arr(R"([{"team_id":"t1","role":"rider","teams":{"id":"t1","name":"Alpha","tag":"ALP",
                                 "divisions":{"name":"Pro","tier":1}}}])"));
  reply("rider_condition",
        arr(R"([{"fitness":80.6,"fatigue":null,"morale":60,"sharpness":3,"availability":"doubtful","notes":"knee"}])"));
  // This role differs from the "rider" in the membership row above, and the label below follows
  // this one.
  reply("rider_roles", arr(R"([{"rider_id":"r1","role":"coach","scope_type":"team","scope_id":"t1"}])"));
  reply("team_division_enrollments", arr(R"([{"division_id":"d1","divisions":{"tier":1,"season_id":"s1"}}])"));
  // Both yellow rows are from stage 5, so the enrolment in d1 decides: position 2 is taken
  // although the d2 row comes first. Green has a single row without a division and is still used.
  // The last row names no jersey and is ignored, even with the highest stage number.
  reply("jersey_standings", arr(R"([
    {"jersey":"yellow","position":4,"division_id":"d2","stages":{"stage_number":5}},
    {"jersey":"yellow","position":2,"division_id":"d1","stages":{"stage_number":5}},
    {"jersey":"green","position":9,"stages":{"stage_number":3}},
    {"position":1,"stages":{"stage_number":9}}])"));
  const auto profile = await(service->fetchRiderProfile(QStringLiteral("r1")));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->bio, "Climbs.");
  EXPECT_EQ(profile->teamName, "Alpha");
  EXPECT_EQ(profile->teamTag, "ALP");
  EXPECT_EQ(profile->divisionName, "Pro");
  EXPECT_EQ(profile->roleLabel, teamRoleLabel(QStringLiteral("coach")));
  EXPECT_EQ(profile->yellowPosition, 2);  // the rider's own division wins the tie
  EXPECT_EQ(profile->greenPosition, 9);
  EXPECT_FALSE(profile->redPosition);
  ASSERT_TRUE(profile->condition);
  // Cut off from 80.6, while the null fatigue stays empty and does not turn into 0.
  EXPECT_EQ(profile->condition->fitness, 80);
  EXPECT_FALSE(profile->condition->fatigue);
  EXPECT_EQ(profile->condition->availability, "doubtful");
  // Conditions are kept as a history, so the newest one is asked for by sorting on the recording
  // time and taking one row.
  EXPECT_EQ(query(to("rider_condition").first()),
            "select=fitness,fatigue,morale,sharpness,availability,notes&rider_id=eq.r1&"
            "order=recorded_at.desc.nullslast&limit=1");
  EXPECT_EQ(query(to("jersey_standings").first()),
            "select=jersey,position,division_id,after_stage_id,stages!inner(stage_number)&rider_id=eq.r1&"
            "season_id=eq.s1&order=stages(stage_number).desc.nullslast");
  EXPECT_EQ(query(to("rider_roles").first()),
            "select=rider_id,role,scope_type,scope_id&rider_id=eq.r1&scope_type=eq.team");
}

TEST_F(PelotonReadsTest, RiderProfileWithoutATeamOrResultsSeason) {
  reply("riders", arr(R"([{"id":"r1"}])"));
  reply("team_riders", arr(R"([{"team_id":"t1","teams":{"id":"t1","name":"Alpha"}}])"));  // not in the map
  // A failing role read does not fail the profile, which is still returned.
  reply("rider_roles", ScriptedReply::json(500, obj(R"({"message":"down"})")));
  const auto profile = await(service->fetchRiderProfile(QStringLiteral("r1")));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->displayName, "Unknown");
  EXPECT_FALSE(profile->teamId);
  EXPECT_FALSE(profile->roleLabel);
  EXPECT_FALSE(profile->yellowPosition);
  EXPECT_FALSE(profile->condition);
  // With no results season and no team in the map these two reads are skipped, not sent and
  // answered with nothing.
  EXPECT_TRUE(to("jersey_standings").isEmpty());
  EXPECT_TRUE(to("team_division_enrollments").isEmpty());
}

TEST_F(PelotonReadsTest, RiderProfileOfAnUnknownRiderIsNone) {
  // No rider row is scripted, and the result is an empty value, not an exception.
  EXPECT_FALSE(await(service->fetchRiderProfile(QStringLiteral("ghost"))));
}

TEST_F(PelotonReadsTest, ATeamMemberWithoutAnyRoleIsARider) {
  // The map puts the rider on a team but no role is scripted, so the label falls back to "Rider".
  // A rider without a team gets no label at all.
  riderTeams = {{"r1", "t1"}};
  reply("riders", arr(R"([{"id":"r1"}])"));
  reply("team_riders", arr(R"([{"team_id":"t1","teams":{"id":"t1"}}])"));
  const auto profile = await(service->fetchRiderProfile(QStringLiteral("r1")));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->roleLabel, "Rider");
}

}  // namespace
}  // namespace qor
