// The team editors reused by assist: they read and save through the admin
// procedures with the assist reason and ticket, and refuse everything else.
#include "app/core/team/team_context_service.h"
#include "app/features/admin_console/assist/assist_team_adapters.h"
#include "app/features/team_views/models/team_tactics.h"
#include "app/features/team_views/views/team_tactics_view.h"
#include "lib/base/async.h"
#include "tests/app/features/view_window_fixture.h"

#include <QJsonArray>

using namespace std::chrono_literals;

namespace qor::test {
namespace {

// The one team these tests act for; both adapters are handed it, and the tests expect it back as
// p_team in what they send.
const QString kHarbour = QStringLiteral("30000000-0000-4000-8000-000000000001");

class AssistTeamAdaptersTest : public ViewWindowTest {
 protected:
  // The order matters: the league is loaded before anyone signs in to it, and the team context is
  // read as the signed-in admin.
  void SetUp() override {
    ViewWindowTest::SetUp();
    loadDemoLeague();
    openWindow({900, 900});
    signInAs("admin@demo.qorvane.test");
    ASSERT_TRUE(run(TeamContextService::instance().load()));
  }
  // Replies still held are let go first and the loop settles, so nothing is waiting on the backend
  // when the window closes. The second of clock time lets timers left by the closed window run
  // before the league goes away.
  void TearDown() override {
    backend.releaseStalled();
    settle();
    closeWindow();
    clock.advance(1s);
    settle();
    leaveDemoLeague();
    ViewWindowTest::TearDown();
  }
  // Both callbacks capture the fixture and read its fields at the time they are called, so the
  // adapters made from them must not outlive the test.
  AssistLogInputs inputs() {
    return {[this] { return reason; }, [this] { return ticket; }};
  }
  QList<QJsonObject> runs() const { return rpcArgs(QStringLiteral("fn_admin_assist")); }
  QString reason = QStringLiteral("Owner asked in Discord");
  std::optional<QString> ticket = QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e8f7a6b5c4d");
};

// Runs the task to its end and turns a thrown exception into its text. An empty string means
// nothing was thrown, so a call that should be refused but succeeds fails the comparison with the
// expected message.
template <class T>
QString failureOf(QCoro::Task<T> task) {
  try {
    run(std::move(task));
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

TEST_F(AssistTeamAdaptersTest, TheTacticsEditorReadsAndSavesThroughTheAdminProcedures) {
  AssistTeamViewsApi api(inputs());
  backend.clearRequests();
  auto* editor = place(new TeamTacticsView(kHarbour, &api));
  ASSERT_TRUE(waitFor([&] { return !editor->loading(); }));
  EXPECT_EQ(rpcRequests("fn_admin_team_tactics").size(), 1);
  EXPECT_EQ(rpcRequests("fn_admin_team_tactics").first().json().toObject().value(u"p_team").toString(), kHarbour);
  EXPECT_TRUE(rpcRequests("fn_team_tactics").isEmpty()) << "never the team's own read";
  EXPECT_TRUE(editor->tactics().has_value()) << "the owner's view of the tactics";
  EXPECT_FALSE(editor->errorLine().has_value());

  // The save sends the body the team's own save sends, as the owner's action.
  const std::optional<QString> base = QStringLiteral("2026-12-01T10:00:00.123456+00:00");
  const RacePlan plan;
  const RiderRoles roles;
  backend.clearRequests();
  const std::optional<TeamTactics> saved = run(api.saveTactics(kHarbour, base, plan, roles));
  ASSERT_EQ(runs().size(), 1);
  const QJsonObject sent = runs().first();
  EXPECT_EQ(sent.value(u"p_action").toString(), "team_tactics");
  EXPECT_EQ(sent.value(u"p_team").toString(), kHarbour);
  EXPECT_TRUE(sent.value(u"p_rider").isNull());
  EXPECT_EQ(sent.value(u"p_reason").toString(), reason);
  EXPECT_EQ(sent.value(u"p_ticket").toString(), *ticket);
  EXPECT_FALSE(sent.value(u"p_dry_run").toBool());
  // Compared with what saveJson builds from the same three values, so this checks that the body is
  // passed on whole under "tactics", not how it is written.
  EXPECT_EQ(sent.value(u"p_args").toObject().value(u"tactics").toObject(), TeamTactics::saveJson(base, plan, roles));
  EXPECT_FALSE(saved.has_value()) << "an answer without a result gives no tactics";

  // Two of the reads the editor's interface also has: both throw instead of asking the backend for
  // something assist has no business with.
  EXPECT_EQ(failureOf(api.numbers(kHarbour, std::nullopt)), "Assist only edits the tactics");
  EXPECT_EQ(failureOf(api.trainingBoard(kHarbour)), "Assist only edits the tactics");
}

TEST_F(AssistTeamAdaptersTest, ThePastedScheduleSavesAsTheOwnerAndCountsWhatWasSent) {
  AssistZrlApi api(inputs());
  const QJsonObject shared{{"league", "zrl"}, {"timezone", "Europe/Copenhagen"}};
  QJsonArray races;
  // Titles run from "Round 1" to "Round 4", so the fallback count below must be 4.
  for (int i = 0; i < 4; ++i) races.append(QJsonObject{{"title", QStringLiteral("Round %1").arg(i + 1)}});
  backend.clearRequests();
  EXPECT_EQ(run(api.bulkCreate(kHarbour, shared, races)), 4) << "no count in the answer: the races sent";
  ASSERT_EQ(runs().size(), 1);
  const QJsonObject sent = runs().first();
  EXPECT_EQ(sent.value(u"p_action").toString(), "team_zrl_rounds");
  // The whole object is compared, so an extra key beside "shared" and "races" would fail as well
  // as a changed one.
  EXPECT_EQ(sent.value(u"p_args").toObject(), (QJsonObject{{"shared", shared}, {"races", races}}));
  EXPECT_EQ(failureOf(api.seasonBoard(kHarbour, std::nullopt)), "Assist only saves the pasted schedule");
  EXPECT_EQ(failureOf(api.setMany({})), "Assist only saves the pasted schedule");
  EXPECT_EQ(failureOf(api.staffSet("e", "r", "yes", "why")), "Assist only saves the pasted schedule");
}

}  // namespace
}  // namespace qor::test
