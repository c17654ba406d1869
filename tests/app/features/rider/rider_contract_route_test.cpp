// The demo league (tools/run) through the app's router: from the transfer
// hub to a contract page and what each viewer can do there.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/account/account_install.h"
#include "app/features/economy/views/contract_card.h"
#include "app/features/rider/screens/rider_contract_screen.h"
#include "app/features/transfer_market/screens/contract_hub_screen.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

#include <QTest>

namespace qor {
void installTransferMarketFeature(FeatureRegistry& registry);
void installTransfersFeature(FeatureRegistry& registry);
void installRiderFeature(FeatureRegistry& registry);
void installRenewalsFeature(FeatureRegistry& registry);
void installEconomyFeature(FeatureRegistry& registry);
}  // namespace qor

namespace qor::test {
namespace {

// Ids from the demo seed. The rider ids build routes and button names, while the contract ids are
// looked up in the renewal_offers table, so the two kinds cannot be swapped.
constexpr const char* kMara = "60000000-0000-4000-8000-000000000001";
constexpr const char* kTomas = "60000000-0000-4000-8000-000000000002";
constexpr const char* kTomasContract = "d560d6c0-0000-4000-8000-000000000002";
constexpr const char* kMaraContract = "5167b643-0000-4000-8000-000000000001";

// Carries a viewer from the transfer hub to a contract page through one router, so the features on
// both sides of that step are installed. Each test signs in, opens a route with openAt, and waits
// for hubLoaded or pageLoaded before it looks at the screen.
class RiderContractRouteTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    // Calls FakeBackendServiceTest directly, past any SetUp of ViewWindowTest itself. TearDown
    // does the same, so the two stay a pair; change them together.
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({1280, 900});
    FeatureRegistry::instance().clear();
    installAccount(FeatureRegistry::instance());
    installEconomyFeature(FeatureRegistry::instance());
    installTransfersFeature(FeatureRegistry::instance());
    installRenewalsFeature(FeatureRegistry::instance());
    installTransferMarketFeature(FeatureRegistry::instance());
    installRiderFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    // The window is closed while the router its view was built on still exists. The registry and
    // the demo league follow, and the backend fixture goes last.
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  // Needs a signed-in user. It pumps events once and does not wait for data, so callers poll for
  // the loaded state themselves.
  void openAt(const QString& location) {
    useSignedInAppRouter(location);
    auto* view = new routing::RouterView(&appRouter(), window.get());
    layout->addWidget(view);
    view->show();
    pumpEvents();
  }
  // Gives the first visible S in the window, or null. findChildren returns hidden widgets as well,
  // so without the check a screen that is not in front could be taken for the current one.
  template <class S>
  S* visible() const {
    for (auto* s : window->findChildren<S*>())
      if (s->isVisible()) return s;
    return nullptr;
  }
  bool hubLoaded() const {
    // No hub on screen counts as not loaded, so this can be polled before the route has built its
    // screen.
    auto* hub = visible<ContractHubScreen>();
    return hub && hub->loadedOnce();
  }
  // The contract page in front, loaded.
  bool pageLoaded() const {
    auto* page = visible<RiderContractScreen>();
    if (!page) return false;
    // The error state counts as loaded too. A failed load then ends the wait and shows up in the
    // checks that follow, instead of as a timeout.
    for (const char* key : {"contract-card", "contract-load-error"})
      if (findShown<QWidget>(page, QLatin1String(key))) return true;
    return false;
  }
  // Sends a real mouse click to the middle of the button, after checking that a user could press
  // it. A failed ASSERT leaves only this helper: the test itself runs on and usually stops at its
  // next wait.
  void press(const QString& name) {
    auto* button = shown<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
  // Reads the backend's table, not the page. It knows two answers: "pending" when the contract has
  // an open offer, and "none" otherwise, which includes offers that were declined or withdrawn.
  QString renewalStatus(const char* contractId) const {
    for (const QJsonValue& v : backend.table(QStringLiteral("renewal_offers")))
      if (v.toObject().value("contract_id").toString() == QLatin1String(contractId) &&
          v.toObject().value("status").toString() == u"pending")
        return QStringLiteral("pending");
    return QStringLiteral("none");
  }
};

// The hub's cards are read-only, the rider's own too; his contract's page
// is at its own address.
TEST_F(RiderContractRouteTest, TheRidersOwnCardInTheHubIsReadOnlyAndHisPageShowsHisContract) {
  signInAs("rider@demo.qorvane.test");
  openAt(QStringLiteral("/contracts?tab=active"));
  ASSERT_TRUE(waitFor([&] { return hubLoaded(); })) << appRouter().currentLocation().toStdString();
  settle();
  // The card is given no club name: it reads "Unknown".
  EXPECT_TRUE(textsOf(QStringLiteral("contract-card-club")).contains(QStringLiteral("Unknown")));
  EXPECT_EQ(shown(QStringLiteral("hub-own-contract-btn")), nullptr);
  auto* card = shown<ContractCard>(QStringLiteral("contract-card"));
  ASSERT_NE(card, nullptr);
  // Read-only is checked in two ways: the card contains no button at all, and a click on its
  // middle leaves the address as it was.
  EXPECT_TRUE(card->findChildren<QAbstractButton*>().isEmpty());
  QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
  settle();
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/contracts?tab=active"));

  // Moves on within the same router, as a link would, instead of opening a new view with openAt.
  appRouter().go(QStringLiteral("/rider/") + QLatin1String(kTomas) + QStringLiteral("/contract?name=Tomas%20Reyes"));
  ASSERT_TRUE(waitFor([&] { return pageLoaded(); })) << appRouter().currentLocation().toStdString();
  settle();
  EXPECT_NE(shown(QStringLiteral("release-request-panel")), nullptr);
  EXPECT_NE(shown(QStringLiteral("contract-actions-bar")), nullptr);
  // He owns no club: no renewal control on his own page.
  EXPECT_EQ(shown(QStringLiteral("offer-renewal-btn")), nullptr);
}

// Tomas already has a renewal offer waiting: his owner's page reads no offers
// and offers the renewal as it does near any contract's end (the league
// refuses a second one in the sheet).
TEST_F(RiderContractRouteTest, TheOwnersPageOffersARenewalWithoutReadingTheOpenOne) {
  signInAs("manager@demo.qorvane.test");
  // Makes sure the seed still holds the open offer. Without it, the missing hint and the unchanged
  // read count below would prove nothing.
  ASSERT_EQ(renewalStatus(kTomasContract), "pending");
  openAt(QStringLiteral("/contracts?tab=overview"));
  ASSERT_TRUE(waitFor([&] { return hubLoaded(); }));
  settle();
  // Counted after the hub has settled, so any reads of its own are already included. An equal
  // count later then means that the contract page added none.
  const int offerReads = backend.requestsTo(QStringLiteral("/rest/v1/renewal_offers")).size();
  // The hub's renew buttons are named after the rider, not the contract.
  press(QStringLiteral("expiring-renew-") + QLatin1String(kTomas));
  ASSERT_TRUE(waitFor([&] { return pageLoaded(); }));
  settle();
  EXPECT_NE(shown(QStringLiteral("offer-renewal-btn")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("contract-renewal-open")), nullptr);
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/renewal_offers")).size(), offerReads);
  EXPECT_EQ(textOf(QStringLiteral("contract-renewal")), QStringLiteral("No"));
}

// Mara rides for the club she owns: her own contract's page is a rider's
// page, with no renewal of her own to offer from it.
TEST_F(RiderContractRouteTest, AnOwnerWhoRidesForHerClubSeesHerOwnPageAsARider) {
  signInAs("manager@demo.qorvane.test");
  ASSERT_EQ(renewalStatus(kMaraContract), "none");
  openAt(QStringLiteral("/contracts?tab=overview"));
  ASSERT_TRUE(waitFor([&] { return hubLoaded(); }));
  settle();
  press(QStringLiteral("expiring-renew-") + QLatin1String(kMara));
  ASSERT_TRUE(waitFor([&] { return pageLoaded(); }));
  settle();
  // These are the same two controls the rider finds on his page in the first test. The owner's
  // controls, checked next, must be absent even though the viewer owns the club.
  EXPECT_NE(shown(QStringLiteral("release-request-panel")), nullptr);
  EXPECT_NE(shown(QStringLiteral("contract-actions-bar")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("offer-renewal-btn")), nullptr);
  EXPECT_EQ(shown(QStringLiteral("contract-transfer-status")), nullptr);
  // Still none: going through the hub's renew button opens the page and makes no offer by itself.
  EXPECT_EQ(renewalStatus(kMaraContract), "none");
}

// A rider id is one path segment of the contract page's route, whatever it holds.
TEST_F(RiderContractRouteTest, RenewEncodesTheRiderIdIntoTheRoute) {
  // Each special character would break the route if it went in raw: the slash would start a new
  // segment, the question mark a query and the hash a fragment.
  const QString odd = QStringLiteral("rider/7?x=1#y");
  QJsonArray contracts = backend.table(QStringLiteral("contracts"));
  // One season remaining puts the contract among the expiring ones in the overview, where the
  // renew button is. The table is filled before the hub opens, so its first load includes this
  // row.
  contracts.append(QJsonObject{{"id", "70000000-0000-4000-8000-000000000099"},
                               {"club_id", "30000000-0000-4000-8000-000000000001"},
                               {"rider_id", odd},
                               {"seasons_total", 1},
                               {"seasons_remaining", 1},
                               {"signing_cost_credits", 400},
                               {"annual_salary_credits", 400},
                               {"is_renewal", false},
                               {"status", "active"},
                               {"signed_at", "2026-03-01T10:00:00+00:00"}});
  backend.setTable(QStringLiteral("contracts"), contracts);
  signInAs("manager@demo.qorvane.test");
  openAt(QStringLiteral("/contracts?tab=overview"));
  ASSERT_TRUE(waitFor([&] { return hubLoaded(); }));
  settle();
  press(QStringLiteral("expiring-renew-") + odd);
  // Only the address matters here, so the test does not wait for the page to load.
  ASSERT_TRUE(waitFor([&] { return appRouter().currentLocation().endsWith(u"/contract"); }))
      << appRouter().currentLocation().toStdString();
  // The slash becomes %2F, the question mark %3F and the hash %23. The equals sign is allowed in a
  // path segment and stays.
  EXPECT_EQ(appRouter().currentLocation(), QStringLiteral("/rider/rider%2F7%3Fx=1%23y/contract"));
}

}  // namespace
}  // namespace qor::test
