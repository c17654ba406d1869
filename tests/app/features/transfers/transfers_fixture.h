/*
 * Puts a club, two accounts and an open transfer window into the fake backend's tables, then gives
 * tests short ways to act and to check the outcome. A test first signs in as one of the two
 * accounts, because the tasks it runs afterwards go out under that session. Refusals are read
 * through failure() as text, while onRoster() and the offer helpers look straight into the
 * backend's tables, so they show what was stored and not what a client cache holds.
 */
#pragma once

#include "app/features/transfers/transfers_api.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_transfers.h"

#include "lib/base/error.h"

#include <QJsonArray>

namespace qor::test {

// A small league on the fake backend with its transfer procedures: the club
// "Harbour Flyers" (HBF) owned by `owner` with 20,000 credits, a contracted
// rider of the club, and the free agent `rider` (market value 800 a season,
// with a Zwift ID). The transfer window is open.
class TransfersTest : public EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    installFakeTransfers(backend);
    // The users come before the tables because the ids returned here are written into the team,
    // rider and contract rows below.
    owner = backend.addUser(QStringLiteral("owner@example.com"), QStringLiteral("secret-pw"));
    rider = backend.addUser(QStringLiteral("rider@example.com"), QStringLiteral("secret-pw"));
    backend.setTable("teams", QJsonArray{QJsonObject{{"id", club}, {"name", "Harbour Flyers"}, {"tag", "HBF"},
                                                     {"owner_id", owner}, {"dissolved_at", QJsonValue()}}});
    // Each rider row reuses its account's id, so signing in as an account also means acting as
    // that rider.
    backend.setTable("riders",
                     QJsonArray{QJsonObject{{"id", owner}, {"display_name", "Mara Lind"}, {"is_free_agent", false},
                                            {"zrs", 3.9}, {"zwift_id", 11}, {"avatar_url", QJsonValue()},
                                            {"specialty", "sprinter"}, {"location", "Hull"}, {"rider_type", "sprinter"}},
                                QJsonObject{{"id", rider}, {"display_name", "Tove Berg"}, {"is_free_agent", true},
                                            {"zrs", 3.58}, {"market_value", 800}, {"specialty", "climber"},
                                            {"location", "Bergen"}, {"zwift_id", 42}, {"avatar_url", QJsonValue()},
                                            {"rider_type", "climber"}}});
    // The contracted rider is the owner: one of two seasons is left, with a release clause of
    // 2000.
    backend.setTable("contracts",
                     QJsonArray{QJsonObject{{"id", "c-owner"}, {"club_id", club}, {"rider_id", owner},
                                            {"seasons_total", 2}, {"seasons_remaining", 1}, {"status", "active"},
                                            {"signing_cost_credits", 400}, {"signed_at", "2025-08-01T10:00:00Z"},
                                            {"release_clause_credits", 2000}}});
    backend.setTable("credit_ledger", QJsonArray{QJsonObject{{"id", "l1"}, {"amount_credits", 20000},
                                                             {"account_kind", "club"}, {"account_id", club}}});
    backend.setTable("league_settings", QJsonArray{QJsonObject{{"id", "default"}, {"transfer_window_open", true}}});
    // Starts empty, so the first offer a test makes is row 0, the default of offerRow() and
    // offerStatus().
    backend.setTable("transfer_offers", QJsonArray());
  }
  void TearDown() override {
    // The hooks are reached through the class, not this fixture, so one left set would carry over
    // into the next test.
    OfferActions::resetHooksForTesting();
    EconomyViewTest::TearDown();
  }

  void signInAs(const QString& email) {
    run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("secret-pw")));
    // Drops what was read under the previous account, so the next read is made as the new one.
    cache.clear();
  }
  void asOwner() { signInAs(QStringLiteral("owner@example.com")); }
  void asRider() { signInAs(QStringLiteral("rider@example.com")); }

  // Runs a task that must fail; gives the error's text.
  template <class T>
  QString failure(QCoro::Task<T> task) {
    try {
      await(std::move(task));
    } catch (const std::exception& e) {
      return errorText(e);
    }
    // This does not stop the test: the caller goes on with a null string.
    ADD_FAILURE() << "no failure";
    return {};
  }

  // Whether the rider has an active roster row in the team.
  bool onRoster(const QString& riderId, const QString& team) const {
    for (const QJsonValue& v : backend.table("team_riders")) {
      const QJsonObject r = v.toObject();
      if (r.value("rider_id").toString() == riderId && r.value("team_id").toString() == team &&
          r.value("status").toString() == u"active")
        return true;
    }
    return false;
  }
  // An index past the last offer gives an empty object, and so an empty status, instead of a
  // crash.
  QJsonObject offerRow(int i = 0) const { return backend.table("transfer_offers").at(i).toObject(); }
  QString offerStatus(int i = 0) const { return offerRow(i).value("status").toString(); }

  const QString club = QStringLiteral("club-hbf");
  QString owner;
  QString rider;
};

}  // namespace qor::test
