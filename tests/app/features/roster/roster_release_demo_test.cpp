// Releasing riders on the demo league, through the pages a user has: the
// contract page's staff panel ends the contract, the roster tab's release
// requests are the owner's and managers' to decide.
#include "app/core/feature/feature_registry.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/rider/screens/rider_contract_screen.h"
#include "app/features/roster/views/roster_tab.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/roster/roster_demo_fixture.h"
#include "tests/app/features/signed_in_router.h"

namespace qor {
// Drives the roster and contract pages in a window against a fake backend, then checks both what
// the user sees and what the backend's tables hold afterwards. The feature registry is global, so
// the fixture empties it and installs the roster feature before a test and empties it again after.
// The tests sign in before they place a page, wait for a named widget, click it and wait for the
// visible result. The fixture's lookups read the backend's rows directly, so a page that only
// looks right does not pass.
void installRosterFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

const QString kCleo = QStringLiteral("50000000-0000-4000-8000-000000000002");  // starter 1 of stage 4
const QString kElinRequest = QStringLiteral("77000000-0000-4000-8000-000000000002");

class RosterReleaseDemoTest : public RosterDemoTest {
 protected:
  // The registry is cleared before the install, so that features left by an earlier test do not
  // stay beside the roster's.
  void SetUp() override {
    RosterDemoTest::SetUp();
    FeatureRegistry::instance().clear();
    installRosterFeature(FeatureRegistry::instance());
  }
  // The app router is global like the registry: one left set by a test would still be there for
  // the next.
  void TearDown() override {
    RosterDemoTest::TearDown();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
  }
  // Gives the first row whose `key` holds this string. Without a match the object is empty, so a
  // following value().toString() reads as "" and the caller's expectation fails instead of
  // crashing.
  QJsonObject rowOf(const char* table, const char* key, const QString& value) const {
    for (const QJsonValue& v : backend.table(QString::fromLatin1(table)))
      if (v.toObject().value(QLatin1StringView(key)).toString() == value) return v.toObject();
    return {};
  }
  // Looks through this team's lineups for a pick of the rider. Locked lineups are skipped, so
  // false does not mean that the rider is in no lineup at all: a locked one may still hold them.
  bool inAnOpenLineup(const QString& rider) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("stage_lineups"))) {
      const QJsonObject l = v.toObject();
      // Only the exact state "locked" closes a lineup; a row with another state, or with none,
      // counts as open.
      if (l.value("team_id").toString() != kTeam || l.value("state").toString() == u"locked") continue;
      for (const QJsonValue& p : l.value("picks").toArray())
        if (p.toObject().value("rider_id").toString() == rider) return true;
    }
    return false;
  }
  // The contract's club_id is compared with the team's id. The first matching row in table order
  // decides, and an empty string means that the rider has no contract with this team.
  QString contractStatusOf(const QString& rider) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("contracts"))) {
      const QJsonObject c = v.toObject();
      if (c.value("rider_id").toString() == rider && c.value("club_id").toString() == kTeam)
        return c.value("status").toString();
    }
    return {};
  }
};

TEST_F(RosterReleaseDemoTest, AReleasedRiderLeavesHerContractAndLineupsAndBecomesAFreeAgent) {
  signInAsManager();
  // Without this starting point the last check, that she is in no open lineup, would pass even if
  // the release changed nothing.
  ASSERT_TRUE(inAnOpenLineup(kCleo));
  place(new RiderContractScreen(kCleo, QStringLiteral("Cleo Petit"), std::nullopt));
  ASSERT_TRUE(waitFor([&] { return enabled("panel-release-btn"); }));
  EXPECT_EQ(textOf("contract-status"), QStringLiteral("ACTIVE"));
  click("panel-release-btn");
  // The dialog opens some time after the click, so the test waits for its confirm button before
  // answering.
  ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->findChild<QWidget*>("release-confirm"); }));
  answerDialog("release-confirm");
  ASSERT_TRUE(waitFor([&] { return momentLineText("farewell") == "Cleo Petit released: now a free agent"; }));

  // The page reloads to what the backend now holds: no contract, nothing to release.
  ASSERT_TRUE(waitFor([&] { return shown("no-contract") != nullptr; }));
  // An absence proves something only after the wait for "no-contract": before the reload the old
  // page could still show its button.
  EXPECT_FALSE(shown("panel-release-btn"));
  EXPECT_NE(textOf("contract-status"), QStringLiteral("ACTIVE"));
  EXPECT_FALSE(activeOnTeam(kCleo));
  // The contract row is kept and marked, not deleted; a deleted one would read as "" here.
  EXPECT_EQ(contractStatusOf(kCleo), QStringLiteral("released"));
  EXPECT_TRUE(rowOf("riders", "id", kCleo).value("is_free_agent").toBool());
  EXPECT_FALSE(inAnOpenLineup(kCleo));
}

TEST_F(RosterReleaseDemoTest, OnlyTheOwnerOrAManagerDecidesReleaseRequests) {
  // The captain's roster holds the team's card too: the league refuses him
  // the requests, so it stays hidden, and refuses him a decision.
  signInAs("rider@demo.qorvane.test");
  auto* tab = place(new RosterTab);
  ASSERT_TRUE(waitFor([&] { return shown("roster-scroll") != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return !backend.requestsTo("/rest/v1/rpc/fn_team_release_requests").isEmpty(); }));
  // The wait above ends once the request is recorded. Settling lets the answer reach the tab, so
  // that the card's absence comes from the refusal and not from looking too early.
  settle();
  EXPECT_FALSE(shown("release-requests-card"));
  EXPECT_FALSE(shown("decline-release-btn-" + kElinRequest));
  // Calls the function directly, past the hidden card, to show that the backend itself refuses the
  // captain.
  EXPECT_THROW(await(SupabaseService::client().rpc(QStringLiteral("fn_decide_release_request"),
                                                   QJsonObject{{"p_request", kElinRequest}, {"p_release", false}})),
               std::exception);
  EXPECT_EQ(rowOf("release_requests", "id", kElinRequest).value("status").toString(), QStringLiteral("pending"));
  // The captain's tab goes before the account changes, so the widgets found below belong to the
  // tab built for the owner.
  delete tab;
  settle();

  // The owner sees and declines it; a decided request is not decided again.
  await(SupabaseService::client().auth().signOut());
  signInAsManager();
  newWindow();
  place(new RosterTab);
  ASSERT_TRUE(waitFor([&] { return enabled("decline-release-btn-" + kElinRequest); }));
  click("decline-release-btn-" + kElinRequest);
  answerDialog("decline-release-confirm");
  ASSERT_TRUE(waitFor([&] { return momentLineText("farewell") == "Request declined"; }));
  EXPECT_EQ(rowOf("release_requests", "id", kElinRequest).value("status").toString(), QStringLiteral("declined"));
  // The second decision is the opposite of the first. If it were accepted, Elin would be released,
  // which the membership check below would catch.
  EXPECT_THROW(await(SupabaseService::client().rpc(QStringLiteral("fn_decide_release_request"),
                                                   QJsonObject{{"p_request", kElinRequest}, {"p_release", true}})),
               std::exception);
  EXPECT_TRUE(activeOnTeam(QStringLiteral("50000000-0000-4000-8000-000000000004")));  // Elin stays
}

// A team id goes into the roster's routes encoded: "Team look" opens the
// look of exactly this team, whatever characters its id holds.
TEST_F(RosterReleaseDemoTest, TheTeamLookRouteCarriesTheTeamIdEncoded) {
  // Holds the characters that end a path segment, start a query and start a fragment. Put in raw,
  // the id would be read as the segments "team" and "7", the query "x" and the fragment "1".
  const QString odd = QStringLiteral("team/7?x#1");
  // Renames the team in both tables, so that the membership rows still point at it: "teams"
  // matches on id, "team_riders" on team_id.
  for (const char* table : {"teams", "team_riders"}) {
    QJsonArray rows = backend.table(QString::fromLatin1(table));
    for (qsizetype i = 0; i < rows.size(); ++i) {
      QJsonObject row = rows[i].toObject();
      for (const char* key : {"id", "team_id"})
        if (row.value(QLatin1StringView(key)).toString() == kTeam) row.insert(QLatin1StringView(key), odd);
      // toObject() returns a copy, so the changed row has to go back into the array, and the array
      // back into the backend.
      rows[i] = row;
    }
    backend.setTable(QString::fromLatin1(table), rows);
  }
  backend.setRpcResult(QStringLiteral("fn_is_team_identity_editor"), true);
  signInAsManager();
  // The router starts on another page, so reaching the look page can only come from the click.
  useSignedInAppRouter(QStringLiteral("/economy/contract-system"));
  auto* view = place(new routing::RouterView(&appRouter(), window.get()));
  // The tab is made by hand as a child of the router view, not built by a route, so it has to be
  // sized and shown here.
  auto* tab = new RosterTab(view);
  tab->resize(900, 900);
  tab->show();
  ASSERT_TRUE(waitFor([&] { return enabled("my-team-look"); }));
  click("my-team-look");
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation().startsWith(u"/my-team/look/"); }))
      << appRouter().currentLocation().toStdString();
  EXPECT_EQ(appRouter().currentLocation(),
            QStringLiteral("/my-team/look/") + routing::RouteLocation::encodePathSegment(odd));
}

// Cancelling the dissolve sheet leaves the tab as it was: it reloads only
// after a dissolve.
TEST_F(RosterReleaseDemoTest, ACancelledDissolveSheetReloadsNothing) {
  signInAsManager();
  place(new RosterTab);
  ASSERT_TRUE(waitFor([&] { return shown<QorCollapsibleSection>("my-team-group-danger") != nullptr; }));
  settle();
  auto* danger = shown<QorCollapsibleSection>("my-team-group-danger");
  // toggle() would close a section that is already open, so it is called only on a closed one.
  if (!danger->isOpen()) danger->toggle();
  ASSERT_TRUE(waitFor([&] { return enabled("my-team-dissolve-btn"); }));
  click("my-team-dissolve-btn");
  ASSERT_TRUE(waitFor([&] { return enabled("dissolve-cancel-btn"); }));
  settle();
  // Counted after settling: a request still on its way from opening the sheet would otherwise be
  // blamed on the cancel. The settle after closing likewise gives a wrong reload time to show up
  // in the count.
  const qsizetype asked = backend.requests().size();
  click("dissolve-cancel-btn");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  settle();
  EXPECT_EQ(backend.requests().size(), asked);
  EXPECT_NE(snackText(), "Team dissolved");
}

}  // namespace
}  // namespace qor::test
