/*
 * Checks how the answer to a team message is read and worded, which team a message goes out for,
 * the row that reminds people who have not answered, and the call that sends the message. Raw JSON
 * texts pass through one small parser, which feeds both the result reader and the fake backend's
 * reply. The send test alone uses the backend fixture; the others call functions and widgets
 * directly.
 */
#include "app/core/team/team_capabilities.h"
#include "app/features/team_message/team_message_api.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

// The brackets make a bare value such as null or "done" the element of an array, since a JSON
// document in Qt holds an array or an object at its top.
QJsonValue parsed(const char* text) {
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text + "]");
  return doc.array().first();
}

TEST(TeamMessageResultTest, ReadsTheAnswerAndSaysWhomItReached) {
  struct Case {
    const char* answer;
    const char* summary;
  } cases[] = {
      {R"([{"sent":12,"posted":true,"left_today":2}])", "Sent to 12 people · posted on the team's Discord"},
      {R"({"sent":1,"posted":"true"})", "Sent to 1 person"},  // only the boolean true is posted
      {"[]", "Sent to 0 people"},
      {"null", "Sent to 0 people"},
      {R"("done")", "Sent to 0 people"},
      {R"({"sent":3.9})", "Sent to 3 people"},
      {R"({"sent":null})", "Sent to 0 people"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(TeamMessageResult::fromResponse(parsed(c.answer)).summary(), QString::fromUtf8(c.summary));
  }
  // A string where a number belongs throws, even in left_today, which the summary does not show.
  for (const char* bad : {R"({"sent":"12"})", R"([{"sent":2,"left_today":"many"}])"}) {
    SCOPED_TRACE(bad);
    EXPECT_ANY_THROW(TeamMessageResult::fromResponse(parsed(bad)));
  }
}

TEST(TeamMessageTeamTest, TheViewedTeamWhenItMayBeMessagedElseTheFirstThatMay) {
  auto context = [](std::optional<QString> team, std::vector<std::pair<QString, QSet<QString>>> caps) {
    TeamContext c;
    c.teamId = std::move(team);
    for (auto& [id, keys] : caps) c.capabilitiesByTeam.insert(id, keys);
    return std::optional<TeamContext>(c);
  };
  const QSet<QString> msg{Capability::teamMessage};
  const QSet<QString> other{QStringLiteral("roster.release")};
  EXPECT_EQ(teamMessageTeam(std::nullopt), std::nullopt);
  // The viewed team wins although "b" is listed before it.
  EXPECT_EQ(teamMessageTeam(context("a", {{"b", msg}, {"a", msg}})), QString("a"));
  // "a" and "c" hold a capability, but not the one for messages, so both are passed over.
  EXPECT_EQ(teamMessageTeam(context("a", {{"a", other}, {"c", other}, {"b", msg}})), QString("b"));
  EXPECT_EQ(teamMessageTeam(context(std::nullopt, {{"b", msg}})), QString("b"));
  EXPECT_EQ(teamMessageTeam(context("a", {{"a", other}})), std::nullopt);
}

TEST(UnansweredRemindRowTest, NamesTheFirstTwoAndCountsTheRest) {
  const RemindTarget a{"a", "Ann"}, b{"b", "Bo"}, c{"c", "Cy"}, d{"d", "Di"};
  EXPECT_EQ(UnansweredRemindRow::namesOf({a}), "Ann");
  EXPECT_EQ(UnansweredRemindRow::namesOf({a, b}), "Ann, Bo");
  EXPECT_EQ(UnansweredRemindRow::namesOf({a, b, c}), "Ann, Bo +1");
  // Four names less the two shown leaves +2.
  EXPECT_EQ(UnansweredRemindRow::namesOf({a, b, c, d}), "Ann, Bo +2");
  EXPECT_EQ(reminderText("ZRL Round 3"),
            "Can you race ZRL Round 3? Please answer in Qorvane Dizuro (Home, Your "
            "turn) so we can pick the line-up. Thanks!");
  // Without its summary the row still offers the button.
  UnansweredRemindRow quiet({a, b}, "Stage 4", false);
  EXPECT_EQ(quiet.findChild<QWidget*>("unanswered-remind-summary"), nullptr);
  EXPECT_NE(quiet.findChild<QWidget*>("unanswered-remind-open"), nullptr);
  UnansweredRemindRow nobody({}, "Stage 4", true);
  EXPECT_TRUE(nobody.isEmpty());
  EXPECT_EQ(nobody.sizeHint().isEmpty() || nobody.maximumSize() == QSize(0, 0), true);
}

class TeamMessageApiTest : public FakeBackendServiceTest {};

TEST_F(TeamMessageApiTest, SendsTheFourParametersAndPassesARefusalOn) {
  signIn();
  QJsonObject asked;
  // Each call overwrites asked, so the arguments of the first send are compared before the second
  // one is made.
  backend.onRpc("fn_send_team_message", [&asked](const QJsonObject& args, const FakeRequest&) {
    asked = args;
    if (args.value("p_team") == QStringLiteral("full"))
      return FakeReply::restError(400, "P0001", "Daily team message limit reached");
    return FakeReply::json(parsed(R"([{"sent":5,"posted":false,"left_today":1}])"));
  });
  // The text keeps its outer space and newline all the way to the backend.
  const TeamMessageResult sent =
      await(TeamMessageApi::instance().send("team-1", MessageAudience::team, " Well ridden \n", false));
  EXPECT_EQ(sent, (TeamMessageResult{5, false}));
  EXPECT_EQ(
      asked,
      (QJsonObject{{"p_team", "team-1"}, {"p_audience", "team"}, {"p_text", " Well ridden \n"}, {"p_discord", false}}));
  // settle() turns the refusal into a value, so the await does not throw and the failure can be
  // checked.
  const Settled<TeamMessageResult> refused =
      await(settle(TeamMessageApi::instance().send("full", MessageAudience::team, "Hi", true)));
  ASSERT_TRUE(refused.failure);
}

}  // namespace
}  // namespace qor::test
