// The seed that programs the fake backend for a local run: read leniently, and
// its procedure cases answer per caller and per arguments.
#include "tests/support/fake_backend/fake_seed.h"
#include "lib/base/virtual_clock.h"
#include "tests/lib/backend/fake_backend_test_client.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace qor::test {
namespace {

QJsonObject seedOf(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

TEST(FakeSeedTest, SectionsOfTheWrongKindAreSkippedAndNamedWhileTheRestLoads) {
  FakeBackend backend;
  const FakeSeedResult result = loadFakeSeed(seedOf(R"({
    "tables": {"teams": [{"id": "t1"}, 5], "riders": "not rows"},
    "rpc": [1, 2],
    "rpc_cases": {"fn_x": [{"args": {}}]},
    "users": [{"email": "a@b.test", "password": "secret-pw"}, {"email": "nobody"}],
    "unknown": true
  })"),
                                             backend);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.tables, 1);
  EXPECT_EQ(result.users, 1);
  EXPECT_EQ(backend.table(QStringLiteral("teams")).size(), 1);
  EXPECT_EQ(result.warnings.size(), 5) << result.warnings.join(u'\n').toStdString();
  EXPECT_TRUE(backend.auth().userByEmail(QStringLiteral("a@b.test")));
}

TEST(FakeSeedTest, AFileThatIsNotAJsonObjectIsRefusedWithItsReason) {
  FakeBackend backend;
  const FakeSeedResult missing = loadFakeSeedFile(QStringLiteral("/nonexistent/seed.json"), backend);
  EXPECT_FALSE(missing.ok);
  EXPECT_TRUE(missing.error.contains(u"cannot read")) << missing.error.toStdString();
}

TEST(FakeSeedTest, ProcedureCasesAnswerTheFirstThatMatchesCallerAndArguments) {
  FakeBackend backend;
  ASSERT_TRUE(backend.listen());
  const FakeSeedResult result = loadFakeSeed(seedOf(R"({
    "users": [{"id": "u-1", "email": "one@demo.test", "password": "secret-pw"}],
    "rpc_cases": {"fn_mine": [
      {"user": "u-1", "args": {"p_division": "d2"}, "result": "u-1 in d2"},
      {"user": "u-1", "result": "u-1"},
      {"user": "anonymous", "result": "nobody"}
    ]}
  })"),
                                             backend);
  ASSERT_TRUE(result.ok);
  RawHttpClient http(backend);
  const auto session = http.json("POST", "/auth/v1/token?grant_type=password",
                                 QJsonObject{{"email", "one@demo.test"}, {"password", "secret-pw"}});
  ASSERT_TRUE(session);
  const QByteArray bearer = "Bearer " + session->json()["access_token"].toString().toUtf8();

  struct Case {
    const char* name;
    bool signedIn;
    QJsonObject args;
    QJsonValue expected;
  };
  const std::vector<Case> cases = {
      {"the caller and the arguments", true, QJsonObject{{"p_division", "d2"}}, "u-1 in d2"},
      {"the caller, other arguments", true, QJsonObject{{"p_division", "d1"}}, "u-1"},
      {"signed out", false, QJsonObject{}, "nobody"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHeaderList headers;
    if (c.signedIn) headers.append({"Authorization", bearer});
    const auto reply = http.json("POST", "/rest/v1/rpc/fn_mine", c.args, headers);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->json(), c.expected);
  }
}

TEST(FakeSeedTest, ColumnDefaultsFillWhatAnInsertLeavesOut) {
  FakeBackend backend;
  ASSERT_TRUE(backend.listen());
  const FakeSeedResult result = loadFakeSeed(seedOf(R"({
    "tables": {"team_applications": []},
    "column_defaults": {"team_applications": {"status": "pending", "reviewed_at": null}, "broken": 3}
  })"),
                                             backend);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.warnings, QStringList{"column defaults of \"broken\" are not an object"});
  RawHttpClient http(backend);
  const auto reply = http.json("POST", "/rest/v1/team_applications", QJsonObject{{"team_id", "t1"}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 201);
  const QJsonObject row = backend.table(QStringLiteral("team_applications")).first().toObject();
  EXPECT_EQ(row.value("status").toString(), "pending");
  EXPECT_TRUE(row.contains("reviewed_at") && row.value("reviewed_at").isNull());
  EXPECT_FALSE(row.value("id").toString().isEmpty()) << "the id the database would give";
}

TEST(FakeSeedTest, StandaloneUnknownTablesAnswerTheSchemaCacheErrorAndTestsKeepTheirs) {
  for (const bool standalone : {false, true}) {
    SCOPED_TRACE(standalone ? "standalone" : "tests");
    FakeBackend backend;
    if (standalone) backend.useStandaloneDefaults();
    ASSERT_TRUE(backend.listen());
    RawHttpClient http(backend);
    const auto reply = http.request("GET", "/rest/v1/not_seeded");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    EXPECT_EQ(reply->json()["code"].toString(), standalone ? "PGRST205" : "42P01");
  }
}

TEST(FakeSeedTest, AnOverlayJoinsRowsAndListsReplacesAnswersAndPutsItsCasesFirst) {
  const auto obj = [](const char* text) { return QJsonDocument::fromJson(text).object(); };
  const QJsonObject merged = mergeSeeds(obj(R"({"_about": "main", "users": [{"email": "a"}],
              "tables": {"teams": [{"id": "t1"}], "stages": [{"id": "s1"}]},
              "column_defaults": {"teams": {"status": "active"}},
              "rpc": {"fn_x": {"a": 1}, "fn_y": 1},
              "rpc_cases": {"fn_z": [{"result": "base"}]}})"),
                                        obj(R"({"_about": "overlay", "users": [{"email": "b"}],
              "tables": {"teams": [{"id": "t2"}], "contracts": [{"id": "c1"}]},
              "column_defaults": {"teams": {"tier": 1}},
              "rpc": {"fn_x": {"b": 2}},
              "rpc_cases": {"fn_z": [{"args": {"k": 1}, "result": "overlay"}]}})"));
  EXPECT_EQ(merged.value("_about").toString(), "main");
  EXPECT_EQ(merged.value("users").toArray().size(), 2);
  const QJsonObject tables = merged.value("tables").toObject();
  EXPECT_EQ(tables.value("teams").toArray().size(), 2);
  EXPECT_EQ(tables.value("stages").toArray().size(), 1);
  EXPECT_EQ(tables.value("contracts").toArray().size(), 1);
  EXPECT_EQ(merged.value("column_defaults").toObject().value("teams").toObject(),
            obj(R"({"status": "active", "tier": 1})"));
  EXPECT_EQ(merged.value("rpc").toObject().value("fn_x").toObject(), obj(R"({"b": 2})")) << "an answer is not merged";
  EXPECT_EQ(merged.value("rpc").toObject().value("fn_y").toInt(), 1);
  const QJsonArray cases = merged.value("rpc_cases").toObject().value("fn_z").toArray();
  ASSERT_EQ(cases.size(), 2);
  EXPECT_EQ(cases.first().toObject().value("result").toString(), "overlay");
}

// The demo is seeded in relative times so that its season, stages, deadlines
// and ledger days sit around whatever day it runs on.
TEST(FakeSeedTest, RelativeTimesResolveAgainstTheClockAtLoading) {
  VirtualClock clock(fromDateTime(QDateTime::fromString(QStringLiteral("2026-03-25T18:15:30Z"), Qt::ISODate)));
  clock.install();
  struct Case {
    const char* text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"@now+45m", "2026-03-25T19:00:00+00:00"},
      {"@now-3h", "2026-03-25T15:15:00+00:00"},
      {"@now+2d", "2026-03-27T18:15:00+00:00"},
      {"@today", "2026-03-25T00:00:00+00:00"},
      {"@today-23d", "2026-03-02T00:00:00+00:00"},
      {"@today+7dT19:00", "2026-04-01T19:00:00+00:00"},
      {"@today-215dT09:30", "2025-08-22T09:30:00+00:00"},
      {"@todayT06:00", "2026-03-25T06:00:00+00:00"},
      {"@today-1dT10:03:05.906517", "2026-03-24T10:03:05.906517+00:00"},
      {"@todayT06:00:07", "2026-03-25T06:00:07+00:00"},
      {"@today+1dT24:00", "@today+1dT24:00"},
      {"@tomorrow", "@tomorrow"},
      // 2026-03-25 is a Wednesday, 18:15:30 UTC.
      {"@tueT18:30", "2026-03-31T18:30:00+00:00"},
      {"@tue-7dT18:30", "2026-03-24T18:30:00+00:00"},
      {"@wedT18:30", "2026-03-25T18:30:00+00:00"},  // later today
      {"@wedT18:00", "2026-04-01T18:00:00+00:00"},  // passed today: next week's
      {"@thu+2dT06:05", "2026-03-28T06:05:00+00:00"},
      {"@tueT25:00", "@tueT25:00"},
      {"@tuesdayT18:30", "@tuesdayT18:30"},
      {"2026-03-04T19:00:00+00:00", "2026-03-04T19:00:00+00:00"},
  };
  QJsonArray rows;
  for (const Case& c : cases) rows.append(QJsonObject{{"at", c.text}, {"nested", QJsonObject{{"at", c.text}}}});
  FakeBackend backend;
  ASSERT_TRUE(backend.listen());
  const FakeSeedResult result = loadFakeSeed(
      QJsonObject{{"tables", QJsonObject{{"stages", rows}}}, {"rpc", QJsonObject{{"fn_season", rows}}}}, backend);
  ASSERT_TRUE(result.ok);
  RawHttpClient http(backend);
  const auto answer = http.json("POST", "/rest/v1/rpc/fn_season", QJsonObject{});
  ASSERT_TRUE(answer);
  const std::vector<std::pair<const char*, QJsonArray>> reads = {
      {"a table's rows", backend.table(QStringLiteral("stages"))}, {"a procedure's answer", answer->json().toArray()}};
  for (const auto& [read, loaded] : reads) {
    ASSERT_EQ(loaded.size(), qsizetype(cases.size())) << read;
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(std::string(read) + ": " + cases[i].text);
      const QJsonObject row = loaded.at(qsizetype(i)).toObject();
      EXPECT_EQ(row.value("at").toString(), QString::fromLatin1(cases[i].expected));
      EXPECT_EQ(row.value("nested").toObject().value("at").toString(), QString::fromLatin1(cases[i].expected));
    }
  }
}

// A case's answer is resolved once too, at loading: asked again minutes
// later it names the same moment, the one the table's row holds.
TEST(FakeSeedTest, ACaseAnswersTheMomentOfLoadingHoweverLateItIsAsked) {
  VirtualClock clock(fromDateTime(QDateTime::fromString(QStringLiteral("2026-03-25T18:15:30Z"), Qt::ISODate)));
  clock.install();
  FakeBackend backend;
  ASSERT_TRUE(backend.listen());
  const FakeSeedResult result = loadFakeSeed(seedOf(R"({
    "tables": {"stages": [{"id": "s4", "race_date": "@now+45m", "lineup_deadline": "@now+15m"}]},
    "rpc_cases": {"fn_board": [{"result": {"race_date": "@now+45m", "lineup_deadline": "@now+15m"}}]}
  })"),
                                             backend);
  ASSERT_TRUE(result.ok);
  RawHttpClient http(backend);
  const QJsonObject stage = backend.table(QStringLiteral("stages")).first().toObject();
  for (const int minutes : {0, 1, 4, 50}) {
    SCOPED_TRACE(minutes);
    clock.advance(std::chrono::minutes(minutes));
    const auto answer = http.json("POST", "/rest/v1/rpc/fn_board", QJsonObject{});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->json()["race_date"].toString(), QStringLiteral("2026-03-25T19:00:00+00:00"));
    EXPECT_EQ(answer->json()["race_date"], stage.value("race_date"));
    EXPECT_EQ(answer->json()["lineup_deadline"], stage.value("lineup_deadline"));
  }
}

}  // namespace
}  // namespace qor::test
