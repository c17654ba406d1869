/*
 * Base fixture for the renewal tests: it adds the fake renewal procedures to the economy view
 * fixture, and supplies a sign-in and builders for table rows. A test typically signs in, puts
 * rows carrying the returned user id into the backend's tables, and then calls a service or opens
 * a view.
 */
#pragma once

#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_renewals.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qor::test {

// The renewal views over the real services against the fake backend, whose
// renewal procedures behave as the hosted ones do.
class RenewalsTest : public EconomyViewTest {
 public:
  void SetUp() override {
    EconomyViewTest::SetUp();
    installFakeRenewals(backend);
  }

  // Signs in as a user of its own; gives its id.
  QString signInAs(const QString& email) {
    // The account has to exist before the sign-in, and both use the same password.
    const QString id = backend.addUser(email, QStringLiteral("secret-pw"));
    run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("secret-pw")));
    return id;
  }

  // The contract id follows from the offer id: "o-1" belongs to "c-o-1", so offers with different
  // ids have different contracts. The default expiry lies far ahead, so a row is open unless a
  // test says otherwise.
  static QJsonObject offerRow(const QString& id, const QString& rider, qint64 seasons = 2,
                              const QString& status = QStringLiteral("pending"),
                              const QString& expires = QStringLiteral("2099-01-01T00:00:00Z")) {
    QJsonObject row;
    row.insert("id", id);
    row.insert("contract_id", QString(QStringLiteral("c-") + id));
    row.insert("club_id", "club-a");
    row.insert("rider_id", rider);
    row.insert("seasons", double(seasons));
    row.insert("signing_cost_proposed", 810);
    row.insert("message", "Stay with us");
    row.insert("status", status);
    row.insert("expires_at", expires);
    row.insert("created_at", "2026-03-01T10:00:00Z");
    return row;
  }
  // seasons_total stays 2 whatever is passed, so a consistent row needs a remaining count from 0
  // to 2.
  static QJsonObject contractRow(const QString& id, const QString& rider, qint64 remaining = 1) {
    QJsonObject row;
    row.insert("id", id);
    row.insert("club_id", "club-a");
    row.insert("rider_id", rider);
    row.insert("seasons_total", 2);
    row.insert("seasons_remaining", double(remaining));
    row.insert("signing_cost_credits", 450);
    row.insert("status", "active");
    return row;
  }
};

}  // namespace qor::test
