// Who may edit a team's look, as the demo league's local backend answers it.
#include "app/core/team_look/team_identity_service.h"
#include "tests/app/features/view_window_fixture.h"

namespace qor::test {
namespace {

// The demo league is loaded once the window fixture stands and left before that fixture is torn
// down, so teardown runs in the reverse order of setup.
class TeamIdentityEditorDemoTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
  }
  void TearDown() override {
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
};

// Each case signs in over the account before it while one service object serves them all, so the
// answer has to follow the current session and the team asked about, not an earlier reply.
TEST_F(TeamIdentityEditorDemoTest, TheOwnerAndTheLeagueAdminEditTheTeamsLookOthersDoNot) {
  const QString harbour = QStringLiteral("30000000-0000-4000-8000-000000000001");
  const QString ridge = QStringLiteral("30000000-0000-4000-8000-000000000002");
  const struct {
    const char* email;
    QString team;
    bool edits;
  } cases[] = {
      {"manager@demo.qorvane.test", harbour, true},                                              // the owner
      {"manager@demo.qorvane.test", ridge, false},                                               // another team
      {"rider@demo.qorvane.test", harbour, false},                                               // its captain
      {"newcomer@demo.qorvane.test", harbour, false}, {"admin@demo.qorvane.test", ridge, true},  // the league's admin
  };
  SupabaseTeamIdentityService service;
  for (const auto& c : cases) {
    signInAs(c.email);
    EXPECT_EQ(run(service.canEdit(c.team)), c.edits) << c.email << " " << c.team.toStdString();
  }
  // Being refused is not the same as answering false: once signed out, the call throws for the
  // same team that answered true for its owner.
  run(SupabaseService::client().auth().signOut());
  EXPECT_THROW(run(service.canEdit(harbour)), std::exception) << "refused without a session";
}

}  // namespace
}  // namespace qor::test
