/*
 * Runs the economy service's race reads and race entry calls against the fake backend and checks
 * both ends of a call: the value the caller gets and the request that was sent. Races and
 * divisions are loaded before each test, while entries, results and procedure answers are set by
 * the test that needs them. Requests pile up in the backend, so a test looks at the last one for a
 * table or clears the list first. Failures are checked through the error's text and the captured
 * log.
 */
#include "app/core/league/league_data_service.h"
#include "tests/app/core/economy/economy_fixture.h"

namespace qor::test {
namespace {

// A null division becomes JSON null, as the weekday race needs. The test for null comes first
// because a string value must not be built from a null pointer.
QJsonObject raceRow(const char* id, const char* tier, const char* division, const char* stage) {
  return QJsonObject{{"id", id},
                     {"name", QStringLiteral("Race %1").arg(id)},
                     {"tier", tier},
                     {"scheduled_at", "2026-03-10T19:00:00Z"},
                     {"division_id", division ? QJsonValue(division) : QJsonValue()},
                     {"stage_id", stage},
                     {"entry_fee_credits", 200}};
}

class EconomyRacesTest : public EconomyServiceTest {
 protected:
  void SetUp() override {
    EconomyServiceTest::SetUp();
    // Three races share stage st1, and r2 stands before r3 on purpose: taking the first league row
    // would give the wrong race for division d1.
    backend.setTable("races",
                     QJsonArray{raceRow("r1", "weekday_open", nullptr, "st1"), raceRow("r2", "league", "d2", "st1"),
                                raceRow("r3", "league", "d1", "st1"), raceRow("r4", "league", "d1", "st2")});
    backend.setTable("divisions", json(R"([{"id":"d1","tier":1},{"id":"d2","tier":2}])").toArray());
    // Ties division_id to the division's id, so that a select with divisions(tier) gets the tier
    // inside the race row.
    backend.rest().joinEmbed("races", "divisions", "division_id", "id", false);
  }
};

TEST_F(EconomyRacesTest, RacesByIdAndByStage) {
  const auto race = await(economy.getRace("r2"));
  ASSERT_TRUE(race);
  EXPECT_EQ(race->entryFee, 200);
  // An unknown id is an empty answer, not an error.
  EXPECT_FALSE(await(economy.getRace("nope")));

  // The user's own division decides first: r3 belongs to d1, so it wins over the weekday race r1
  // and the other league race r2.
  EXPECT_EQ(await(economy.raceForStage("st1", QString("d1")))->id, QStringLiteral("r3"));
  EXPECT_EQ(await(economy.raceForStage("st1", QString("d9")))->id, QStringLiteral("r3"));  // tier 1 before tier 2
  EXPECT_FALSE(await(economy.raceForStage("st9", QString("d1"))));
  // The last read was the one for st9, hence that filter below. The tier used to choose between
  // races comes embedded in the same read.
  const auto sent = tableRequests("races").last();
  EXPECT_EQ(sent.queryValue(u"select"), QStringLiteral("*,divisions(tier)"));
  EXPECT_EQ(sent.queryValue(u"stage_id"), QStringLiteral("eq.st9"));

  // The table is handed out as a value, so the changed row has to go back into the array and the
  // array back into the backend. Index 1 is r2.
  QJsonArray rows = backend.table("races");
  QJsonObject broken = rows[1].toObject();
  // The start time is required. An empty one makes the row unreadable, and the read fails with a
  // log line instead of answering that there is no such race.
  broken["scheduled_at"] = "";
  rows[1] = broken;
  backend.setTable("races", rows);
  LogCapture logs;
  failure(economy.getRace("r2"));
  EXPECT_TRUE(logs.contains(u"[SupabaseEconomyService] getRace failed: "));
}

TEST_F(EconomyRacesTest, ResultsAreReadWholePastTheRowCap) {
  QJsonArray results;
  // 1005 rows are five more than one page holds. Positions run against the ids: x0001 finishes at
  // 1006 - 1 = 1005 and x1005 at 1, so rows left in id order would fail the checks on the first
  // and last position.
  for (int i = 1; i <= 1005; ++i)
    results.append(QJsonObject{{"id", QStringLiteral("x%1").arg(i, 4, 10, QLatin1Char('0'))},
                               {"race_id", "r3"},
                               {"rider_id", QStringLiteral("p%1").arg(i)},
                               {"finish_position", 1006 - i},
                               {"finish_time_ms", 3600000 + i},
                               {"prize_payout_credits", 0},
                               {"team_id", "t1"}});
  backend.setTable("race_results", results);
  // Ann is p1, who finishes 1005th, so her name shows that riders are embedded on the second page
  // too. The other rider ids have no rider row, and their results must still be read.
  backend.setTable("riders", json(R"([{"id":"p1","display_name":"Ann"}])").toArray());
  backend.setTable("teams", json(R"([{"id":"t1","dissolved_at":null}])").toArray());
  backend.rest().joinEmbed("race_results", "riders", "rider_id", "id", false);
  backend.rest().joinEmbed("race_results", "teams", "team_id", "id", false);
  const auto read = await(economy.raceResults("r3"));
  ASSERT_EQ(read.size(), 1005);
  EXPECT_EQ(read.first().finishPosition, 1);
  EXPECT_EQ(read.last().finishPosition, 1005);
  EXPECT_EQ(read.last().displayName, QStringLiteral("Ann"));
  const auto pages = tableRequests("race_results");
  ASSERT_EQ(pages.size(), 2);
  // The first range comes back full with 1000 rows, so a second is asked for. That one brings 5,
  // and no third request follows.
  EXPECT_EQ(pages[0].header("Range"), QByteArray("0-999"));
  EXPECT_EQ(pages[1].header("Range"), QByteArray("1000-1999"));
  EXPECT_EQ(pages[0].queryValue(u"race_id"), QStringLiteral("eq.r3"));
  // Just the start of the order is fixed here, so further sort keys may follow the position.
  EXPECT_TRUE(pages[0].queryValue(u"order").startsWith(QStringLiteral("finish_position.asc")));
}

TEST_F(EconomyRacesTest, OnlyTheNewestEntryCounts) {
  backend.setTable(
      "race_entries",
      json(R"([{"id":"e1","race_id":"r3","rider_id":"p1","entered_at":"2026-03-01T10:00:00Z","cancelled_at":null},
                            {"id":"e2","race_id":"r3","rider_id":"p1","entered_at":"2026-03-02T10:00:00Z",
                             "cancelled_at":"2026-03-02T11:00:00Z"},
                            {"id":"e3","race_id":"r4","rider_id":"p1","entered_at":"2026-03-01T10:00:00Z","cancelled_at":null}])")
          .toArray());
  // p1 entered r3 twice. The later entry e2 was cancelled an hour after it was made, so p1 does
  // not count as entered, even though e1 has no cancellation.
  EXPECT_EQ(await(economy.myRaceEntry("r3", "p1")), (RaceEntryStatus{QString("e2"), false, true}));
  EXPECT_EQ(await(economy.myRaceEntry("r4", "p1")), (RaceEntryStatus{QString("e3"), true, false}));
  EXPECT_EQ(await(economy.myRaceEntry("r1", "p1")), RaceEntryStatus::notEntered());
  // The backend sorts and cuts to one row, so the service gets the newest entry and has no older
  // one to confuse it with.
  const auto sent = tableRequests("race_entries").last();
  EXPECT_EQ(sent.queryValue(u"select"), QStringLiteral("id,cancelled_at"));
  EXPECT_EQ(sent.queryValue(u"order"), QStringLiteral("entered_at.desc.nullslast"));
  EXPECT_EQ(sent.queryValue(u"limit"), QStringLiteral("1"));
}

TEST_F(EconomyRacesTest, EntryProceduresNameTheirParameters) {
  backend.setRpcResult("fn_my_club_race_entries",
                       json(R"([{"entry_id":"e1","rider_id":"p1","rider_name":"Ann","paid_credits":200}])"));
  backend.setRpcResult("fn_race_entry_counts", json(R"([{"race_id":"r3","entries":7}])"));
  backend.setRpcResult("enter_race", QJsonValue("e9"));
  backend.setRpcResult("cancel_race_entry", QJsonValue::Null);
  EXPECT_EQ(await(economy.myClubRaceEntries("r3")).first().paidCredits, 200);
  // The procedure's answer leaves out r4. The service fills in 0 for an id that was asked for and
  // not returned, so a caller finds each of its races in the hash.
  EXPECT_EQ(await(economy.raceEntryCounts({"r3", "r4"})), (QHash<QString, qint64>{{"r3", 7}, {"r4", 0}}));
  EXPECT_EQ(await(economy.enterRace("r3", "p1")), QStringLiteral("e9"));
  await(economy.cancelRaceEntry("e9"));
  // The whole argument object is compared, so a missing, extra or renamed parameter fails here.
  // PostgREST finds a function by its parameter names, which makes them part of the call.
  EXPECT_EQ(lastArgs("fn_my_club_race_entries"), json(R"({"p_race":"r3"})").toObject());
  EXPECT_EQ(lastArgs("fn_race_entry_counts"), json(R"({"p_races":["r3","r4"]})").toObject());
  EXPECT_EQ(lastArgs("enter_race"), json(R"({"p_race":"r3","p_rider":"p1"})").toObject());
  EXPECT_EQ(lastArgs("cancel_race_entry"), json(R"({"p_entry":"e9"})").toObject());
  EXPECT_EQ(drops->size(), 0);  // the caller reloads what it shows

  // Forgets the calls above, so that the empty list can be shown to be answered without a request.
  backend.clearRequests();
  EXPECT_TRUE(await(economy.raceEntryCounts({})).isEmpty());
  EXPECT_TRUE(backend.requests().isEmpty());

  // Null stands for no entries, but a list holding something other than an object fails the whole
  // read instead of skipping that element.
  backend.setRpcResult("fn_my_club_race_entries", QJsonValue::Null);
  EXPECT_TRUE(await(economy.myClubRaceEntries("r3")).isEmpty());
  backend.setRpcResult("fn_my_club_race_entries", json(R"([5])"));
  failure(economy.myClubRaceEntries("r3"));
}

TEST_F(EconomyRacesTest, AFullRaceIsRefusedAndLogged) {
  backend.rpcError("enter_race", 400, "P0001", "Race is full");
  LogCapture logs;
  EXPECT_TRUE(failure(economy.enterRace("r3", "p1")).contains(QStringLiteral("Race is full")));
  EXPECT_TRUE(logs.contains(u"[SupabaseEconomyService] enterRace failed: "));
  // The call itself succeeds here, but the answer is an object where the entry's id is expected as
  // text, and that counts as a failure.
  backend.setRpcResult("enter_race", json(R"({"id":"e1"})"));
  failure(economy.enterRace("r3", "p1"));
}

TEST_F(EconomyRacesTest, RosterStubsComeFromTheCurrentRoster) {
  backend.setTable("riders", json(R"([{"id":"p1","display_name":"Ann","zrs":410,"location":"NL","is_free_agent":false},
                                      {"id":"p2","display_name":"Ben","zrs":380,"location":null,"is_free_agent":false},
                                      {"id":"p3","display_name":"Cas","zrs":300,"location":null,"is_free_agent":false}])")
                                 .toArray());
  backend.setTable("team_riders", json(R"([{"team_id":"t1","rider_id":"p1","status":"active"},
                                           {"team_id":"t1","rider_id":"p2","status":"active"},
                                           {"team_id":"t1","rider_id":"p3","status":"left"}])")
                                      .toArray());
  backend.rest().joinEmbed("team_riders", "riders", "rider_id", "id", false);
  // Names p1 and p2 as the team's current riders. p3 is missing here and also has the status
  // "left" in team_riders.
  backend.setRpcResult("fn_current_team_riders",
                       json(R"([{"rider_id":"p1","team_id":"t1"},{"rider_id":"p2","team_id":"t1"}])"));
  const auto stubs = await(economy.teamRosterStubs("t1"));
  ASSERT_EQ(stubs.size(), 2);
  EXPECT_EQ(stubs[0].displayName, QStringLiteral("Ann"));
  EXPECT_TRUE(stubs[0].hasZwiftId);  // not asked for: counts as known
  // The !inner embed drops a membership whose rider row is not found, so a stub has a rider to
  // take its name from.
  EXPECT_EQ(tableRequests("team_riders").last().queryValue(u"select"),
            QStringLiteral("rider_id,riders!inner(id,display_name,zrs,location,is_free_agent)"));
}

}  // namespace
}  // namespace qor::test
