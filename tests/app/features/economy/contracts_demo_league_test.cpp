// The demo league (tools/run) on the contract views: the seed holds the
// release requests they read, in each state.
#include "app/features/economy/views/release_request_panel.h"
#include "app/features/economy/views/release_requests_card.h"

#include "app/features/transfers/transfers_api.h"
#include "tests/app/features/economy/economy_view_fixture.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/fake_backend/fake_seed.h"

namespace qor {
namespace {

// The club id as the seed writes it; the manager's card is asked for the requests of this club.
const QString kHarbourFlyers = QStringLiteral("30000000-0000-4000-8000-000000000001");

// Each test starts from a freshly loaded demo league and then signs in as one of its accounts,
// which decides what the views may read and do.
class ContractsDemoLeagueTest : public test::EconomyViewTest {
 protected:
  void SetUp() override {
    EconomyViewTest::SetUp();
    backend.useStandaloneDefaults();
    const test::FakeSeedResult seeded = test::loadFakeDemoLeague(backend);
    // Without the seed nothing below can hold, so this is fatal; a seed warning fails the test but
    // lets it run on.
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
    EXPECT_EQ(seeded.warnings, QStringList());
  }
  // The demo accounts used here share one password, so the address alone picks the role.
  void signInAs(const QString& email) {
    test::run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("demo-league")));
  }
};

TEST_F(ContractsDemoLeagueTest, TheRiderSeesTheirPendingRequestAndCanWithdrawIt) {
  signInAs(QStringLiteral("rider@demo.qorvane.test"));
  place(new ReleaseRequestPanel);
  // The panel loads its request asynchronously, so the text is polled for before it is compared.
  ASSERT_TRUE(waitFor([&] { return !textOf("release-request-pending").isEmpty(); }));
  EXPECT_EQ(textOf("release-request-pending"),
            "You asked Harbour Flyers to release you on 13 Dec 2025. The owner or a manager decides; you hear it in "
            "Mail.");
  click("cancel-release-btn");
  // Withdrawing takes a second step: the button opens a dialog, and only its confirmation sends
  // the withdrawal.
  answerDialog("cancel-release-confirm");
  ASSERT_TRUE(waitFor([&] { return snackText() == "Request withdrawn"; }));
}

TEST_F(ContractsDemoLeagueTest, TheManagerDecidesTheClubsRequests) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  auto* card = place(new ReleaseRequestsCard(kHarbourFlyers, {}));
  ASSERT_TRUE(waitFor([&] { return card->requests().size() == 3; }));
  // The rows can be there before their buttons accept a click, so the wait is for the enabled
  // state.
  ASSERT_TRUE(waitFor([&] { return enabled("decline-release-btn-77000000-0000-4000-8000-000000000003"); }));
  // This seeded request carries no reason, and the line says so instead of leaving a gap.
  EXPECT_EQ(textOf("release-request-meta-77000000-0000-4000-8000-000000000003"), "Asked 6 Dec 2025 · No reason given");
  click("decline-release-btn-77000000-0000-4000-8000-000000000003");
  answerDialog("decline-release-confirm");
  ASSERT_TRUE(waitFor([&] { return momentLineText("farewell") == "Request declined"; }));
  // The second decision waits again for its own button, since the first one has only just been
  // handled.
  ASSERT_TRUE(waitFor([&] { return enabled("release-btn-77000000-0000-4000-8000-000000000002"); }));
  click("release-btn-77000000-0000-4000-8000-000000000002");
  answerDialog("release-rider-confirm");
  ASSERT_TRUE(waitFor([&] { return momentLineText("farewell") == "Elin Novak released"; }));
}

TEST_F(ContractsDemoLeagueTest, AReleaseClauseIsQuotedForEachLength) {
  signInAs(QStringLiteral("manager@demo.qorvane.test"));
  // Greta Larsen rides for Ridge Runners with a release clause of 4,500 LC.
  const QString greta = QStringLiteral("50000000-0000-4000-8000-000000000006");
  for (qint64 seasons = 1; seasons <= 4; ++seasons) {
    const OfferQuote q = test::run(SupabaseTransferService().quoteOffer(greta, seasons));
    EXPECT_EQ(q.seasons, seasons);
    // An empty block reason means that the offer is allowed.
    EXPECT_FALSE(q.blockReason()) << seasons;
    EXPECT_EQ(q.releaseClause, 4500);
    // The clause is paid once and 600 is added per season: one season costs 5100, four cost 6900.
    EXPECT_EQ(q.fee, 4500 + 600 * seasons);
  }
}

}  // namespace
}  // namespace qor
