// Founding a team on the demo league, through the wizard at its route: the
// founder comes out of it with the team (on its roster as its manager, its
// owner's rights), the team's hub shows it, Get started no longer offers a
// team to create, and the founding is celebrated.
#include "app/core/feature/feature_registry.h"
#include "app/core/routing/app_router.h"
#include "app/core/team_look/team_identity_editor.h"
#include "app/features/economy/screens/create_team_gate.h"
#include "app/core/economy/economy_service.h"
#include "app/features/economy/screens/create_team_wizard_screen.h"
#include "app/features/home/services/get_started_source.h"
#include "app/features/roster/views/roster_tab.h"
#include "app/features/team_look/widgets/identity_editor/team_identity_editor_view.h"
#include "lib/routing/router.h"
#include "lib/base/async.h"
#include "lib/routing/router_view.h"
#include "tests/app/features/signed_in_router.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor {
void installEconomyFeature(FeatureRegistry& registry);
}

namespace qor::test {
namespace {

constexpr const char* kNewcomer = "60000000-0000-4000-8000-000000000003";

class FoundingE2eTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    loadDemoLeague();
    openWindow({900, 1000});
    FeatureRegistry::instance().clear();
    installEconomyFeature(FeatureRegistry::instance());
    // The look step is the team look area's editor, as the app installs it.
    TeamIdentityEditor::install(makeTeamIdentityEditorView);
    testLedger->setHostReady(true);
  }
  void TearDown() override {
    testLedger->dismissCurrent();
    closeWindow();
    setAppRouterForTesting(nullptr);
    FeatureRegistry::instance().clear();
    TeamIdentityEditor::install({});
    leaveDemoLeague();
    FakeBackendServiceTest::TearDown();
  }
  QJsonObject foundedTeam() const {
    for (const QJsonValue& v : backend.table(QStringLiteral("teams")))
      if (v.toObject().value("owner_id").toString() == QLatin1StringView(kNewcomer)) return v.toObject();
    return {};
  }
};

TEST_F(FoundingE2eTest, TheFounderComesOutWithTheTeam) {
  signInAs("newcomer@demo.qorvane.test");
  run(TeamContextService::instance().load());
  useSignedInAppRouter(QStringLiteral("/economy/create-team"));
  place(new routing::RouterView(&appRouter(), window.get()));
  ASSERT_TRUE(waitFor([&] { return shown("create-team-wizard") != nullptr; }));

  type("team-name", "  Fjord Riders ");
  type("team-tag", "fjr");
  for (int step = 0; step < 3; ++step) click("wizard-next");
  ASSERT_TRUE(waitFor([&] { return enabled("wizard-submit"); }));
  click("wizard-submit");
  ASSERT_TRUE(waitFor([&] { return testLedger->current().has_value(); }));
  EXPECT_EQ(testLedger->current()->title, QStringLiteral("Fjord Riders is founded"));

  const QJsonObject team = foundedTeam();
  ASSERT_FALSE(team.isEmpty());
  EXPECT_EQ(team.value("name").toString(), QStringLiteral("Fjord Riders"));
  EXPECT_EQ(team.value("tag").toString(), QStringLiteral("FJR"));
  const QString teamId = team.value("id").toString();
  ASSERT_TRUE(waitFor([&] {
    const auto& context = TeamContextService::instance().contextNotifier().value();
    return context && context->ownTeamId() == teamId;
  }));
  EXPECT_TRUE(TeamContextService::instance().contextNotifier().value()->isTeamStaff);

  // Get started: on a team, and no team left to create.
  const GetStartedStatus status = run(SupabaseGetStartedSource().load());
  EXPECT_TRUE(status.onTeam);
  EXPECT_EQ(status.createTeamBlockReason, std::optional<QString>(QStringLiteral("You already own Fjord Riders.")));

  // The team's hub shows the team, not "No active team".
  closeWindow();
  setAppRouterForTesting(nullptr);
  openWindow({900, 900});
  place(new RosterTab);
  ASSERT_TRUE(waitFor([&] { return shown("my-team-header") || shown("my-team-no-team"); }));
  EXPECT_TRUE(shown("my-team-header"));
  EXPECT_FALSE(shown("my-team-no-team"));
}

// The account a league admin suspended was told at sign-in that it can't
// join a team or finish setting up: nothing offers it a team to found, and
// the backend refuses a founding it asks for all the same.
TEST_F(FoundingE2eTest, TheSuspendedAccountIsOfferedNoFoundingAndTheBackendRefusesOne) {
  const QString reason = QStringLiteral("Your account is suspended, so you can't create a team.");
  signInAs("suspended@demo.qorvane.test");
  run(TeamContextService::instance().load());
  useSignedInAppRouter(QStringLiteral("/economy/create-team"));
  place(new routing::RouterView(&appRouter(), window.get()));
  ASSERT_TRUE(waitFor([&] { return shown("create-team-locked") != nullptr; }));
  EXPECT_EQ(shown("create-team-wizard"), nullptr);
  EXPECT_EQ(textOf("create-team-reason"), reason);
  EXPECT_EQ(shown("create-team-fix"), nullptr) << "no fix to offer";

  // Get started names the reason instead of offering the team to create.
  const GetStartedStatus status = run(SupabaseGetStartedSource().load());
  EXPECT_EQ(status.createTeamBlockReason, std::optional<QString>(reason));

  const qsizetype teams = backend.table(QStringLiteral("teams")).size();
  const Settled<FoundedTeam> founded = run(qor::settle(EconomyService::instance().createTeamWithFounders(
      QStringLiteral("Fjord Riders"), QStringLiteral("FJR"), QStringLiteral("regular"), std::nullopt, {}, {})));
  ASSERT_TRUE(founded.failure);
  EXPECT_EQ(createTeamErrorMessage(founded.failure), reason);
  EXPECT_EQ(backend.table(QStringLiteral("teams")).size(), teams);
}

}  // namespace
}  // namespace qor::test
