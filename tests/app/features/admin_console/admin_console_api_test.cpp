// The console's answer readers, its summary record and the procedures and
// parameters its facade sends, through the real HTTP stack.
#include "app/features/admin_console/console/admin_console_api.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace qor::test {
namespace {

// Feeds hand-made JSON to the reading functions, then calls AdminConsoleApi over the fake backend
// and checks either the request bodies that left or the values that came back. The reader tests
// need no backend; the API tests share one fixture, sign in first and set a reply before each
// call. In both halves an answer of an unexpected shape has to end as zero, an empty value or no
// value, not as an error.
TEST(AdminConsoleReaders, WholeNumbersFromAnyAnswer) {
  struct Case {
    const char* json;
    qint64 want;
  };
  // Numbers are cut toward zero (-3.9 gives -3) and held at the qint64 limit (1e30). Text counts
  // only if it is a whole number: "12" gives 12, but "3.5" gives 0, not 3.
  const Case cases[] = {{"12", 12},   {"\"12\"", 12}, {"3.9", 3},     {"-3.9", -3},         {"null", 0},
                        {"\"\"", 0},  {"\"3.5\"", 0}, {"\"abc\"", 0}, {"1e30", 9223372036854775807LL}, {"true", 0}};
  for (const Case& c : cases) {
    // A QJsonDocument has an array or object at its root, so the bare value is wrapped in an array
    // and taken out again.
    const QJsonValue v = QJsonDocument::fromJson(QByteArray("[") + c.json + "]").array().at(0);
    EXPECT_EQ(adminInt(v), c.want) << c.json;
  }
  // Undefined is what a missing key yields; no JSON text can produce it, so it stands outside the
  // table.
  EXPECT_EQ(adminInt(QJsonValue(QJsonValue::Undefined)), 0);
}

TEST(AdminConsoleReaders, MapsAndListsTolerateOtherShapes) {
  EXPECT_FALSE(adminMap(QJsonValue(QJsonArray{})).has_value());
  EXPECT_FALSE(adminMap(QJsonValue(QStringLiteral("x"))).has_value());
  // Of the four elements only the two objects stay, in their order; 3 and "x" are dropped without
  // emptying the list.
  const QList<QJsonObject> only = adminList(QJsonArray{QJsonObject{{"a", 1}}, 3, "x", QJsonObject{{"b", 2}}});
  ASSERT_EQ(only.size(), 2);
  EXPECT_EQ(only[1].value(u"b").toInt(), 2);
  EXPECT_TRUE(adminList(QJsonObject{{"a", 1}}).isEmpty());
}

TEST(ConsoleSummaryRead, FlattensGroupsAndReadsFlags) {
  // The groups share key names on purpose: "riders" is in people and queues, "league" in people
  // and teams. Keys of teams get the prefix "teams_", those of the other two keep their names.
  const QJsonValue answer = QJsonDocument::fromJson(R"({
    "season": {"name": "Season 4", "status": "  "},
    "seasons_on_hold": true, "maintenance_mode": "true", "is_league_admin": true,
    "people": {"riders": 55.9, "free_agents": "7", "league": 99},
    "teams": {"total": 8, "league": 6, "outside": 2},
    "queues": {"tickets_open": 3, "riders": 60},
    "health": {"last_results_fetch": "2026-12-31T06:30:00Z", "last_rider_data_run": 12, "jobs_failed_24h": 1}
  })").object();
  const ConsoleSummary s = ConsoleSummary::fromJson(answer);
  EXPECT_TRUE(s.available);
  EXPECT_EQ(s.seasonName, QStringLiteral("Season 4"));
  EXPECT_FALSE(s.seasonStatus.has_value());  // blank
  EXPECT_TRUE(s.seasonsOnHold);
  EXPECT_FALSE(s.maintenanceMode);  // only the boolean true counts
  EXPECT_TRUE(s.leagueAdmin);
  EXPECT_EQ(s.count(QStringLiteral("riders")), 60);  // the later group wins
  // Stricter than adminInt, which would read the text "7" as 7.
  EXPECT_EQ(s.count(QStringLiteral("free_agents")), 0);  // a count sent as text is ignored
  EXPECT_EQ(s.count(QStringLiteral("league")), 99);      // from "people", not from "teams"
  EXPECT_EQ(s.count(QStringLiteral("teams_league")), 6);
  EXPECT_EQ(s.count(QStringLiteral("teams_outside")), 2);
  ASSERT_TRUE(s.lastResultsFetch.has_value());
  EXPECT_EQ(s.lastResultsFetch->toUTC(), QDateTime(QDate(2026, 12, 31), QTime(6, 30), Qt::UTC));
  // The number 12 is not taken for a time since the epoch.
  EXPECT_FALSE(s.lastRiderDataRun.has_value());
}

TEST(ConsoleSummaryRead, WithoutQueuesIsNotAvailable) {
  // The first value has a usable people group, yet its riders must not reach counts: without
  // queues nothing is filled in halfway.
  for (const QJsonValue& v : {QJsonValue(QJsonObject{{"people", QJsonObject{{"riders", 3}}}}), QJsonValue(QJsonArray{}),
                              QJsonValue(QJsonValue::Null), QJsonValue(QStringLiteral("ok"))}) {
    const ConsoleSummary s = ConsoleSummary::fromJson(v);
    EXPECT_FALSE(s.available);
    EXPECT_TRUE(s.counts.isEmpty());
  }
}

class AdminConsoleApiTest : public FakeBackendServiceTest {
 protected:
  // Expects exactly one recorded request, so a test that calls a procedure twice must clear the
  // requests in between. With none sent it returns an empty object, since last() may not be called
  // on an empty list.
  QJsonObject argsOf(const char* procedure) {
    const QList<FakeRequest> sent = rpcRequests(QString::fromLatin1(procedure));
    EXPECT_EQ(sent.size(), 1) << procedure;
    return sent.isEmpty() ? QJsonObject{} : QJsonDocument::fromJson(sent.last().body).object();
  }
  AdminConsoleApi& api = AdminConsoleApi::instance();
};

TEST_F(AdminConsoleApiTest, SendsTheParametersEachProcedureKnows) {
  signIn();
  for (const char* name : {"fn_admin_audit_feed", "fn_admin_call_keys", "fn_admin_award_season_trophies",
                           "fn_admin_rescore_season", "fn_admin_unlock_lineup", "fn_admin_nudge_zwift_ids",
                           "fn_admin_set_app_flag"})
    backend.setRpcResult(QString::fromLatin1(name), QJsonValue(QJsonValue::Null));
  // Berlin is at UTC+1 in December, so 23:15 here has to leave as 22:15 with a Z.
  const QDateTime localBefore(QDate(2026, 12, 30), QTime(23, 15), QTimeZone(QByteArrayLiteral("Europe/Berlin")));
  await(api.auditFeed(50, localBefore, QStringLiteral("role")));
  QJsonObject a = argsOf("fn_admin_audit_feed");
  EXPECT_EQ(a.value(u"p_limit").toInt(), 50);
  EXPECT_EQ(QDateTime::fromString(a.value(u"p_before").toString(), Qt::ISODateWithMs), localBefore);
  // The comparison above holds for any offset naming the same instant; this one requires UTC.
  EXPECT_TRUE(a.value(u"p_before").toString().endsWith(u'Z'));
  EXPECT_EQ(a.value(u"p_query").toString(), QStringLiteral("role"));
  backend.clearRequests();
  await(api.auditFeed(6));
  a = argsOf("fn_admin_audit_feed");
  // A missing key reads as Undefined, for which isNull() is false, so both keys must be sent as
  // explicit nulls.
  EXPECT_TRUE(a.value(u"p_before").isNull());
  EXPECT_TRUE(a.value(u"p_query").isNull());

  await(api.callKeys());
  // Compared as a value because toBool() would give false for a missing key too.
  EXPECT_EQ(argsOf("fn_admin_call_keys").value(u"p_include_revoked"), QJsonValue(false));
  await(api.awardSeasonTrophies(QStringLiteral("s4"), QStringLiteral("why")));
  // Leaving the argument out must mean a dry run, here and for the rescore below.
  EXPECT_EQ(argsOf("fn_admin_award_season_trophies").value(u"p_dry_run"), QJsonValue(true));
  await(api.rescoreSeason(QStringLiteral("s4"), QStringLiteral("why")));
  EXPECT_EQ(argsOf("fn_admin_rescore_season").value(u"p_dry_run"), QJsonValue(true));
  await(api.unlockLineup(QStringLiteral("st"), QStringLiteral("tm"), QStringLiteral("why")));
  EXPECT_EQ(argsOf("fn_admin_unlock_lineup").value(u"p_minutes").toInt(), 60);
  await(api.nudgeZwiftIds());
  const QJsonObject nudge = argsOf("fn_admin_nudge_zwift_ids");
  EXPECT_TRUE(nudge.contains(u"p_season") && nudge.value(u"p_season").isNull());
  // No value travels as null, which the procedure can tell from false.
  await(api.setAppFlag(QStringLiteral("ds_live"), std::nullopt, QStringLiteral("back to default")));
  const QJsonObject flag = argsOf("fn_admin_set_app_flag");
  EXPECT_TRUE(flag.contains(u"p_enabled") && flag.value(u"p_enabled").isNull());
  EXPECT_EQ(flag.value(u"p_reason").toString(), QStringLiteral("back to default"));

  // This call goes to a function path, not to a procedure, so it needs its own handler and argsOf
  // cannot find it.
  backend.onFunction(QStringLiteral("admin-auth-mail"), [](const FakeRequest&) { return FakeReply::json(QJsonObject{}); });
  await(api.sendAuthMail(QStringLiteral("r1"), QStringLiteral("asked twice"), false));
  const QList<FakeRequest> mails = backend.requestsTo(QStringLiteral("/functions/v1/admin-auth-mail"));
  ASSERT_EQ(mails.size(), 1);
  const QJsonObject body = QJsonDocument::fromJson(mails.first().body).object();
  // The whole body is compared, so an extra key fails as well. The outer parentheses keep the
  // macro from splitting the object at its commas.
  EXPECT_EQ(body, (QJsonObject{{"rider_id", "r1"}, {"kind", "recovery"}, {"reason", "asked twice"}}));
}

TEST_F(AdminConsoleApiTest, AnswersOfAnotherShapeAreEmptyNotFailures) {
  signIn();
  // An exception out of await would fail the test, so each turn also shows that the odd answer
  // does not throw.
  for (const QJsonValue& odd : {QJsonValue(QJsonValue::Null), QJsonValue(QJsonArray{1, 2}), QJsonValue(QStringLiteral("x"))}) {
    backend.setRpcResult(QStringLiteral("fn_admin_honours"), odd);
    EXPECT_TRUE(await(api.honours()).isEmpty());
  }
  backend.setRpcResult(QStringLiteral("fn_admin_zrl_overview"), QJsonObject{{"a", 1}});
  EXPECT_TRUE(await(api.zrlOverview()).isEmpty());
  // A bad field costs only itself: the blank name and the unreadable time become empty while the
  // entry stays. The 7 is no object and is dropped, which leaves one entry of two.
  backend.setRpcResult(QStringLiteral("fn_admin_audit_feed"),
                       QJsonArray{QJsonObject{{"action", "role.grant"}, {"actor_name", "  "}, {"at", "nonsense"}}, 7});
  const QList<AuditEntry> entries = await(api.auditFeed(6));
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].action, QStringLiteral("role.grant"));
  EXPECT_FALSE(entries[0].actorName.has_value());
  EXPECT_FALSE(entries[0].at.has_value());
}

}  // namespace
}  // namespace qor::test
