/*
 * Drives the invite service against a fake backend: a test stores the JSON a procedure or table
 * shall answer with, awaits the call, then checks either the recorded request or the value read
 * from the answer. The answer has to be stored before the call is awaited. Three results are kept
 * apart: a missing field takes a default, a present field of the wrong JSON type throws
 * RecordFormatError, and an error status from the backend throws backend::RestError.
 */
#include "app/core/invites/supabase_invite_service.h"

#include "app/core/utils/record_format_error.h"
#include "lib/backend/backend_errors.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

namespace qor {
namespace {

class InviteServiceTest : public test::FakeBackendServiceTest {
 protected:
  // Gives the JSON body of the one request made to a procedure, and fails the test when there were
  // none or several. The slash and the match at the end of the path compare the whole last
  // segment, since fn_team_invite is also the beginning of fn_team_invite_renew and
  // fn_team_invite_rider.
  QJsonObject sentTo(const QString& procedure) {
    QList<test::FakeRequest> sent;
    for (const auto& r : rpcRequests(procedure))
      if (r.path.endsWith(u'/' + procedure)) sent.append(r);
    // A non-fatal failure, because gtest's fatal assertions return without a value and so can't be
    // used in a function that returns one.
    if (sent.size() != 1) ADD_FAILURE() << procedure.toStdString() << " called " << sent.size() << " times";
    // With no request there is no last element to read, so an empty object is returned and the
    // caller's comparison still runs.
    return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
  }
  // As a member of the derived fixture it is built after the base fixture's members and destroyed
  // before them.
  SupabaseInviteService invites;
};

// Every operation sends its procedure's parameters as named.
TEST_F(InviteServiceTest, EachOperationSendsItsParameters) {
  // These answers are read as objects, and an empty one is enough because absent fields take
  // defaults.
  for (const char* p :
       {"fn_invite_preview", "fn_invite_details", "fn_accept_invite", "fn_team_invite", "fn_team_invite_renew",
        "fn_team_expected_list", "fn_team_expected_add", "fn_team_invite_rider", "fn_answer_invite_ask"})
    backend.setRpcResult(p, QJsonObject{});
  // Null is an accepted answer for these three: an exception from their await would fail the test.
  for (const char* p : {"fn_decline_invite", "fn_team_expected_remove", "fn_team_invite_lift_block"})
    backend.setRpcResult(p, QJsonValue::Null);
  // The two list procedures also answer null, which has to be read as an empty list, as the
  // isEmpty checks below expect.
  backend.setRpcResult("fn_team_sign_on_requests", QJsonValue::Null);
  backend.setRpcResult("fn_my_invite_asks", QJsonValue::Null);

  await(invites.preview("ABCD2345"));
  await(invites.details("ABCD2345"));
  await(invites.accept("ABCD2345"));
  await(invites.decline("ABCD2345"));
  await(invites.teamInvite("t1"));
  await(invites.renew("t1"));
  await(invites.expectedList("t1"));
  await(invites.addExpected("t1", "123\n456"));
  await(invites.removeExpected("t1", "e1"));
  await(invites.liftBlock("t1", "r1"));
  // The spaces around the note are deliberate: p_message is expected without them.
  await(invites.sendSignOn("t1", "r1", true, "  Join us, we race Tuesdays  "));
  EXPECT_TRUE(await(invites.signOnRequests("t1")).isEmpty());
  EXPECT_TRUE(await(invites.myAsks()).isEmpty());
  await(invites.answerAsk("e9", false));

  const QJsonObject code{{"p_code", "ABCD2345"}};
  EXPECT_EQ(sentTo("fn_invite_preview"), code);
  EXPECT_EQ(sentTo("fn_invite_details"), code);
  EXPECT_EQ(sentTo("fn_accept_invite"), code);
  EXPECT_EQ(sentTo("fn_decline_invite"), code);
  EXPECT_EQ(sentTo("fn_team_invite"), (QJsonObject{{"p_team", "t1"}}));
  // The call names only the team, so 14 and 30 are the service's own defaults and changing them
  // there breaks this line.
  EXPECT_EQ(sentTo("fn_team_invite_renew"), (QJsonObject{{"p_team", "t1"}, {"p_days", 14}, {"p_max_uses", 30}}));
  EXPECT_EQ(sentTo("fn_team_expected_list"), (QJsonObject{{"p_team", "t1"}}));
  // The text goes out as one string with its line break; the service does not split it into lines.
  EXPECT_EQ(sentTo("fn_team_expected_add"), (QJsonObject{{"p_team", "t1"}, {"p_text", "123\n456"}}));
  EXPECT_EQ(sentTo("fn_team_expected_remove"), (QJsonObject{{"p_team", "t1"}, {"p_id", "e1"}}));
  EXPECT_EQ(sentTo("fn_team_invite_lift_block"), (QJsonObject{{"p_team", "t1"}, {"p_rider", "r1"}}));
  EXPECT_EQ(
      sentTo("fn_team_invite_rider"),
      (QJsonObject{
          {"p_team", "t1"}, {"p_rider", "r1"}, {"p_message", "Join us, we race Tuesdays"}, {"p_lift_block", true}}));
  EXPECT_EQ(sentTo("fn_team_sign_on_requests"), (QJsonObject{{"p_team", "t1"}}));
  // A procedure without parameters gets an empty object. sentTo returns the same for no request at
  // all, but it has failed the test by then.
  EXPECT_EQ(sentTo("fn_my_invite_asks"), QJsonObject());
  EXPECT_EQ(sentTo("fn_answer_invite_ask"), (QJsonObject{{"p_expected", "e9"}, {"p_accept", false}}));
}

TEST_F(InviteServiceTest, ABlankNoteGoesOutAsNull) {
  backend.setRpcResult("fn_team_invite_rider", QJsonObject{{"outcome", "blocked"}});
  const auto result = await(invites.sendSignOn("t1", "r1", false, "   "));
  EXPECT_TRUE(result.blocked());
  const QJsonObject sent = rpcRequests("fn_team_invite_rider").last().json().toObject();
  // A missing key would give Undefined, for which isNull is false, so this proves that p_message
  // is sent with an explicit null.
  EXPECT_TRUE(sent.value("p_message").isNull());
  // Likewise the flag has to be present as false and not merely left out.
  EXPECT_EQ(sent.value("p_lift_block"), QJsonValue(false));
}

TEST_F(InviteServiceTest, AnswersAreReadWithTheirDefaults) {
  // The league status alone makes it a league team, even though the absent valid flag reads as
  // false.
  backend.setRpcResult("fn_invite_preview", json(R"({"league_status":"leaving"})"));
  const auto preview = await(invites.preview("X"));
  EXPECT_FALSE(preview.valid);
  EXPECT_TRUE(preview.isLeagueTeam());

  // A count with a fraction is cut, 2.9 to 2, and a date text that can't be parsed gives no date.
  // Neither fails the answer, unlike a value of the wrong type.
  backend.setRpcResult("fn_team_invite", json(R"({"code":"ABCD2345","uses":2.9,"expires_at":"nope"})"));
  const auto invite = await(invites.teamInvite("t1"));
  EXPECT_EQ(invite.uses, 2);
  EXPECT_EQ(invite.maxUses, 0);
  EXPECT_EQ(invite.url, "");
  EXPECT_FALSE(invite.expiresAt);

  backend.setRpcResult("fn_team_sign_on_requests", json(R"([{"id":"s1"},{"id":"s2","status":"declined"}])"));
  const auto requests = await(invites.signOnRequests("t1"));
  ASSERT_EQ(requests.size(), 2);
  EXPECT_TRUE(requests[0].open());
  EXPECT_EQ(requests[0].name, "A rider");
  EXPECT_EQ(requests[0].label, "Waiting for an answer");
  EXPECT_FALSE(requests[1].open());

  backend.setRpcResult("fn_my_invite_asks", json(R"([{"id":"e1","expires_at":"2026-03-01T10:00:00Z"}])"));
  const auto asks = await(invites.myAsks());
  ASSERT_EQ(asks.size(), 1);
  EXPECT_EQ(asks[0].teamName, "A team");
  EXPECT_FALSE(asks[0].signOn);
  EXPECT_EQ(asks[0].expiresAt, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));

  // Each count defaults on its own: joined is given as 3 while the absent invited reads as 0.
  backend.setRpcResult("fn_team_expected_list", json(R"({"rows":[{"id":"x","zwift_id":12.7}],"counts":{"joined":3},
                                 "blocked":[{"rider_id":"r9","at":"2026-01-02T00:00:00Z"}]})"));
  const auto expected = await(invites.expectedList("t1"));
  ASSERT_EQ(expected.rows.size(), 1);
  EXPECT_EQ(expected.rows[0].status, "invited");
  EXPECT_EQ(expected.rows[0].label, "Invited");
  EXPECT_EQ(expected.rows[0].zwiftId, 12);
  EXPECT_EQ(expected.joined, 3);
  EXPECT_EQ(expected.invited, 0);
  ASSERT_EQ(expected.blocked.size(), 1);
  EXPECT_EQ(expected.blocked[0].riderId, "r9");

  // Entries of bad_lines are turned into text, so the number 7 becomes "7" instead of failing the
  // answer as a wrongly typed field would.
  backend.setRpcResult("fn_team_expected_add", json(R"({"added":2,"bad_lines":["abc",7]})"));
  const auto added = await(invites.addExpected("t1", "x"));
  EXPECT_EQ(added.added, 2);
  EXPECT_EQ(added.badLines, (QStringList{"abc", "7"}));

  // A team id is not enough to have joined: the absent outcome reads as "invalid".
  backend.setRpcResult("fn_accept_invite", json(R"({"team_id":"t2"})"));
  const auto outcome = await(invites.accept("X"));
  EXPECT_EQ(outcome.outcome, "invalid");
  EXPECT_FALSE(outcome.joined());

  backend.setRpcResult("fn_invite_details", json(R"({"valid":true,"will_leave":"Old Team","code":"ABCD2345"})"));
  const auto details = await(invites.details("X"));
  EXPECT_TRUE(details.preview.valid);
  EXPECT_FALSE(details.canJoin);
  EXPECT_EQ(details.willLeave, "Old Team");
  // The code comes from the answer, not from the "X" that was asked for.
  EXPECT_EQ(details.code, "ABCD2345");
}

// A present value of the wrong JSON type fails the whole answer, whichever
// field it is: a flag, a text, a date or a count.
TEST_F(InviteServiceTest, AValueOfTheWrongTypeFailsTheAnswer) {
  struct Case {
    const char* procedure;
    const char* answer;
  };
  // The number given as expires_at fails, whereas the unreadable date text in the test above only
  // gives no date.
  const Case cases[] = {
      {"fn_invite_preview", R"({"valid":"true"})"},
      {"fn_invite_preview", R"({"valid":true,"name":7})"},
      {"fn_invite_details", R"({"valid":true,"can_join":1})"},
      {"fn_invite_details", R"({"valid":true,"owner_name":["Ann"]})"},
      {"fn_accept_invite", R"({"outcome":"joined","team_tag":3})"},
      {"fn_team_invite_rider", R"({"outcome":"sent","id":12})"},
      {"fn_team_invite_rider", R"({"outcome":"sent","moves_from":false})"},
      {"fn_my_invite_asks", R"([{"id":"e1","expires_at":20260301}])"},
      {"fn_my_invite_asks", R"([{"id":"e1","sign_on":"yes"}])"},
  };
  for (const Case& c : cases) {
    // Names the procedure and answer in a failure, as the rows share the same assertions.
    SCOPED_TRACE(std::string(c.procedure) + " " + c.answer);
    backend.setRpcResult(c.procedure, json(c.answer));
    const QString p = QString::fromLatin1(c.procedure);
    // The operations differ in parameters and result type, so each procedure has its own branch. A
    // row for another procedure needs a new branch, otherwise it would call nothing and pass.
    if (p == u"fn_invite_preview") {
      EXPECT_THROW(await(invites.preview("X")), RecordFormatError);
    }
    if (p == u"fn_invite_details") {
      EXPECT_THROW(await(invites.details("X")), RecordFormatError);
    }
    if (p == u"fn_accept_invite") {
      EXPECT_THROW(await(invites.accept("X")), RecordFormatError);
    }
    if (p == u"fn_team_invite_rider") {
      EXPECT_THROW(await(invites.sendSignOn("t", "r", false, "")), RecordFormatError);
    }
    if (p == u"fn_my_invite_asks") {
      EXPECT_THROW(await(invites.myAsks()), RecordFormatError);
    }
  }
}

TEST_F(InviteServiceTest, WrongShapesAndRefusalsFailTheCall) {
  // One entry that is not an object fails the whole list; it is not skipped.
  backend.setRpcResult("fn_my_invite_asks", json(R"([{"id":"e1"}, "e2"])"));
  EXPECT_THROW(await(invites.myAsks()), RecordFormatError);
  backend.setRpcResult("fn_invite_preview", json(R"([])"));
  EXPECT_THROW(await(invites.preview("X")), RecordFormatError);
  backend.setRpcResult("fn_team_invite", json(R"({"code":5})"));
  EXPECT_THROW(await(invites.teamInvite("t1")), RecordFormatError);
  // A refusal keeps its own exception type, so callers can tell it from an answer that can't be
  // read.
  backend.rpcError("fn_accept_invite", 400, "P0001", "not_allowed");
  EXPECT_THROW(await(invites.accept("X")), backend::RestError);
}

TEST_F(InviteServiceTest, FindByZwiftIdReadsOneRider) {
  // A display name of only spaces counts as missing and is shown as "Unknown".
  backend.setTable("riders", QJsonArray{QJsonObject{{"id", "r1"},
                                                    {"zwift_id", 42},
                                                    {"display_name", "  "},
                                                    {"avatar_url", "https://a/1.png"},
                                                    {"rider_type", "pro"}}});
  // This lookup goes through the shared instance and reads the riders table, not a procedure.
  const auto found = await(InviteService::instance().findByZwiftId(42));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, "r1");
  EXPECT_EQ(found->displayName, "Unknown");
  EXPECT_EQ(found->avatarUrl, "https://a/1.png");
  const auto sent = tableRequests("riders").last();
  EXPECT_EQ(sent.queryValue(u"zwift_id"), "eq.42");
  EXPECT_EQ(sent.queryValue(u"select"), "id,display_name,avatar_url,rider_type");
  // The table holds only the rider with 42, so 7 matches no row and gives an empty result, not an
  // exception.
  EXPECT_FALSE(await(InviteService::instance().findByZwiftId(7)));
}

}  // namespace
}  // namespace qor
