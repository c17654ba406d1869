/*
 * Runs the Supabase sponsor service against a fake backend. A test stores table rows and procedure
 * results, awaits a service call, and then checks both what came back and the request that was
 * sent. The answers matter as much as the parameters: the tests also feed in results of the wrong
 * shape, which must surface as exceptions.
 */
#include "app/features/sponsors/sponsors_api.h"
#include "lib/backend/backend_errors.h"
#include "lib/base/log.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

namespace qor::test {
namespace {

// A row of team t1 as the table holds it. Fee and season counts are left out because they come
// from the terms procedure.
QJsonObject sponsorRow(const char* id, const char* status, QJsonValue order, const char* created) {
  return QJsonObject{{"id", id},
                     {"team_id", "t1"},
                     {"name", QStringLiteral("Sponsor %1").arg(id)},
                     {"logo_url", QJsonValue::Null},
                     {"link_url", QJsonValue::Null},
                     {"display_order", order},
                     {"created_at", created},
                     {"status", status},
                     {"season_id", "s1"}};
}

class SponsorServiceTest : public FakeBackendServiceTest {
 protected:
  // With no request sent it returns an object that matches no expected arguments, so the
  // comparison fails with a readable value and `last()` is not called on an empty list.
  QJsonObject lastArgs(const QString& procedure) const {
    const auto sent = rpcRequests(procedure);
    return sent.isEmpty() ? QJsonObject{{"missing", true}} : sent.last().json().toObject();
  }
  QStringList ids(const QList<SponsorContract>& deals) {
    QStringList out;
    for (const auto& d : deals) out << d.id;
    return out;
  }
  SupabaseSponsorService sponsors;
};

// Status sorts downwards as text, so "expired" (s6) comes before "active". Then the higher display
// order wins, which puts s1 with 2 before the rows with 1. Of those, s2 and s3 are the older ones,
// and s4 and s5 share a time and fall back to their ids.
TEST_F(SponsorServiceTest, DealsAreMergedWithTheirTermsInAStableOrder) {
  // s2 and s3 tie on status and display order: created_at decides, then id (s4, s5 share both).
  backend.setTable("team_sponsors", QJsonArray{sponsorRow("s5", "active", 1, "2026-02-01T00:00:00Z"),
                                               sponsorRow("s3", "active", 1, "2026-01-20T00:00:00Z"),
                                               sponsorRow("s4", "active", 1, "2026-02-01T00:00:00Z"),
                                               sponsorRow("s2", "active", 1, "2026-01-10T00:00:00Z"),
                                               sponsorRow("s1", "active", 2, "2026-03-01T00:00:00Z"),
                                               sponsorRow("s6", "expired", 0, "2025-06-01T00:00:00Z"),
                                               QJsonObject{{"id", "x"},
                                                           {"team_id", "t2"},
                                                           {"status", "active"},
                                                           {"display_order", 1},
                                                           {"created_at", "2026-01-01T00:00:00Z"},
                                                           {"name", "Other"},
                                                           {"logo_url", QJsonValue::Null},
                                                           {"link_url", QJsonValue::Null},
                                                           {"season_id", QJsonValue::Null}}});
  // Two entries are for s1. The entry with a numeric id and the one for an unknown sponsor match
  // no deal and must be passed over without failing the list.
  backend.setRpcResult("fn_team_sponsor_terms",
                       json(R"([{"sponsor_id":"s1","fee_per_season":1500,"seasons_total":3,"seasons_remaining":2,
                                 "points_target":120,"name":"Terms name","last_settled_at":"2026-03-02T10:00:00Z"},
                                {"sponsor_id":"s1","fee_per_season":1800,"seasons_total":3,"seasons_remaining":2},
                                {"sponsor_id":7,"fee_per_season":99},
                                {"sponsor_id":"nobody","fee_per_season":99}])"));
  const auto deals = await(sponsors.listSponsors("t1"));
  EXPECT_EQ(ids(deals), (QStringList{"s6", "s1", "s2", "s3", "s4", "s5"}));
  const SponsorContract& s1 = deals[1];
  EXPECT_EQ(s1.feePerSeason, 1800);  // the later terms replace the earlier
  EXPECT_EQ(s1.seasonsRemaining, 2);
  // The name comes from the table row; the one in the terms is ignored.
  EXPECT_EQ(s1.name, QStringLiteral("Sponsor s1"));
  // The first entry had a target of 120, but the second has none: terms are replaced whole, not
  // merged field by field.
  EXPECT_FALSE(s1.pointsTarget);
  // s2 has no terms at all and keeps the defaults.
  EXPECT_EQ(deals[2].feePerSeason, 0);
  EXPECT_EQ(deals[2].seasonsTotal, 1);
  EXPECT_EQ(lastArgs("fn_team_sponsor_terms"), json(R"({"p_team":"t1"})").toObject());
  const auto sent = tableRequests("team_sponsors").last();
  // Ending on the id makes the order complete, so rows that tie on everything else cannot swap
  // places between reads.
  EXPECT_EQ(sent.queryValue(u"order"), QStringLiteral("status.desc.nullslast,display_order.desc.nullslast,"
                                                      "created_at.asc.nullslast,id.asc.nullslast"));
  // This filter keeps out the row of team t2 stored above.
  EXPECT_EQ(sent.queryValue(u"team_id"), QStringLiteral("eq.t1"));

  // The same deals on every read, however the rows are stored.
  QJsonArray reversed;
  for (const QJsonValue& row : backend.table("team_sponsors")) reversed.prepend(row);
  backend.setTable("team_sponsors", reversed);
  EXPECT_EQ(ids(await(sponsors.listSponsors("t1"))), (QStringList{"s6", "s1", "s2", "s3", "s4", "s5"}));

  // Drops the expired s6 and leaves the order of the others as it was.
  EXPECT_EQ(ids(await(activeSponsorsOf(sponsors, "t1"))), (QStringList{"s1", "s2", "s3", "s4", "s5"}));
}

// The rows can be read but their terms are refused. The whole call must fail, as deals without
// terms would look like deals with a fee of 0.
TEST_F(SponsorServiceTest, ATermsFailureFailsTheListUntranslatedAndUnlogged) {
  backend.setTable("team_sponsors", QJsonArray{sponsorRow("s1", "active", 1, "2026-01-01T00:00:00Z")});
  backend.rpcError("fn_team_sponsor_terms", 403, "42501", "permission denied for function fn_team_sponsor_terms");
  // Made before the call, so that it can catch whatever the call logs.
  LogCapture logs;
  try {
    await(sponsors.listSponsors("t1"));
    // Reached only if nothing was thrown. An exception of another type is not caught below and
    // fails the test too.
    ADD_FAILURE() << "no failure";
  } catch (const backend::RestError& e) {
    // The backend's own code has to reach the caller unchanged.
    EXPECT_EQ(e.code(), QStringLiteral("42501"));
  }
  EXPECT_FALSE(logs.contains(u"Sponsor"));
}

// Checks the exact parameter names, since the backend's procedures are called with named
// arguments.
TEST_F(SponsorServiceTest, WritesNameTheirParameters) {
  backend.setRpcResult("fn_upsert_sponsor", QJsonValue("s9"));
  backend.setRpcResult("fn_settle_sponsor", json(R"({"paid":1500,"satisfaction":82,"status":"active"})"));
  // An arbitrary result: `endSponsor` returns nothing and must not depend on its shape.
  backend.setRpcResult("fn_end_sponsor", json(R"({"whatever":true})"));
  SponsorDraft draft{.teamId = "t1",
                     .name = "Velo Coffee",
                     .logoUrl = std::nullopt,
                     .linkUrl = "https://velo.example",
                     .displayOrder = 2,
                     .feePerSeason = 1500,
                     .seasonsTotal = 3,
                     .pointsTarget = 120,
                     .seasonId = "s1"};
  EXPECT_EQ(await(sponsors.upsertSponsor(draft, std::nullopt)), QStringLiteral("s9"));
  // The full object is compared, so an extra or missing parameter fails. Empty optionals, here the
  // logo and the sponsor id, go as explicit nulls and are not left out.
  EXPECT_EQ(lastArgs("fn_upsert_sponsor"),
            json(R"({"p_sponsor_id":null,"p_team_id":"t1","p_name":"Velo Coffee","p_logo_url":null,
                     "p_link_url":"https://velo.example","p_display_order":2,"p_fee_per_season":1500,"p_seasons_total":3,
                     "p_points_target":120,"p_season_id":"s1"})")
                .toObject());
  // The same draft with an id: only `p_sponsor_id` tells changing a sponsor from creating one.
  await(sponsors.upsertSponsor(draft, QString("s9")));
  EXPECT_EQ(lastArgs("fn_upsert_sponsor").value("p_sponsor_id").toString(), QStringLiteral("s9"));
  EXPECT_EQ(await(sponsors.settleSponsor("s9")).value("paid").toInt(), 1500);
  // The caller names no season, yet the parameter is still sent, as null.
  EXPECT_EQ(lastArgs("fn_settle_sponsor"), json(R"({"p_sponsor_id":"s9","p_for_season_id":null})").toObject());
  await(sponsors.endSponsor("s9"));
  EXPECT_EQ(lastArgs("fn_end_sponsor"), json(R"({"p_sponsor_id":"s9"})").toObject());

  // The procedure should answer with the id as a plain string. An object is an error, even though
  // it contains an id.
  backend.setRpcResult("fn_upsert_sponsor", json(R"({"id":"s9"})"));
  EXPECT_THROW(await(sponsors.upsertSponsor(draft, std::nullopt)), std::exception);
  // Settling must yield an object, so null throws and is not taken for an empty result.
  backend.setRpcResult("fn_settle_sponsor", QJsonValue::Null);
  EXPECT_THROW(await(sponsors.settleSponsor("s9")), std::exception);
}

TEST_F(SponsorServiceTest, SeasonRacingSlateAndProgress) {
  backend.setTable("seasons",
                   json(R"([{"id":"s1","status":"transfer_window"},{"id":"s2","status":"planning"}])").toArray());
  // A season in its transfer window counts as racing and one in planning does not. An unknown
  // season gives false and no exception.
  EXPECT_TRUE(await(sponsors.seasonRacing("s1")));
  EXPECT_FALSE(await(sponsors.seasonRacing("s2")));
  EXPECT_FALSE(await(sponsors.seasonRacing("s3")));

  // Null means that there are no objectives, so the list is empty; further down, an array holding
  // something other than an object throws.
  backend.setRpcResult("fn_season_objective_progress", QJsonValue::Null);
  EXPECT_TRUE(await(sponsors.seasonSlate("t1", "s1")).isEmpty());
  EXPECT_EQ(lastArgs("fn_season_objective_progress"), json(R"({"p_team_id":"t1","p_season_id":"s1"})").toObject());
  backend.setRpcResult("fn_season_objective_progress", json(R"([{"id":"o1","weight":2,"progress":0.5}])"));
  ASSERT_EQ(await(sponsors.seasonSlate("t1", "s1")).size(), 1);
  backend.setRpcResult("fn_season_objective_progress", json(R"([5])"));
  EXPECT_THROW(await(sponsors.seasonSlate("t1", "s1")), std::exception);

  // The procedure returns rows. No row gives default progress, one row is read, and a bare object
  // in place of the array throws.
  backend.setRpcResult("fn_sponsor_progress", json(R"([])"));
  EXPECT_EQ(await(sponsors.sponsorProgress("s1")), SponsorProgress());
  backend.setRpcResult("fn_sponsor_progress", json(R"([{"current_points":40,"target_points":120,
                                                        "expected_proportional":55.5,"at_risk":true}])"));
  // The values stand in member order: current points, target, expected points and the at-risk
  // flag.
  EXPECT_EQ(await(sponsors.sponsorProgress("s1")), (SponsorProgress{40, 120, 55.5, true}));
  EXPECT_EQ(lastArgs("fn_sponsor_progress"), json(R"({"p_sponsor_id":"s1"})").toObject());
  backend.setRpcResult("fn_sponsor_progress", json(R"({"current_points":40})"));
  EXPECT_THROW(await(sponsors.sponsorProgress("s1")), std::exception);
}

}  // namespace
}  // namespace qor::test
