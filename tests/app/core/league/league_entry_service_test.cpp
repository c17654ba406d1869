/*
 * Runs the league entry and readiness services against a fake backend that answers procedure calls
 * with canned JSON. A test sets the answer for a procedure, awaits the service call, then checks
 * the parameters sent or the record built from the answer. Much of the data is deliberately loose:
 * missing fields take defaults and stray list items are dropped, while a missing or wrongly typed
 * required field throws RecordFormatError. The later tests cover how a refusal is turned into a
 * sentence for the user and how readiness counts become marks.
 */
#include "app/core/league/league_entry_service.h"
#include "app/core/league/league_readiness_api.h"

#include "app/core/utils/record_format_error.h"
#include "lib/backend/backend_errors.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

namespace qor {
namespace {

// Holds the service under test; the base fixture provides the fake backend and the log of calls it
// received.
class LeagueEntryServiceTest : public test::FakeBackendServiceTest {
 protected:
  // Returns the parameters of the one call made to a procedure. It is meant for tests that call
  // the procedure exactly once, since a second call is reported as a failure.
  QJsonObject sentTo(const QString& procedure) {
    const QList<test::FakeRequest> sent = rpcRequests(procedure);
    // ADD_FAILURE records the problem and carries on. The fatal ASSERT macros cannot be used here,
    // because they need a function that returns void.
    if (sent.size() != 1) ADD_FAILURE() << procedure.toStdString() << " called " << sent.size() << " times";
    return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
  }
  SupabaseLeagueEntryService entry;
};

// Every operation calls its procedure with exactly the parameters named.
TEST_F(LeagueEntryServiceTest, EachOperationSendsItsParameters) {
  // Status is the one answer here that needs content, because a missing team_id would throw. The
  // other procedures can answer null.
  backend.setRpcResult("fn_league_join_status", QJsonObject{{"team_id", "t1"}});
  for (const char* p : {"fn_my_league_join_ask", "fn_request_league_join", "fn_withdraw_league_request",
                        "fn_answer_league_join", "fn_leave_manager_team", "fn_team_remove_member",
                        "fn_admin_league_requests", "fn_admin_decide_league_request", "fn_admin_place_league_join"})
    backend.setRpcResult(p, QJsonValue::Null);

  await(entry.status("t1"));
  EXPECT_FALSE(await(entry.myAsk()));
  // No note is passed, and the check below expects p_note to be present as null, not left out.
  await(entry.requestJoin("t1", true));
  await(entry.withdraw("r1"));
  await(entry.answer("r1", false));
  await(entry.leaveTeam("t1"));
  await(entry.removeMember("t1", "u2"));
  EXPECT_TRUE(await(entry.adminRequests()).isEmpty());
  await(entry.adminDecide("r1", true, QStringLiteral("Welcome")));
  await(entry.adminPlace("r1"));

  EXPECT_EQ(sentTo("fn_league_join_status"), (QJsonObject{{"p_team", "t1"}}));
  EXPECT_EQ(sentTo("fn_my_league_join_ask"), QJsonObject());
  EXPECT_EQ(sentTo("fn_request_league_join"),
            (QJsonObject{{"p_team", "t1"}, {"p_accept_rules", true}, {"p_note", QJsonValue::Null}}));
  EXPECT_EQ(sentTo("fn_withdraw_league_request"), (QJsonObject{{"p_request", "r1"}}));
  EXPECT_EQ(sentTo("fn_answer_league_join"), (QJsonObject{{"p_request", "r1"}, {"p_confirm", false}}));
  EXPECT_EQ(sentTo("fn_leave_manager_team"), (QJsonObject{{"p_team", "t1"}}));
  EXPECT_EQ(sentTo("fn_team_remove_member"), (QJsonObject{{"p_team", "t1"}, {"p_rider", "u2"}}));
  // Called without an argument, adminRequests asks for undecided requests only.
  EXPECT_EQ(sentTo("fn_admin_league_requests"), (QJsonObject{{"p_include_decided", false}}));
  EXPECT_EQ(sentTo("fn_admin_decide_league_request"),
            (QJsonObject{{"p_request", "r1"}, {"p_approve", true}, {"p_note", "Welcome"}}));
  EXPECT_EQ(sentTo("fn_admin_place_league_join"), (QJsonObject{{"p_request", "r1"}}));
}

TEST_F(LeagueEntryServiceTest, ADecisionWithoutANoteSendsNull) {
  backend.setRpcResult("fn_admin_decide_league_request", QJsonValue::Null);
  await(entry.adminDecide("r1", false));
  // isNull is false for a missing key, which reads as undefined. This therefore proves that the
  // key is sent with a null value.
  EXPECT_TRUE(sentTo("fn_admin_decide_league_request").value("p_note").isNull());
}

// The entry states as the backend reports them, each read in full.
TEST_F(LeagueEntryServiceTest, StatusAnswersReadAsTheEntryStates) {
  // The expected reading of one answer. "open" is compared only when the answer holds a request,
  // so it has no effect in the other cases.
  struct Case {
    const char* name;
    const char* answer;
    bool inLeague;
    bool hasRequest;
    bool open;
    bool approvedJoin;
  };
  // "Open" and "approved join" are separate questions. An approved join is both, a pending join is
  // only open, and an approved leave request is open but no join. A rejected request is still
  // present, though not open. For membership, a missing league_status and "leaving" count as in
  // the League, while "manager" and the unknown "x" do not.
  const Case cases[] = {
      {"outside, no request", R"({"team_id":"t1","league_status":"manager","can_request":true})", false, false, false,
       false},
      {"pending join as a one-element list",
       R"([{"team_id":"t1","league_status":"manager","request":{"id":"r1","kind":"join","status":"pending"}}])", false,
       true, true, false},
      {"request without kind or status is a pending join",
       R"({"team_id":"t1","league_status":"x","request":{"id":"r1"}})", false, true, true, false},
      {"approved join", R"({"team_id":"t1","league_status":"manager","request":{"id":"r1","status":"approved"}})",
       false, true, true, true},
      {"rejected join is not open",
       R"({"team_id":"t1","league_status":"manager","request":{"id":"r1","status":"rejected","decision_note":"Too few"}})",
       false, true, false, false},
      {"a leave request is no join",
       R"({"team_id":"t1","league_status":"manager","request":{"id":"r1","kind":"leave","status":"approved"}})", false,
       true, true, false},
      {"in the League without a status text", R"({"team_id":"t1"})", true, false, false, false},
      {"leaving counts as in the League", R"({"team_id":"t1","league_status":"leaving"})", true, false, false, false},
      {"request that is not an object is none", R"({"team_id":"t1","league_status":"manager","request":"r1"})", false,
       false, false, false},
  };
  for (const Case& c : cases) {
    // Adds the case name to a failure message; without it, a failure in this loop would not say
    // which answer was being read.
    SCOPED_TRACE(c.name);
    backend.setRpcResult("fn_league_join_status", json(c.answer));
    const LeagueJoinStatus s = await(entry.status("t1"));
    EXPECT_EQ(s.teamId, "t1");
    EXPECT_EQ(s.inLeague(), c.inLeague);
    EXPECT_EQ(s.request.has_value(), c.hasRequest);
    if (s.request) {
      EXPECT_EQ(s.request->isOpen(), c.open);
    }
    EXPECT_EQ(s.isApprovedJoin(), c.approvedJoin);
  }
}

TEST_F(LeagueEntryServiceTest, StatusFieldsTakeTheirDefaultsAndOnlyExactFlags) {
  // Flags count only as a real JSON true, so the text "true", the number 1 and "yes" all read as
  // false. Fractions are cut, not rounded: a minimum of 5.9 becomes 5 and 4.7 confirmed becomes 4.
  backend.setRpcResult("fn_league_join_status", json(R"({
      "team_id":"t1","is_owner":"true","can_request":1,
      "checklist":[{"key":"owner_zwift","ok":true,"label":"Zwift ID","detail":"Linked"},"junk",{"ok":"yes"}],
      "target_season":"Season 9","entry_division":{"name":"Division 3","min":5.9,"max":8},
      "request":{"id":"r1","deferred":1},
      "confirmations":{"riders":6,"confirmed":4.7,"waiting":["Ann",7,"Bo"],"declined":1}})"));
  const LeagueJoinStatus s = await(entry.status("t1"));
  EXPECT_EQ(s.teamName, "Your team");
  EXPECT_EQ(s.leagueStatus, "league");
  EXPECT_FALSE(s.isOwner);
  EXPECT_FALSE(s.canRequest);
  // The text "junk" is dropped, but the object without a key is kept, with empty texts and a false
  // mark.
  ASSERT_EQ(s.checklist.size(), 2);
  EXPECT_EQ(s.checklist[0], (JoinCheck{"owner_zwift", true, "Zwift ID", QStringLiteral("Linked")}));
  EXPECT_EQ(s.checklist[1], (JoinCheck{"", false, "", std::nullopt}));
  EXPECT_FALSE(s.targetSeason);  // not an object
  EXPECT_EQ(s.entryDivision, "Division 3");
  EXPECT_EQ(s.entryMinimum, 5);
  ASSERT_TRUE(s.request);
  EXPECT_FALSE(s.request->deferred);
  ASSERT_TRUE(s.confirmations);
  EXPECT_EQ(s.confirmations->riders, 6);
  EXPECT_EQ(s.confirmations->confirmed, 4);
  // The number 7 among the names is skipped and the order of the others is kept.
  EXPECT_EQ(s.confirmations->waiting, (QStringList{"Ann", "Bo"}));
}

// Answers that break a required field fail the read.
TEST_F(LeagueEntryServiceTest, MalformedAnswersFailTheRead) {
  // An empty list or null is an error here, because a status must name its team. A bad id inside
  // the request fails the whole status too, and is not read as "no request".
  for (const char* answer :
       {"[]", "null", R"({"team_name":"No id"})", R"({"team_id":7})", R"({"team_id":"t1","request":{"id":9}})"}) {
    SCOPED_TRACE(answer);
    backend.setRpcResult("fn_league_join_status", json(answer));
    EXPECT_THROW(await(entry.status("t1")), RecordFormatError);
  }
}

TEST_F(LeagueEntryServiceTest, TheRidersAskIsNoneUnlessItNamesARequest) {
  struct Case {
    const char* answer;
    bool present;
  };
  // What decides is request_id: null or missing means there is no ask, even when a team is named.
  // A list is read through its first element, and a list of plain text gives none.
  const Case cases[] = {{"null", false},
                        {"[]", false},
                        {R"({"request_id":null})", false},
                        {R"({"team_id":"t1"})", false},
                        {R"(["x"])", false},
                        {R"([{"request_id":"r1","team_id":"t1"}])", true},
                        {R"({"request_id":"r1"})", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    backend.setRpcResult("fn_my_league_join_ask", json(c.answer));
    EXPECT_EQ(await(entry.myAsk()).has_value(), c.present);
  }

  backend.setRpcResult("fn_my_league_join_ask", json(R"({"request_id":"r1","season_name":"Season 9"})"));
  const LeagueJoinAsk ask = *await(entry.myAsk());
  // With only request_id given, the ask falls back to a lower-case "your team" and an empty team
  // id. The status read uses "Your team" with a capital.
  EXPECT_EQ(ask.teamName, "your team");
  EXPECT_EQ(ask.teamId, "");
  EXPECT_EQ(ask.seasonName, "Season 9");
  EXPECT_FALSE(ask.isAnswered());

  backend.setRpcResult("fn_my_league_join_ask", json(R"({"request_id":"r1","answer":"declined"})"));
  const LeagueJoinAsk declined = *await(entry.myAsk());
  // Declining is an answer too, so isAnswered alone does not tell whether the rider said yes;
  // confirmed does.
  EXPECT_TRUE(declined.isAnswered());
  EXPECT_FALSE(declined.confirmed());

  // A request_id of the wrong type is an error, unlike a null or missing one, which just means no
  // ask.
  backend.setRpcResult("fn_my_league_join_ask", json(R"({"request_id":5})"));
  EXPECT_THROW(await(entry.myAsk()), RecordFormatError);
}

TEST_F(LeagueEntryServiceTest, AdminCallsReadTheirAnswers) {
  // The first request leaves out its team name, kind and status to show the defaults "A team",
  // "join" and "pending". The plain text between the two objects is dropped, so two requests
  // remain.
  backend.setRpcResult("fn_admin_league_requests", json(R"([
      {"request_id":"r1","team_id":"t1","riders":6,"confirmed":2,"deferred":true,"checklist":[{"key":"roster_min"}]},
      "skip",
      {"request_id":"r2","team_id":"t2","team_name":"Kestrels","owner_name":"Ann","kind":"leave"}])"));
  const QList<AdminLeagueRequest> list = await(entry.adminRequests());
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list[0].teamName, "A team");
  EXPECT_EQ(list[0].kind, "join");
  EXPECT_EQ(list[0].status, "pending");
  EXPECT_TRUE(list[0].deferred);
  EXPECT_EQ(list[0].riders, 6);
  EXPECT_EQ(list[0].checklist.size(), 1);
  EXPECT_EQ(list[1].teamName, "Kestrels");
  EXPECT_EQ(list[1].ownerName, "Ann");
  EXPECT_EQ(list[1].kind, "leave");

  struct Case {
    const char* answer;
    bool approve;
    const char* status;
  };
  // The status in the answer wins over the flag that was sent: approving can come back as
  // "deferred" or "rejected". Only when the answer has no status is the result taken from the
  // flag, true giving "approved" and false "rejected".
  const Case decisions[] = {{"null", true, "approved"},
                            {"{}", false, "rejected"},
                            {"[]", true, "approved"},
                            {R"({"status":"deferred"})", true, "deferred"},
                            {R"([{"status":"rejected"}])", true, "rejected"}};
  for (const Case& c : decisions) {
    SCOPED_TRACE(c.answer);
    backend.setRpcResult("fn_admin_decide_league_request", json(c.answer));
    EXPECT_EQ(await(entry.adminDecide("r1", c.approve)), c.status);
  }
}

// A refusal reaches the caller unchanged and is shown without its code.
TEST_F(LeagueEntryServiceTest, ARefusalFailsTheCallAndShowsOnlyItsSentence) {
  // The message has the form code, colon, space, sentence. The service must let it through
  // untouched; the code is removed only when the text is made for display.
  backend.rpcError("fn_request_league_join", 400, "P0001", "not_owner: Only the team's owner can ask.");
  // Keeps the exception alive after the catch block, in the form leagueEntryErrorText takes. An
  // exception of another type is not caught here and fails the test.
  std::exception_ptr failure;
  try {
    await(entry.requestJoin("t1", true));
  } catch (const backend::RestError&) {
    failure = std::current_exception();
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(leagueEntryErrorText(failure), "Only the team's owner can ask.");
}

// The code comes off the backend's own words before they are worded, so a
// code without an underscore is not taken for the start of a sentence.
TEST(LeagueEntryErrorText, ARefusalShowsItsSentenceWhateverItsCode) {
  // The code is removed first and the rest is then worded. "your team" gets a capital, and "sign
  // in first" and "admin role required" are recognised and replaced by fuller sentences. With the
  // code still in front, those phrases would not stand at the start of the text.
  const std::pair<const char*, const char*> cases[] = {
      {"blocked: Your team cannot ask now.", "Your team cannot ask now."},
      {"not_owner: Only the team's owner can ask.", "Only the team's owner can ask."},
      {"blocked: your team cannot ask now.", "Your team cannot ask now."},
      {"blocked: sign in first", "You are signed out. Sign in again, then try once more."},
      {"forbidden: admin role required", "Only a league admin can do this."},
      {"Your team is already in the League.", "Your team is already in the League."},
  };
  for (const auto& [message, shown] : cases) {
    // Built by hand with the same database code and HTTP status 400 as in the test above, so no
    // backend is needed.
    const backend::RestError refusal(QString::fromUtf8(message), QStringLiteral("P0001"), {}, {}, 400);
    EXPECT_EQ(leagueEntryErrorText(refusal), QString::fromUtf8(shown)) << message;
    // The same refusal wrapped in an exception_ptr must read the same, so the two ways of calling
    // the function cannot drift apart.
    EXPECT_EQ(leagueEntryErrorText(std::make_exception_ptr(refusal)), QString::fromUtf8(shown)) << message;
  }
}

TEST(LeagueEntryErrorText, StripsOneLeadingRefusalCode) {
  // A code must start the text with a lower-case letter and end in a colon and a space. A capital,
  // a digit or a space in front, or no space after the colon, leaves the text as it is. One code
  // is removed at most, and what follows is not reworded, so "second_code" stays and keeps its
  // small letter.
  const std::pair<const char*, const char*> cases[] = {
      {"rules_not_accepted: Accept the League rules first.", "Accept the League rules first."},
      {"blocked: Your team cannot ask now.", "Your team cannot ask now."},
      {"first_code: second_code: Sentence.", "second_code: Sentence."},
      {"no_space:Sentence.", "no_space:Sentence."},
      {"Capital: stays.", "Capital: stays."},
      {"9_lives: stays.", "9_lives: stays."},
      {" lead: stays.", " lead: stays."},
      {"Plain sentence.", "Plain sentence."},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(stripLeagueRefusalCode(in), out) << in;
}

TEST_F(LeagueEntryServiceTest, ReadinessReadsCountsAndMarks) {
  SupabaseLeagueReadinessApi api;
  // The rider count 5.8 is cut to 5. The number among the lines is dropped and the four texts
  // stay.
  backend.setRpcResult("fn_league_readiness_lines",
                       json(R"([{"team_id":"t1","riders":5.8,"verified":5,"discord":4,"zrl_rounds":0,"events":2,
                                 "lines":["Verified","Discord",3,"Raced","Extra"]}])"));
  const LeagueReadiness r = await(api.lines("t1"));
  EXPECT_EQ(sentTo("fn_league_readiness_lines"), (QJsonObject{{"p_team", "t1"}}));
  // A missing status reads "manager" here, whereas the join status read falls back to "league".
  EXPECT_EQ(r.leagueStatus, "manager");
  EXPECT_EQ(r.riders, 5);
  EXPECT_EQ(r.lines, (QStringList{"Verified", "Discord", "Raced", "Extra"}));
  // With 5 riders, 5 verified meets the first mark and 4 on Discord misses the second. The third
  // is met by 2 events although there are no ZRL rounds.
  EXPECT_EQ(r.met(), (std::array<bool, 3>{true, false, true}));
  // There are four lines but only three marks, so an index past the marks is simply not met.
  EXPECT_FALSE(r.lineMet(3));

  // A readiness answer has to be an object. Text in place of the rider count fails as well and is
  // not converted.
  for (const char* bad : {"[]", "null", "\"x\"", R"({"riders":"5"})"}) {
    SCOPED_TRACE(bad);
    backend.setRpcResult("fn_league_readiness_lines", json(bad));
    EXPECT_THROW(await(api.lines("t1")), RecordFormatError);
  }
  try {
    LeagueReadiness::fromResponse(QJsonValue());
  } catch (const RecordFormatError& e) {
    EXPECT_EQ(e.message(), "fn_league_readiness_lines: no answer");
  }
}

TEST(LeagueReadinessMarks, FollowTheCounts) {
  struct Case {
    int riders, verified, discord, zrl, events;
    std::array<bool, 3> met;
  };
  // With no riders, 3 verified or 3 on Discord still earn no mark. With 5 riders, 5 is enough and
  // 4 is not, and a count above the number of riders, 6 of 5, also passes. The third mark does not
  // depend on riders: one ZRL round or one event meets it.
  const Case cases[] = {{0, 0, 0, 0, 0, {false, false, false}},
                        {0, 3, 3, 1, 0, {false, false, true}},
                        {5, 5, 4, 0, 0, {true, false, false}},
                        {5, 6, 5, 0, 1, {true, true, true}}};
  for (const Case& c : cases) {
    // Filled in directly, so the marks are tested on the counts alone, apart from how an answer is
    // parsed.
    LeagueReadiness r;
    r.riders = c.riders;
    r.verified = c.verified;
    r.discord = c.discord;
    r.zrlRounds = c.zrl;
    r.events = c.events;
    EXPECT_EQ(r.met(), c.met) << c.riders << " riders";
  }
}

}  // namespace
}  // namespace qor
