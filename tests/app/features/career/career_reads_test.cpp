// The career page's reads: what each asks for, and how each fails on its own.
#include "app/features/career/services/career_reads.h"

#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace qor::test {
namespace {

class CareerReadsTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    me = signIn();
    backend.setTable("teams", QJsonArray{QJsonObject{{"id", "t1"}, {"name", "Velo"}, {"tag", "VLO"}, {"logo_url", QJsonValue::Null}}});
    // Applications find their team by matching team_id with teams.id. "t1" is the only team
    // stored, so an application to any other team has nothing to join.
    backend.rest().joinEmbed("team_applications", "teams", "team_id", "id", false);
    backend.rest().joinEmbed("race_results", "races", "race_id", "id", false);
  }
  // The four reads are handed over as functions, so loadCareerLists starts them itself and each
  // list comes back with its own value or failure. The lambdas copy the id and so do not depend on
  // this fixture's member while they run.
  CareerLists lists() {
    const QString id = me;
    return await(loadCareerLists([id] { return readCareerApplications(id); }, [id] { return readCareerContracts(id); },
                                 [id] { return readCareerLedger(id); }, [id] { return readCareerResults(id); }));
  }
  QString me;
};

// One bad row makes the whole ledger fail instead of being dropped from it. The other tables are
// set to empty lists, which are good answers, so a failure in one of them could only have spread
// from the ledger.
TEST_F(CareerReadsTest, ALedgerRowThatIsNoEntryFailsTheLedgerAlone) {
  backend.setTable("credit_ledger",
                   QJsonArray{QJsonObject{{"amount_credits", 5},
                                          {"reason", "sub_inflow"},
                                          {"ts", "2026-01-01T00:00:00Z"},
                                          {"account_kind", "rider_free_agent_pouch"},
                                          {"account_id", me},
                                          {"related_entity", QJsonValue::Null}}});
  backend.setTable("race_results", QJsonArray{});
  backend.setTable("races", QJsonArray{});
  backend.setTable("contracts", QJsonArray{});
  backend.setTable("team_applications", QJsonArray{});
  const CareerLists got = lists();
  EXPECT_TRUE(got.ledger.failure != nullptr);  // no "id"
  EXPECT_FALSE(got.contracts.failure);
  EXPECT_FALSE(got.results.failure);
  EXPECT_FALSE(got.applications.failure);
}

// All four reads run on one set of tables here: the results test the limit and the order, the
// applications the join, and the ledger the race names and the account filter.
TEST_F(CareerReadsTest, TwentyNewestRowsRaceNamesAndOnlyJoinedApplications) {
  QJsonArray results;
  // The day is padded to two digits, so i = 0 gives 2026-01-01 and i = 24 gives 2026-01-25, and
  // the times sort correctly even as text. The 20 newest are therefore ids 24 down to 5, and 4 to
  // 0 fall away.
  for (int i = 0; i < 25; ++i)
    results.append(QJsonObject{{"id", QString::number(i)},
                               {"race_id", "x1"},
                               {"rider_id", me},
                               {"finish_position", i + 1},
                               {"recorded_at", QStringLiteral("2026-01-%1T10:00:00Z").arg(i + 1, 2, 10, QChar('0'))}});
  backend.setTable("race_results", results);
  backend.setTable("races", QJsonArray{QJsonObject{{"id", "x1"}, {"name", "Tuesday Open"}}});
  backend.setTable("contracts", QJsonArray{});
  backend.setTable("team_applications",
                   QJsonArray{QJsonObject{{"id", "a1"}, {"team_id", "t1"}, {"rider_id", me}, {"status", "pending"},
                                          {"created_at", "2026-01-02T00:00:00Z"}, {"reviewed_at", QJsonValue::Null}},
                              QJsonObject{{"id", "a2"}, {"team_id", "gone"}, {"rider_id", me}, {"status", "pending"},
                                          {"created_at", "2026-01-03T00:00:00Z"}, {"reviewed_at", QJsonValue::Null}}});
  backend.setTable("credit_ledger",
                   QJsonArray{QJsonObject{{"id", "l1"},
                                          {"amount_credits", 120},
                                          {"reason", "prize_payout"},
                                          {"ts", "2026-01-01T00:00:00Z"},
                                          {"account_kind", "rider_free_agent_pouch"},
                                          {"account_id", me},
                                          {"related_entity", "x1"}}});
  // The ledger row holds only the reference "x1"; its race name comes from this call, matched by
  // ref. Without this answer the row would have no source for the race_name checked below.
  backend.setRpcResult("fn_ledger_race_refs", QJsonArray{QJsonObject{{"ref", "x1"}, {"race_name", "Tuesday Open"}}});
  const CareerLists got = lists();
  ASSERT_TRUE(got.results.value.has_value());
  EXPECT_EQ(got.results.value->size(), 20);
  EXPECT_EQ(got.results.value->first().value("id"), "24");  // newest first
  EXPECT_EQ(got.results.value->first().value("races").toObject().value("name"), "Tuesday Open");
  ASSERT_TRUE(got.applications.value.has_value());
  // Both applications belong to the rider, but a2 points to the team "gone", which is not stored,
  // so only a1 is left. a2 is the newer one, so a read that kept it would show it beside or before
  // a1.
  ASSERT_EQ(got.applications.value->size(), 1);
  EXPECT_EQ(got.applications.value->first().value("id"), "a1");
  ASSERT_TRUE(got.ledger.value.has_value());
  EXPECT_EQ(got.ledger.value->first().value("race_name"), "Tuesday Open");
  // The filter is checked on the request itself, since the one stored row is of that kind and
  // would come back without a filter too.
  EXPECT_EQ(tableRequests("credit_ledger").last().queryValue(u"account_kind"), "eq.rider_free_agent_pouch");
}

TEST_F(CareerReadsTest, TheProfileNeedsBothReads) {
  backend.setTable("riders", QJsonArray{QJsonObject{{"id", me}, {"display_name", "Ann"}, {"avatar_url", QJsonValue::Null},
                                                    {"location", "GB"}, {"bio", QJsonValue::Null}}});
  // An empty table is a good answer: a rider who has no last-seen row still has a profile, with
  // last_seen_at as null.
  backend.setTable("rider_last_seen", QJsonArray{});
  const std::optional<QJsonObject> profile = await(readCareerProfile(me));
  ASSERT_TRUE(profile.has_value());
  EXPECT_EQ(profile->value("display_name"), "Ann");
  EXPECT_TRUE(profile->value("last_seen_at").isNull());
  // An unknown rider gives an empty optional and no failure, so a caller has to tell "not found"
  // apart from "could not be read".
  EXPECT_FALSE(await(readCareerProfile(QStringLiteral("nobody"))).has_value());
  backend.failWith("/rest/v1/rider_last_seen", 500, R"({"code":"XX000","message":"boom"})");
  // The riders row is still readable here; the failed last-seen read alone fails the profile.
  // settle() turns that failure into a value the test can look at, where the plain await above
  // expects success.
  const Settled<std::optional<QJsonObject>> failed = await(settle(readCareerProfile(me)));
  EXPECT_TRUE(failed.failure != nullptr);
}

}  // namespace
}  // namespace qor::test
