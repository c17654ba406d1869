// The demo league (tools/run) on the renewal inbox and the recruitment
// screen, opened at their routes with the fake backend's renewal procedures.
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/features/recruitment/screens/applications_tab.h"
#include "app/features/recruitment/screens/recruitment_screen.h"
#include "app/features/renewals/screens/renewal_inbox_screen.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/widgets/qor_chip.h"
#include "app/features/transfers/transfers_api.h"
#include "lib/routing/router.h"
#include "lib/routing/router_view.h"
#include "tests/app/core/routing/app_routing_test_support.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_renewals.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

namespace qor {
void installRenewalsFeature(FeatureRegistry& registry);
void installRecruitmentFeature(FeatureRegistry& registry);
void installLeagueEntryFeature(FeatureRegistry& registry);
void installRiderFeature(FeatureRegistry& registry);

namespace {

// Runs the renewal and recruitment screens on the seeded demo league. The feature registry, the
// app router and the sheet's install are shared beyond one test, so TearDown undoes them before
// the base fixture is taken down.
class RenewalsDemoLeagueTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
    // A failed seed ends SetUp here, before any feature is installed. A seed warning fails the
    // test too, but lets SetUp go on.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
    test::installFakeRenewals(backend);
    TeamContextService::setInstanceForTesting(&teamContexts);
    // Cleared first, so that features registered by an earlier test do not mix with the four
    // installed here.
    FeatureRegistry::instance().clear();
    installRenewalsFeature(FeatureRegistry::instance());
    installRecruitmentFeature(FeatureRegistry::instance());
    installLeagueEntryFeature(FeatureRegistry::instance());
    installRiderFeature(FeatureRegistry::instance());
  }
  void TearDown() override {
    // The window goes first: the RouterView in it was built on the app router, which the next line
    // takes away.
    window.reset();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    RenewalOfferSheet::install({});  // the install put the sheet into the contract page's seam
    EconomyViewTest::TearDown();
  }
  // The demo accounts used here share one password. Call this before openRoute, which sets up a
  // router for a signed-in user.
  void signInAs(const QString& email) {
    test::run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("demo-league")));
  }
  void openRoute(const QString& location) {
    // The router must be in place before the view, which takes appRouter() in its constructor.
    test::useSignedInAppRouter(location);
    place(new routing::RouterView(&appRouter(), window.get()));
  }
  TeamContextService teamContexts{TeamContextService::defaultSources()};
};

TEST_F(RenewalsDemoLeagueTest, TheRiderSeesHisRenewalOffer) {
  signInAs(QStringLiteral("rider@demo.qorvane.test"));
  openRoute(QStringLiteral("/renewals"));
  const QString id = QStringLiteral("79000000-0000-4000-8000-000000000001");
  // The list loads after the route opens, so the checks below wait for the first card. The absence
  // of the declined offer only means something once the list is there.
  ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("renewal-") + id) != nullptr; }));
  EXPECT_EQ(textOf(QStringLiteral("renewal-offered-") + id), "Renewal offered · 2 more seasons");
  EXPECT_FALSE(shown("renewal-79000000-0000-4000-8000-000000000002"));  // the declined one is not listed
}

TEST_F(RenewalsDemoLeagueTest, TheOwnerSeesTheApplicationsToHarbourFlyers) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  openRoute(QStringLiteral("/recruitment?tab=inbox"));
  // Only one accept button is waited for. The other rows are checked at once, so they have to
  // appear together with it.
  ASSERT_TRUE(waitFor([&] { return shown("application-accept-47000000-0000-4000-8000-000000000101") != nullptr; }));
  EXPECT_EQ(textOf("application-name-47000000-0000-4000-8000-000000000101"), "Tove Berg");
  EXPECT_TRUE(shown("application-accept-47000000-0000-4000-8000-000000000102"));
  // Settled applications stay in the inbox and show their outcome as a chip.
  EXPECT_EQ(shown<QorChip>("application-status-47000000-0000-4000-8000-000000000103")->label(), "REJECTED");
  EXPECT_EQ(shown<QorChip>("application-status-47000000-0000-4000-8000-000000000104")->label(), "WITHDRAWN");
}

TEST_F(RenewalsDemoLeagueTest, TheOwnerOffersARenewalFromTheContractPageInItsFinalSeason) {
  // The demo's own offer to Tomas is withdrawn first: while it is open the
  // league refuses a second one.
  QJsonArray offers = backend.table(QStringLiteral("renewal_offers"));
  // toObject() gives a copy, so a changed offer has to be written back into the array, and the
  // array back into the table. Offers with another status pass through unchanged.
  for (qsizetype i = 0; i < offers.size(); ++i) {
    QJsonObject o = offers[i].toObject();
    if (o.value("status").toString() == u"pending") o.insert("status", "withdrawn");
    offers[i] = o;
  }
  // Done before the route opens, so the page and the sheet never meet the old pending offer.
  backend.setTable(QStringLiteral("renewal_offers"), offers);
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  openRoute(QStringLiteral("/rider/60000000-0000-4000-8000-000000000002/contract?name=Tomas%20Reyes"));
  ASSERT_TRUE(waitFor([&] { return enabled("offer-renewal-btn"); }));
  click("offer-renewal-btn");
  // The price appears once the quote has come back, so this wait also ensures that the request
  // checked further down was sent.
  ASSERT_TRUE(waitFor([&] { return textOf("renewal-cost") == "3,510 LC"; }));
  // The sheet lies within a 1400x900 window, in both palettes.
  window->resize(1400, 900);
  settle();
  // Each palette is given time to settle before the check, and each gets a name of its own, such
  // as renewal_sheet_dark_1400x900.
  for (const QorPalette* palette : {&QorPalette::light(), &QorPalette::dark()}) {
    QorColors::activate(*palette);
    settle();
    expectLayerFits(QStringLiteral("renewal_sheet_%1_1400x900").arg(palette->isDark() ? "dark" : "light"));
  }
  // The route names only the rider, so the page has found the contract id itself. The test picks
  // no length: 2 seasons is what the sheet opens with.
  EXPECT_EQ(lastSent("quote_renewal_offer"),
            (QJsonObject{{"p_contract", "d560d6c0-0000-4000-8000-000000000002"}, {"p_seasons", 2}}));
  click("send-renewal-offer-btn");
  ASSERT_TRUE(waitFor([&] { return dialogClosed(); }));
  ASSERT_TRUE(waitFor([&] { return snackText() == "Renewal offer sent"; }));
  // The loop at the start left no pending offer in the table, so the single one counted here comes
  // from the sheet.
  qsizetype pending = 0;
  for (const QJsonValue& v : backend.table(QStringLiteral("renewal_offers")))
    if (v.toObject().value("status").toString() == u"pending") ++pending;
  EXPECT_EQ(pending, 1);
}

}  // namespace
}  // namespace qor
