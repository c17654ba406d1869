// Applications on the demo league: an accepted applicant is on the roster
// of the season in play, and an application already withdrawn or decided
// is not changed again, whoever asks.
#include "app/features/recruitment/screens/recruitment_screen.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor::test {
namespace {

const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
const QString kTove = QStringLiteral("50000000-0000-4000-8000-000000000030");             // applied to Harbour Flyers
const QString kToveApplication = QStringLiteral("47000000-0000-4000-8000-000000000101");  // pending
const QString kRejectedAtHarbour = QStringLiteral("47000000-0000-4000-8000-000000000103");
const QString kNewcomersRejected = QStringLiteral("47000000-0000-4000-8000-000000000001");

class RecruitmentDemoTest : public ViewWindowTest {
 protected:
  // Calls the setup of FakeBackendServiceTest by name, so a SetUp in ViewWindowTest itself would
  // not run; the window is opened here instead, once the demo league is in the backend. TearDown
  // undoes the steps in reverse.
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({1024, 900});
  }
  void TearDown() override {
    closeWindow();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Loads the team context after the sign-in, so that it is read for the account now signed in.
  // The tests use this in place of a bare signInAs.
  void signInWithContext(const char* email) {
    signInAs(email);
    run(TeamContextService::instance().load());
  }
  // Reads the fake backend's table directly, not through the client, so it shows what is stored
  // and not what a user may see. An unknown id gives an empty object, whose missing status then
  // equals no expected text.
  QJsonObject row(const char* table, const QString& id) const {
    for (const QJsonValue& v : backend.table(QString::fromLatin1(table)))
      if (v.toObject().value("id").toString() == id) return v.toObject();
    return {};
  }
  // The first active row of the rider on this team decides: if it belongs to another season the
  // answer is false, without a look at later rows.
  bool activeOnHarbour(const QString& rider) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("team_riders"))) {
      const QJsonObject r = v.toObject();
      if (r.value("team_id").toString() == kHarbour && r.value("rider_id").toString() == rider &&
          r.value("status").toString() == u"active")
        return r.value("season_id").toString() == u"10000000-0000-4000-8000-000000000002";
    }
    return false;
  }
  // An update of the application's status with no status guard of its own.
  int unguardedUpdate(const QString& id, const char* status) {
    // Filters by id alone, so a refusal has to come from the backend. The select returns the ids
    // of the rows that changed, which makes the row count 0 for a refused update and 1 for one
    // that went through.
    const auto result = run(SupabaseService::client()
                                .from(QStringLiteral("team_applications"))
                                .update(QJsonObject{{"status", status}})
                                .eq(QStringLiteral("id"), id)
                                .select(QStringLiteral("id"))
                                .execute());
    return int(result.rows().size());
  }
};

TEST_F(RecruitmentDemoTest, AnAcceptedApplicantIsOnTheRosterOfTheSeasonInPlay) {
  signInWithContext("manager@demo.qorvane.test");
  place(new RecruitmentScreen(0));
  ASSERT_TRUE(waitFor([&] { return enabled("application-accept-" + kToveApplication); }));
  click("application-accept-" + kToveApplication);
  ASSERT_TRUE(waitFor([&] { return enabled("application-confirm-accept"); }));
  click("application-confirm-accept");
  // The stored status is awaited first and the pill second, so a failure tells whether the
  // decision or its display went missing.
  ASSERT_TRUE(waitFor([&] { return row("team_applications", kToveApplication).value("status") == "accepted"; }));
  ASSERT_TRUE(waitFor([&] { return shown("application-accepted-pill") != nullptr; }));
  settle();
  EXPECT_EQ(momentLineText("application_accepted_staff"), QString());  // no "not on the roster" line
  EXPECT_TRUE(activeOnHarbour(kTove));
  EXPECT_FALSE(row("riders", kTove).value("is_free_agent").toBool());
}

TEST_F(RecruitmentDemoTest, AWithdrawnOrDecidedApplicationIsNotChangedAgain) {
  signInWithContext("manager@demo.qorvane.test");
  // The count alone could mislead, so the stored status and the roster are checked as well: a
  // refused accept must not place the rider either.
  EXPECT_EQ(unguardedUpdate(kRejectedAtHarbour, "accepted"), 0);
  EXPECT_EQ(row("team_applications", kRejectedAtHarbour).value("status").toString(), QStringLiteral("rejected"));
  EXPECT_FALSE(activeOnHarbour(QStringLiteral("50000000-0000-4000-8000-000000000032")));

  // The same check from the applicant's side: a rejected application cannot be turned into a
  // withdrawn one.
  run(SupabaseService::client().auth().signOut());
  signInWithContext("newcomer@demo.qorvane.test");
  EXPECT_EQ(unguardedUpdate(kNewcomersRejected, "withdrawn"), 0);
  EXPECT_EQ(row("team_applications", kNewcomersRejected).value("status").toString(), QStringLiteral("rejected"));
}

}  // namespace
}  // namespace qor::test
