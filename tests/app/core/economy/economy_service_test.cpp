/*
 * Checks the economy service's contract, club, rider search and team founding calls against the
 * fake backend. A test loads rows or procedure answers, awaits a call, then compares the result
 * with the parameters or filters sent, the log and the number of cache changes counted in drops.
 * That number adds up within a test, so it grows with each call that changes team data and stays
 * put after a refusal. The last test leaves the service aside and follows the id of the signed-in
 * user.
 */
#include "app/core/team/team_context_service.h"
#include "app/core/economy/current_user_id.h"
#include "lib/backend/backend_errors.h"
#include "tests/app/core/economy/economy_fixture.h"

namespace qor::test {
namespace {

// Varies just what the contract reads filter on. The other values are fixed, and signed_at among
// them is required: a row without it cannot be read.
QJsonObject contractRow(const char* id, const char* rider, const char* status) {
  return QJsonObject{{"id", id},
                     {"club_id", "t1"},
                     {"rider_id", rider},
                     {"seasons_total", 2},
                     {"signing_cost_credits", 900},
                     {"status", status},
                     {"signed_at", "2026-01-02T10:00:00Z"}};
}

TEST_F(EconomyServiceTest, TeamChangingProceduresSendTheirParametersAndDropTheTeamData) {
  // Null is the normal answer of the first two procedures and must not be taken for a failure.
  // Dissolving answers an object, which the service hands on to its caller.
  backend.setRpcResult("break_contract", QJsonValue::Null);
  backend.setRpcResult("fn_change_team_division", QJsonValue::Null);
  backend.setRpcResult("dissolve_club", json(R"({"distributed":1200,"burned":300})"));
  await(economy.breakContract("c1"));
  EXPECT_EQ(drops->size(), 1);
  await(economy.changeTeamDivision("t1", "d2", "Moving up"));
  EXPECT_EQ(drops->size(), 2);
  const QJsonObject dissolved = await(economy.dissolveClub("t9"));
  EXPECT_EQ(dissolved.value("burned").toInt(), 300);
  EXPECT_EQ(drops->size(), 3);

  EXPECT_EQ(lastArgs("break_contract"), json(R"({"p_contract":"c1"})").toObject());
  EXPECT_EQ(lastArgs("fn_change_team_division"),
            json(R"({"p_team":"t1","p_division":"d2","p_reason":"Moving up"})").toObject());
  EXPECT_EQ(lastArgs("dissolve_club"), json(R"({"p_club":"t9"})").toObject());
}

TEST_F(EconomyServiceTest, DissolvingAClubReloadsTheTeamContextWithoutWaitingForIt) {
  // Dissolving reloads the installed TeamContextService, so the test installs its own and can
  // watch the notifier.
  TeamContextService contexts;
  TeamContextService::setInstanceForTesting(&contexts);
  signIn();
  backend.setRpcResult("fn_my_capabilities", json("[]"));
  backend.setRpcResult("dissolve_club", json(R"({"distributed":0,"burned":0})"));
  // The reload stalls: the dissolution answers all the same.
  backend.stallReplies("/rest/v1/rpc/fn_my_capabilities", 1);
  // The reload's reply is held back until releaseStalled below. If dissolveClub waited for the
  // reload, this await could not finish.
  await(economy.dissolveClub("t1"));
  // The reload runs on its own, so its request may not have gone out yet when the call returns.
  // Events are pumped until the backend holds it.
  detail::pumpUntil([&] { return backend.stalledCount() == 1; }, &clock, 1000);
  EXPECT_EQ(rpcRequests("fn_my_capabilities").size(), 1);
  backend.releaseStalled();
  // The context gets its value after the reply is let go, which shows that the reload carries on
  // once the call that started it has ended.
  detail::pumpUntil([&] { return contexts.contextNotifier().value().has_value(); }, &clock, 3000);
  EXPECT_TRUE(contexts.contextNotifier().value().has_value());
  // contexts is a local object, so the global pointer to it has to be cleared before the test
  // returns.
  TeamContextService::setInstanceForTesting(nullptr);
}

TEST_F(EconomyServiceTest, ARefusalIsLoggedAndReachesTheCallerAsTheBackendRaisedIt) {
  backend.rpcError("break_contract", 400, "P0001", "Contract is not active");
  LogCapture logs;
  // Caught by hand instead of through failure(), which gives back text alone: the caller must get
  // the RestError itself, with its message and code intact.
  try {
    await(economy.breakContract("c1"));
    ADD_FAILURE() << "no failure";
  } catch (const backend::RestError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Contract is not active"));
    EXPECT_EQ(e.code(), QStringLiteral("P0001"));
  }
  EXPECT_TRUE(logs.contains(u"[SupabaseEconomyService] breakContract failed: "))
      << logs.lines().join('\n').toStdString();
  EXPECT_TRUE(logs.contains(u"Contract is not active"));
  EXPECT_EQ(drops->size(), 0);  // nothing changed on the backend
}

TEST_F(EconomyServiceTest, DissolveAnswerOfAnotherShapeIsLoggedAndReadAsEmpty) {
  // The club is dissolved once the call returned: a wrong shape must not
  // read as a failure that invites a second dissolve.
  backend.setRpcResult("dissolve_club", json(R"([1,2])"));
  LogCapture logs;
  const QJsonObject answer = await(economy.dissolveClub("t1"));
  EXPECT_TRUE(answer.isEmpty());
  // The team data is dropped although the answer was unreadable, because the club is gone on the
  // backend either way.
  EXPECT_EQ(drops->size(), 1);
  // The wrong shape has a log line of its own. The "failed:" line is kept for calls that throw, so
  // it must be absent.
  EXPECT_TRUE(logs.contains(u"dissolveClub: expected an object")) << logs.lines().join('\n').toStdString();
  EXPECT_FALSE(logs.contains(u"[SupabaseEconomyService] dissolveClub failed: "));
}

TEST_F(EconomyServiceTest, ActiveContractReadsOneActiveRow) {
  // One row per way to go wrong: c0 has the right rider but is broken, c2 is active but belongs to
  // another rider. Dropping either filter would let a wrong contract through.
  backend.setTable("contracts", QJsonArray{contractRow("c0", "r1", "broken"), contractRow("c1", "r1", "active"),
                                           contractRow("c2", "r2", "active")});
  const auto contract = await(economy.activeContractForRider("r1"));
  ASSERT_TRUE(contract);
  EXPECT_EQ(contract->id, QStringLiteral("c1"));
  EXPECT_FALSE(await(economy.activeContractForRider("r3")).has_value());
  const auto sent = tableRequests("contracts").last();
  // The last read was for r3, so the expected filter is eq.r3; the replace makes it out of eq.r1.
  EXPECT_EQ(sent.queryValue(u"rider_id"), QStringLiteral("eq.r1").replace("r1", "r3"));
  EXPECT_EQ(sent.queryValue(u"status"), QStringLiteral("eq.active"));

  // Two active contracts for one rider is no state to show.
  backend.setTable("contracts", QJsonArray{contractRow("c1", "r1", "active"), contractRow("c5", "r1", "active")});
  LogCapture logs;
  // The service refuses to pick one of the two, so a caller is not shown a contract chosen by
  // chance.
  failure(economy.activeContractForRider("r1"));
  EXPECT_TRUE(logs.contains(u"[SupabaseEconomyService] activeContractForRider failed: "));

  // An unreadable row fails the read.
  QJsonObject bad = contractRow("c1", "r1", "active");
  // Taking out the signing time is enough. The read then throws, since an empty answer would say
  // that the rider has no contract.
  bad.remove("signed_at");
  backend.setTable("contracts", QJsonArray{bad});
  failure(economy.activeContractForRider("r1"));
}

TEST_F(EconomyServiceTest, OwnedTeamSkipsDissolvedClubs) {
  // The dissolved club t0 comes first and has the same owner, so a read without the dissolved_at
  // filter would answer t0.
  backend.setTable("teams",
                   QJsonArray{QJsonObject{{"id", "t0"}, {"owner_id", "u1"}, {"dissolved_at", "2026-01-01T00:00:00Z"}},
                              QJsonObject{{"id", "t1"}, {"owner_id", "u1"}, {"dissolved_at", QJsonValue::Null}}});
  EXPECT_EQ(await(economy.ownedTeamId("u1")), QStringLiteral("t1"));
  EXPECT_EQ(await(economy.ownedTeamId("u2")), std::nullopt);
  const auto sent = tableRequests("teams").last();
  EXPECT_EQ(sent.queryValue(u"select"), QStringLiteral("id"));
  // The backend has to do this filtering. With a limit of one row, a check after the read could be
  // left with t0 alone and miss t1.
  EXPECT_EQ(sent.queryValue(u"dissolved_at"), QStringLiteral("is.null"));
  EXPECT_EQ(sent.queryValue(u"limit"), QStringLiteral("1"));
}

TEST_F(EconomyServiceTest, FreeAgentSearchIsAPrefixMatchByZrs) {
  QJsonArray riders;
  // Rows chosen to tell the rules apart: r1 and r2 differ in case and score, r3 has "An" inside
  // the name but not at its start, r4 fits by name but is no free agent, and r5 has an underscore
  // in its name.
  const struct {
    const char* id;
    const char* name;
    int zrs;
    bool free;
  } rows[] = {{"r1", "Anna Berg", 300, true},   {"r2", "anders Lund", 500, true},
              {"r3", "Jo Anderson", 900, true}, {"r4", "Andre Busy", 800, false},
              {"r5", "An_na Wild", 100, true},  {"00000000-0000-0000-0000-000000000000", "Anonymous", 1000, true}};
  for (const auto& r : rows)
    riders.append(QJsonObject{{"id", r.id},
                              {"display_name", r.name},
                              {"zrs", r.zrs},
                              {"is_free_agent", r.free},
                              {"location", "NL"},
                              {"zwift_id", 7},
                              {"banned_at", QJsonValue::Null}});
  backend.setTable("riders", riders);

  // The blanks around the query are trimmed, so it searches for names starting with "an". The
  // matches come by score, highest first: 500, 300, 100.
  const auto found = await(economy.searchFreeAgents("  an ", 30));
  QStringList ids;
  for (const RiderStub& s : found) ids << s.id;
  EXPECT_EQ(ids, (QStringList{"r2", "r1", "r5"}));
  const auto sent = tableRequests("riders").last();
  // ilike ignores case, which is why "an" finds both "Anna Berg" and "anders Lund". The % stands
  // at the end alone, so "Jo Anderson" does not fit.
  EXPECT_EQ(sent.queryValue(u"display_name"), QStringLiteral("ilike.an%"));
  EXPECT_EQ(sent.queryValue(u"order"), QStringLiteral("zrs.desc.nullslast"));
  EXPECT_EQ(sent.queryValue(u"limit"), QStringLiteral("30"));
  EXPECT_EQ(sent.queryValue(u"is_free_agent"), QStringLiteral("eq.true"));
  EXPECT_EQ(sent.queryValue(u"banned_at"), QStringLiteral("is.null"));

  // Blanks: no name filter at all.
  EXPECT_EQ(await(economy.searchFreeAgents("   ", 2)).size(), 2);
  // Leaving the filter out is not the same as sending a bare %: in SQL that pattern does not match
  // a name that is null.
  EXPECT_FALSE(tableRequests("riders").last().hasQueryItem(u"display_name"));

  // The query's own characters go as they are: the "_" of "an_" is the pattern's
  // one-character wildcard, so it finds every name of three letters or more
  // that starts with "an".
  const auto underscored = await(economy.searchFreeAgents("an_", 30));
  EXPECT_EQ(tableRequests("riders").last().queryValue(u"display_name"), QStringLiteral("ilike.an_%"));
  QStringList wild;
  for (const RiderStub& s : underscored) wild << s.id;
  // The third characters "d", "n" and "_" each fit the wildcard, so the result is the same as for
  // "an".
  EXPECT_EQ(wild, (QStringList{"r2", "r1", "r5"}));
}

TEST_F(EconomyServiceTest, FoundingATeamWithoutRequirementsIsOneCall) {
  backend.setRpcResult("create_team_with_founders", QJsonValue("t-new"));
  // Drops anything sent before, so the count of one below covers the founding alone.
  backend.clearRequests();
  const FoundedTeam founded =
      await(economy.createTeamWithFounders("Harbour Wheelers", "HBW", "casual", std::nullopt, {"r1", "r2"}, {}));
  EXPECT_EQ(founded.teamId, QStringLiteral("t-new"));
  // With no requirements given there is nothing left undone, so the flag is true although no
  // update was sent.
  EXPECT_TRUE(founded.requirementsSaved);
  EXPECT_EQ(backend.requests().size(), 1);
  // A team without a division sends p_division as an explicit null and does not leave the
  // parameter out.
  EXPECT_EQ(lastArgs("create_team_with_founders"),
            json(R"({"p_name":"Harbour Wheelers","p_tag":"HBW","p_commitment":"casual","p_division":null,
                     "p_founders":["r1","r2"]})")
                .toObject());
  EXPECT_EQ(drops->size(), 1);
}

TEST_F(EconomyServiceTest, FoundingSavesTheRequirementsOnTheNewTeam) {
  // The procedure's answer is canned and creates no row, so the new team must already be in the
  // table for the update to find it.
  backend.setTable("teams", QJsonArray{QJsonObject{{"id", "t-new"}, {"requirements", QJsonValue::Null}}});
  backend.setRpcResult("create_team_with_founders", QJsonValue("t-new"));
  const QJsonArray requirements = json(R"([{"kind":"min_zrs","value":300}])").toArray();
  EXPECT_TRUE(await(economy.createTeamWithFounders("A", "AAA", "casual", QString("d1"), {"r1"}, requirements))
                  .requirementsSaved);
  EXPECT_EQ(backend.table("teams").first().toObject().value("requirements").toArray(), requirements);
  EXPECT_EQ(tableRequests("teams").last().queryValue(u"id"), QStringLiteral("eq.t-new"));
  EXPECT_EQ(lastArgs("create_team_with_founders").value("p_division").toString(), QStringLiteral("d1"));
  // One drop for the founding and one more for the saved requirements; the founding without
  // requirements above gave one.
  EXPECT_EQ(drops->size(), 2);

  // An update that reached no row is a logged failure, but the team exists:
  // the founding answers its id, not an error a retry would trip over.
  backend.setRpcResult("create_team_with_founders", QJsonValue("t-gone"));
  // t-gone has no row in the table. An update that matches no row is no error in SQL, so the
  // service has to find out for itself that nothing was saved.
  LogCapture logs;
  const FoundedTeam partly =
      await(economy.createTeamWithFounders("B", "BBB", "casual", std::nullopt, {"r1"}, requirements));
  EXPECT_EQ(partly.teamId, QStringLiteral("t-gone"));
  EXPECT_FALSE(partly.requirementsSaved);
  EXPECT_TRUE(logs.contains(u"[SupabaseEconomyService] createTeamWithFounders requirements failed: "));

  // Unlike failed requirements, an answer without a plain text id fails the founding: the caller
  // would have no team id to go on with.
  backend.setRpcResult("create_team_with_founders", json(R"({"id":"t"})"));
  failure(economy.createTeamWithFounders("C", "CCC", "casual", std::nullopt, {"r1"}, {}));
}

TEST_F(EconomyServiceTest, BlockReasonAndPublicTermsAreNotLogged) {
  backend.setRpcResult("fn_my_create_team_block_reason", QJsonValue::Null);
  EXPECT_EQ(await(economy.myCreateTeamBlockReason()), std::nullopt);
  // lastArgs gives {"missing": true} when no request was sent, so an empty object shows both that
  // the call was made and that it had no parameters.
  EXPECT_EQ(lastArgs("fn_my_create_team_block_reason"), QJsonObject());
  backend.setRpcResult("fn_my_create_team_block_reason", QJsonValue("Finish onboarding first"));
  EXPECT_EQ(await(economy.myCreateTeamBlockReason()), QStringLiteral("Finish onboarding first"));

  LogCapture logs;
  // A reason must be text or null. A number fails the call, since reading it as null would tell
  // the user that nothing stands in the way.
  backend.setRpcResult("fn_my_create_team_block_reason", QJsonValue(5));
  failure(economy.myCreateTeamBlockReason());
  backend.rpcError("fn_rider_contract_terms", 403, "42501", "permission denied");
  failure(economy.publicContractTerms("r1"));
  // One check for both failures above: each reached its caller, and neither left a line with the
  // service's tag.
  EXPECT_FALSE(logs.contains(u"[SupabaseEconomyService]"));

  backend.setRpcResult("fn_rider_contract_terms", json(R"({"club_id":"t1","rider_id":"r1","club_name":"Flyers"})"));
  const auto terms = await(economy.publicContractTerms("r1"));
  ASSERT_TRUE(terms);
  EXPECT_EQ(terms->clubLabel(), QStringLiteral("Flyers"));
  EXPECT_EQ(lastArgs("fn_rider_contract_terms"), json(R"({"p_rider":"r1"})").toObject());
}

TEST_F(EconomyServiceTest, DivisionOptionsOfAnotherShapeAreEmpty) {
  // The object sits inside a list, so the answer has the wrong shape. It is read as options that
  // are not visible, and the call does not throw.
  backend.setRpcResult("fn_division_change_options", json(R"([{"visible":true}])"));
  EXPECT_FALSE(await(economy.divisionChangeOptions("t1")).visible);
  EXPECT_EQ(lastArgs("fn_division_change_options"), json(R"({"p_team":"t1"})").toObject());
  backend.setRpcResult("fn_division_change_options",
                       json(R"({"visible":true,"divisions":[{"id":"d1","allowed":true}]})"));
  const auto options = await(economy.divisionChangeOptions("t1"));
  ASSERT_EQ(options.divisions.size(), 1);
  EXPECT_TRUE(options.divisions.first().allowed);
}

TEST_F(EconomyServiceTest, CurrentUserIdFollowsTheSignedInUser) {
  // The instance is shared by the whole process. It is reset at both ends, so no user id comes in
  // from another test or leaks into one.
  CurrentUserId::instance().resetForTesting();
  EXPECT_EQ(currentUserIdProvider(), std::nullopt);
  // Created after the reset, so that the reset's own change cannot be counted.
  QSignalSpy changed(&CurrentUserId::instance(), &Notifier::changed);
  const QString id = signIn();
  // Lets pending events run, so that a change delivered through the event loop has arrived before
  // the id and the signal count are checked.
  pumpEvents();
  EXPECT_EQ(currentUserIdProvider(), id);
  EXPECT_EQ(changed.size(), 1);
  CurrentUserId::instance().resetForTesting();
}

}  // namespace
}  // namespace qor::test
